#pragma once
// Draws the interface: images (sprite, tint, fill), text labels (glyphs of the label's font from
// one glyph atlas) and sprite renderers, in batches of coloured triangles that may use up to
// eight textures each, so a screen of badges and labels costs a few draw calls.
// - Screen-space canvases are drawn over the whole screen after every camera, in sort order,
//   each in hierarchy order (later siblings on top).
// - World-space canvases and sprite renderers are drawn by each camera after its sky. They are
//   grouped (a placed element of a world canvas with its subtree, one sprite renderer) and the
//   groups are drawn far to near, so they hide each other correctly and nothing else. They are
//   cut by the camera's near plane but not by its far plane.
// A canvas group's opacity multiplies its subtree's colours; a subtree at opacity 0 is skipped.
// A rectangle mask clips its subtree's triangles to its element's rectangle on the CPU, so masked
// content still batches with the rest.
// One renderer exists per graphics device; it owns its shader, buffers and the glyph atlas.

#include <array>
#include <cstdint>
#include <functional>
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
class Sprite;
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
    // covers (for glyph sharpness), and whether glyph sizes snap to a few steps (world space).
    struct Place
    {
        Matrix4x4 frame;
        Rect rect;
        float pixelsPerUnit;
        bool snapGlyphSizes;
    };
    // A mask's rectangle in its own frame, with the map from world (target) space to that frame.
    struct Clip
    {
        Matrix4x4 toLocal;
        Rect rect;
    };
    struct ClipVertex
    {
        Vector3 world;
        Vector2 local;
        Vector2 uv;
    };

    bool Ready();
    void BeginStage();
    void StageOnce(const std::function<void()>& stage);
    void StageScreenTree(const SceneObject& object, Rect parentRect, float alpha, float scale, bool isRoot);
    void StageWorldTree(const SceneObject& object, const Canvas& canvas, const Camera& camera,
                        Matrix4x4 frame, Rect rect, float alpha, float viewportHeight, bool isRoot);
    void StageElement(const SceneObject& object, const Place& place, float alpha);
    void StageImage(const Image& image, const Place& place, float alpha);
    void StageSliced(const Image& image, const Sprite& sprite, Texture* texture, const Place& place,
                     Color color);
    void StageText(const TextLabel& label, const Place& place, float alpha);
    void StageSpriteRenderer(const SpriteRenderer& renderer);
    void BeginGroup(int order, float distance);
    void EndGroup();
    void AddTriangle(Texture* texture, const Matrix4x4& frame, const Vector2 (&points)[3],
                     const Vector2 (&uvs)[3], Color color);
    void AddQuad(Texture* texture, const Matrix4x4& frame, const Rect& rect, const Rect& uv, Color color);
    void AddVertex(Texture* texture, Vector3 world, Vector2 uv, Color color);
    void AddClippedTriangle(Texture* texture, const Vector3 (&world)[3], const Vector2 (&uvs)[3],
                            Color color);
    // Pushes a clip when the object carries an enabled mask; true when it did.
    bool PushMask(const SceneObject& object, const Matrix4x4& frame, const Rect& rect);
    // Whether a primitive covers enough of the target to be drawn without texture reads.
    bool CoversMuch(const Primitive& primitive, const Matrix4x4& toClip) const;
    void Submit(const Matrix4x4& toClip);
    void Flush(const Matrix4x4& toClip);

    // Variants for batches of plain colour and of up to 1, 2, 4 and 8 textures.
    struct Variant
    {
        std::shared_ptr<Shader> shader;
        int toClipLocation = -1;
    };
    Variant mVariants[5];
    // The batch being filled is of plain colour only.
    bool mPlainBatch = false;
    GLVertexArray mVertexArray;
    GLBuffer mBuffer;
    bool mTriedSetup = false;
    GlyphAtlas mAtlas;

    std::vector<Vertex> mStage;
    std::vector<Primitive> mPrimitives;
    std::vector<Group> mGroups;
    std::vector<Vertex> mBatch;
    std::vector<Texture*> mSlots;
    std::vector<Clip> mClips;
    std::vector<ClipVertex> mPolygon;  // scratch space of the clipping, kept between triangles
    std::vector<ClipVertex> mNextPolygon;
    int mDrawCalls = 0;
};

}  // namespace Quorvane::Engine
