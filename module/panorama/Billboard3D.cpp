#include "module/panorama/Billboard3D.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"

using namespace Quorvane::Engine;

void Billboard3D::OnEnable()
{
    if (mTaken)
    {
        return;
    }
    mTaken = true;
    mCamera = Camera::GetMain();
    mCacheTransCamera = mCamera.Get() != nullptr ? &mCamera->GetTransform() : nullptr;
    mCacheTransSelf = &GetTransform();
}

void Billboard3D::Update()
{
    // The camera's transform goes with its camera.
    if (mCamera.Get() == nullptr || mCacheTransCamera == nullptr || mCacheTransSelf == nullptr)
    {
        return;
    }
    Vector3 toCamera = mCacheTransCamera->GetPosition() - mCacheTransSelf->GetPosition();
    if (toCamera.SqrMagnitude() > 0.0f)
    {
        mCacheTransSelf->SetRotation(Quaternion::LookRotation(toCamera, Vector3::Up()));
    }
    // The world angles become the local ones with a tenth of a degree on the yaw, as the badges
    // were laid out with.
    Vector3 angles = mCacheTransSelf->GetEulerAngles();
    mCacheTransSelf->SetLocalEulerAngles({angles.x, angles.y + 0.1f, angles.z});
}
