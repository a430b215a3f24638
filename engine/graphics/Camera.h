#pragma once
// A view of the scene from its scene object's position and rotation (looking along +z). It
// draws into its target texture, or the screen, within its viewport rectangle: the background
// colour, then its sky (its own CameraSkybox's material, else the environment's skybox), then
// the plane renderers. Listeners hear before and after each draw (a stereo sky swaps materials
// there). Enabled cameras draw in order of their depth.

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace Quorvane::Engine {

class Material;
class RenderTexture;

class Camera : public Behaviour
{
public:
    using RenderListener = std::function<void(Camera&)>;

    // The camera marked main, else the first enabled camera of the scene; null when none.
    static Camera* GetMain();
    bool IsMain() const { return mMain; }
    void SetMain(bool main) { mMain = main; }

    // Vertical field of view in degrees.
    float GetFieldOfView() const { return mFieldOfView; }
    void SetFieldOfView(float degrees);
    // Width / height of what the camera draws into, unless an aspect was set.
    float GetAspect() const;
    void SetAspect(float aspect) { mAspect = aspect; }
    void ResetAspect() { mAspect = 0.0f; }
    float GetNearClip() const { return mNear; }
    float GetFarClip() const { return mFar; }
    // The near plane must be in front of the camera and the far one beyond it; else both stay.
    void SetClipPlanes(float nearPlane, float farPlane);

    float GetDepth() const { return mDepth; }
    void SetDepth(float depth) { mDepth = depth; }
    Color GetBackgroundColor() const { return mBackground; }
    void SetBackgroundColor(Color color) { mBackground = color; }
    // Normalised rectangle of the target that the camera draws into.
    // Which eye of the stereo view this camera draws: an eye camera draws only while the headset
    // view is on, any other camera only while it is off.
    enum class StereoEye
    {
        None,
        Left,
        Right,
    };
    StereoEye GetStereoEye() const { return mStereoEye; }
    void SetStereoEye(StereoEye eye) { mStereoEye = eye; }

    Rect GetViewportRect() const { return mViewport; }
    void SetViewportRect(Rect rect) { mViewport = rect; }

    // Null: the screen.
    const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return mTarget; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { mTarget = std::move(target); }
    // Pixel size of the viewport on the target.
    int GetPixelWidth() const;
    int GetPixelHeight() const;

    Vector3 GetForward() const;
    Matrix4x4 GetProjectionMatrix() const;
    Matrix4x4 GetWorldToCameraMatrix() const;
    // A viewport point (0, 0 lower left to 1, 1 upper right; z = distance along the view) in
    // the world.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // The world direction through a viewport point (unit length).
    Vector3 ViewportToWorldDirection(float x, float y) const;
    // A world point in the viewport (0 to 1 across it; z = distance along the view, negative
    // behind the camera) and in screen pixels of the camera's target (origin lower left).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // The sky this camera draws now, or null.
    std::shared_ptr<Material> GetSkyboxMaterial() const;

    // Draws the view into the camera's target (or `target` when given, over all of it).
    // With `inViewport`: a given target is drawn only in the camera's viewport rectangle, as the
    // screen is (the stereo eyes into a screenshot); otherwise a given target is filled.
    void Render(RenderTexture* target = nullptr, bool inViewport = false);

    int AddRenderListeners(RenderListener before, RenderListener after);
    void RemoveRenderListeners(int id);

private:
    struct Listener
    {
        int id;
        RenderListener before;
        RenderListener after;
    };

    bool mMain = false;
    float mFieldOfView = 60.0f;
    float mAspect = 0.0f;
    float mNear = 0.3f;
    float mFar = 1000.0f;
    float mDepth = 0.0f;
    Color mBackground = Color::Black();
    StereoEye mStereoEye = StereoEye::None;
    Rect mViewport{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> mTarget;
    std::vector<Listener> mListeners;
    int mNextListener = 1;
};

}  // namespace Quorvane::Engine
