/*
 * Converts between world, viewport and screen coordinates, and draws the scene through OpenGL ES.
 * The projection helpers share one model: half extents at distance 1 come from the tangent of half
 * the field of view, with width scaled by the aspect. Render binds a target, works out the pixel
 * rectangle, calls the before listeners, then clears and draws sky, planes and world-space
 * interface before the after listeners. The previously active render texture is put back at the
 * end.
 */
#include "engine/graphics/Camera.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/graphics/CameraSkybox.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/FullScreenPass.h"
#include "engine/graphics/GLErrorCheck.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/InterfaceRenderer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PlaneRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Contract.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"

namespace Quorvane::Engine {

Camera* Camera::GetMain()
{
    if (!Player::HasCurrent())
    {
        return nullptr;
    }
    // Remembers the first enabled camera as a fallback while the search for one marked main goes
    // on.
    Camera* first = nullptr;
    for (Camera* camera : Player::Current().GetScene().FindComponents<Camera>())
    {
        if (!camera->IsActiveAndEnabled())
        {
            continue;
        }
        if (camera->IsMain())
        {
            return camera;
        }
        if (first == nullptr)
        {
            first = camera;
        }
    }
    return first;
}

// Stays short of 0 and 180 degrees, where the tangent of the half angle would give a zero or
// unbounded view.
void Camera::SetFieldOfView(float degrees) { mFieldOfView = MathUtil::Clamp(degrees, 0.01f, 179.0f); }

void Camera::SetClipPlanes(float nearPlane, float farPlane)
{
    QUORVANE_EXPECT_VOID(nearPlane > 0.0f && farPlane > nearPlane);
    mNear = nearPlane;
    mFar = farPlane;
}

int Camera::GetPixelWidth() const
{
    int width = mTarget != nullptr ? mTarget->GetWidth() : Screen::GetWidth();
    // At least one pixel, so a tiny viewport cannot make GetAspect divide by zero.
    return std::max(1, static_cast<int>(std::lround(width * mViewport.width)));
}

int Camera::GetPixelHeight() const
{
    int height = mTarget != nullptr ? mTarget->GetHeight() : Screen::GetHeight();
    return std::max(1, static_cast<int>(std::lround(height * mViewport.height)));
}

float Camera::GetAspect() const
{
    // Zero means no aspect was set, which is how ResetAspect returns to the pixel size.
    if (mAspect > 0.0f)
    {
        return mAspect;
    }
    return static_cast<float>(GetPixelWidth()) / static_cast<float>(GetPixelHeight());
}

Vector3 Camera::GetForward() const { return GetTransform().Forward(); }

Matrix4x4 Camera::GetProjectionMatrix() const
{
    return Matrix4x4::Perspective(mFieldOfView, GetAspect(), mNear, mFar);
}

Matrix4x4 Camera::GetWorldToCameraMatrix() const
{
    const Transform& transform = GetTransform();
    // Uses unit scale, so scaling the camera's object does not distort the view.
    return Matrix4x4::TRS(transform.GetPosition(), transform.GetRotation(), Vector3::One()).Inverse();
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    float halfHeight = std::tan(mFieldOfView * MathUtil::Deg2Rad * 0.5f);
    float halfWidth = halfHeight * GetAspect();
    // Maps 0..1 to -1..1, then widens it with distance. At 90 degrees and aspect 1 both half
    // extents are 1, so viewport (1, 0.5, 10) becomes local (10, 0, 10).
    Vector3 local((viewport.x * 2.0f - 1.0f) * halfWidth * viewport.z,
                  (viewport.y * 2.0f - 1.0f) * halfHeight * viewport.z, viewport.z);
    const Transform& transform = GetTransform();
    return transform.GetPosition() + transform.GetRotation() * local;
}

Vector3 Camera::ViewportToWorldDirection(float x, float y) const
{
    // The distance of 1 is arbitrary, since subtracting the position and normalising removes it.
    return (ViewportToWorldPoint({x, y, 1.0f}) - GetTransform().GetPosition()).Normalized();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    const Transform& transform = GetTransform();
    // Undoes the rotation after removing the position, the reverse of ViewportToWorldPoint.
    Vector3 local = Quaternion::Inverse(transform.GetRotation()) * (world - transform.GetPosition());
    float halfHeight = std::tan(mFieldOfView * MathUtil::Deg2Rad * 0.5f);
    float halfWidth = halfHeight * GetAspect();
    // A point in the camera's own plane has no projection and would divide by almost zero, so the
    // viewport centre is returned with its depth.
    if (std::fabs(local.z) < 1e-6f)
    {
        return {0.5f, 0.5f, local.z};
    }
    return {(local.x / (local.z * halfWidth) + 1.0f) * 0.5f, (local.y / (local.z * halfHeight) + 1.0f) * 0.5f,
            local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    Vector3 viewport = WorldToViewportPoint(world);
    float targetWidth = static_cast<float>(mTarget != nullptr ? mTarget->GetWidth() : Screen::GetWidth());
    float targetHeight = static_cast<float>(mTarget != nullptr ? mTarget->GetHeight() : Screen::GetHeight());
    // Offsets by the viewport's corner, then scales by its pixel size. On an 800-pixel-wide target
    // with viewport x and width 0.5, viewport.x 0.5 gives 400 + 0.5 * 400 = 600.
    return {mViewport.x * targetWidth + viewport.x * static_cast<float>(GetPixelWidth()),
            mViewport.y * targetHeight + viewport.y * static_cast<float>(GetPixelHeight()), viewport.z};
}

std::shared_ptr<Material> Camera::GetSkyboxMaterial() const
{
    if (const CameraSkybox* own = GetSceneObject().GetComponent<CameraSkybox>())
    {
        // A CameraSkybox without a material falls through to the environment's sky.
        if (std::shared_ptr<Material> material = own->GetMaterial())
        {
            return material;
        }
    }
    return Environment::GetSkybox();
}

void Camera::Render(RenderTexture* target, bool inViewport)
{
    GraphicsDevice* device = GraphicsDevice::Get();
    if (device == nullptr)
    {
        return;
    }
    // A copy: a listener may rename or destroy the camera's object while it draws.
    const std::string name = GetSceneObject().GetName();
    GLErrorCheck check("Camera::Render", name);
    RenderTexture* previous = RenderTexture::GetActive();
    // A target passed in takes precedence over the camera's own; if both are null, the screen is
    // drawn.
    RenderTexture::SetActive(target != nullptr ? target : mTarget.get());
    int width = 0;
    int height = 0;
    device->BindActiveTarget(width, height);
    Rect pixels(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    if (target == nullptr || inViewport)
    {
        // Rounds to whole pixels and keeps both sides at least 1, so the aspect division below has
        // a nonzero height.
        pixels = Rect(std::round(mViewport.x * width), std::round(mViewport.y * height),
                      std::max(1.0f, std::round(mViewport.width * width)),
                      std::max(1.0f, std::round(mViewport.height * height)));
    }
    // Taken from the actual rectangle rather than GetAspect, because a target passed in may differ
    // in size from the camera's own.
    float aspect = mAspect > 0.0f ? mAspect : pixels.width / pixels.height;

    // Listeners may copy the list's owner state; iterate over a copy.
    std::vector<Listener> listeners = mListeners;
    // Runs before the sky lookup, so a material swapped here shows in this draw. Since the list is
    // a copy, a listener removed meanwhile still gets its after call.
    for (const Listener& listener : listeners)
    {
        if (listener.before)
        {
            listener.before(*this);
        }
    }
    // glClear ignores the viewport, so the scissor is what keeps it from wiping the target outside
    // this camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width),
              static_cast<GLsizei>(pixels.height));
    glClearColor(mBackground.r, mBackground.g, mBackground.b, mBackground.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (std::shared_ptr<Material> sky = GetSkyboxMaterial())
    {
        FullScreenPass::DrawSky(*sky, GetTransform().GetRotation(), mFieldOfView, aspect, pixels);
    }
    glViewport(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width),
               static_cast<GLsizei>(pixels.height));
    // Rebuilt with the local aspect instead of GetProjectionMatrix, so the planes match the sky.
    // The right-hand matrix applies first: world to camera, then projection.
    Matrix4x4 worldToClip =
        Matrix4x4::Perspective(mFieldOfView, aspect, mNear, mFar) * GetWorldToCameraMatrix();
    if (Player::HasCurrent())
    {
        for (PlaneRenderer* plane : Player::Current().GetScene().FindComponents<PlaneRenderer>())
        {
            if (plane->IsActiveAndEnabled())
            {
                plane->Draw(worldToClip);
            }
        }
        if (InterfaceRenderer* ui = InterfaceRenderer::Get())
        {
            ui->DrawWorld(Player::Current().GetScene(), *this, worldToClip, pixels.height);
        }
    }
    // Scissoring is global GL state and would otherwise clip whatever draws next.
    glDisable(GL_SCISSOR_TEST);
    if (RenderTexture* drawn = RenderTexture::GetActive())
    {
        // Marked before the after listeners run, so they see the texture as already rendered.
        drawn->MarkRendered();
    }
    for (const Listener& listener : listeners)
    {
        if (listener.after)
        {
            listener.after(*this);
        }
    }
    RenderTexture::SetActive(previous);
}

int Camera::AddRenderListeners(RenderListener before, RenderListener after)
{
    // Ids count up from 1 and are not reused after removal, so an old id does not match a newer
    // pair.
    int id = mNextListener++;
    mListeners.push_back({id, std::move(before), std::move(after)});
    return id;
}

void Camera::RemoveRenderListeners(int id)
{
    // An unknown id removes nothing.
    std::erase_if(mListeners, [id](const Listener& listener) { return listener.id == id; });
}

}  // namespace Quorvane::Engine
