#pragma once
// Draws the interface: images (sprite, tint, fill), text labels (glyphs of the label's font from
// one glyph atlas) and sprite renderers, in batches of coloured triangles that may use up to
// eight textures each, so a screen of badges and labels costs a few draw calls.
// - Screen-space canvases are drawn over the whole screen after every camera, in sort order,
//   each in hierarchy order (later siblings on top).
// - World-space canvases and sprite renderers are drawn by each camera after its sky. They are
//   grouped (a placed element of a world canvas with its subtree, one sprite renderer) and the
//   groups are drawn far to near, so they hide each other correctly and nothing else.
// A canvas group's opacity multiplies its subtree's colours; a subtree at opacity 0 is skipped.
// One renderer exists per graphics device; it owns its shader, buffers and the glyph atlas.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/GLObject.h"
#include "engine/graphics/GlyphAtlas.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Quorvane::Engine {

class Camera;
class Canvas;
class Image;
class RenderTexture;
class Scene;
class SceneObject;
class Shader;
class SpriteRenderer;
class TextLabel;
class Texture;

class InterfaceRenderer
{
public:
    // The device's renderer; null without a graphics device.
    static InterfaceRenderer* Get();

    InterfaceRenderer();
    ~InterfaceRenderer();
    InterfaceRenderer(const InterfaceRenderer&) = delete;
    InterfaceRenderer& operator=(const InterfaceRenderer&) = delete;

    // Draws the scene's screen-space canvases over the bound target of `width` x `height` pixels.
    void DrawScreen(const Scene& scene, int width, int height);
    // Draws the screen-space canvases over all of `target` (a screenshot of the main camera).
    void DrawScreenOver(RenderTexture& target, const Scene& scene);
    // Draws what `camera` sees of the world-space canvases and sprite renderers into the bound
    // target; `viewportHeight` is the camera's height in pixels (it sets the glyphs' sharpness).
    void DrawWorld(const Scene& scene, const Camera& camera, const Matrix4x4& worldToClip,
                   float viewportHeight);

    // Draw calls issued since the last reset.
    int GetDrawCalls() const { return mDrawCalls; }
    void ResetDrawCalls() { mDrawCalls = 0; }
    GlyphAtlas& GetGlyphAtlas() { return mAtlas; }

private:
    struct Vertex
    {
        float x, y, z;
        float u, v;
        std::uint8_t r, g, b, a;
        float slot;
    };
    // A run of staged triangles that share one texture.
    struct Primitive
    {
        Texture* texture;
        std::size_t first;
        std::size_t count;
    };
    // Primitives drawn together, ordered as a whole.
    struct Group
    {
        int order;
        float distance;
        std::size_t firstPrimitive;
        std::size_t primitiveCount;
    };
    // How an element's layout units reach the target: its frame and how many pixels one unit
    // covers (for glyph sharpness).
    struct Place
    {
        Matrix4x4 frame;
        Rect rect;
        float pixelsPerUnit;
    };

    bool Ready();
    void BeginStage();
    void StageScreenTree(const SceneObject& object, Rect parentRect, float alpha, float scale, bool isRoot);
    void StageWorldTree(const SceneObject& object, const Canvas& canvas, const Camera& camera,
                        Matrix4x4 frame, Rect rect, float alpha, float viewportHeight, bool isRoot);
    void StageElement(const SceneObject& object, const Place& place, float alpha);
    void StageImage(const Image& image, const Place& place, float alpha);
    void StageText(const TextLabel& label, const Place& place, float alpha);
    void StageSpriteRenderer(const SpriteRenderer& renderer);
    void BeginGroup(int order, float distance);
    void EndGroup();
    void AddTriangle(Texture* texture, const Matrix4x4& frame, const Vector2 (&points)[3],
                     const Vector2 (&uvs)[3], Color color);
    void AddQuad(Texture* texture, const Matrix4x4& frame, const Rect& rect, const Rect& uv, Color color);
    void AddVertex(Texture* texture, Vector2 point, float z, Vector2 uv, Color color, const Matrix4x4& frame);
    void Submit(const Matrix4x4& toClip);
    void Flush(const Matrix4x4& toClip);

    std::shared_ptr<Shader> mShader;
    GLVertexArray mVertexArray;
    GLBuffer mBuffer;
    int mToClipLocation = -1;
    bool mTriedSetup = false;
    GlyphAtlas mAtlas;

    std::vector<Vertex> mStage;
    std::vector<Primitive> mPrimitives;
    std::vector<Group> mGroups;
    std::vector<Vertex> mBatch;
    std::vector<Texture*> mSlots;
    int mDrawCalls = 0;
};

}  // namespace Quorvane::Engine
