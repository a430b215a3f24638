#include "module/panorama/KeepRotation.h"

#include "engine/runtime/Time.h"

using namespace Quorvane::Engine;

void KeepRotation::OnEnable()
{
    if (mCacheTrans == nullptr)
    {
        mCacheTrans = &GetTransform();
    }
}

void KeepRotation::Update()
{
    if (mCacheTrans != nullptr)
    {
        // The module's scene is loaded when the run starts, so the run's clock is its age.
        mCacheTrans->SetLocalEulerAngles({0.0f, static_cast<float>(Time::Now()) * mSpeed, 0.0f});
    }
}
