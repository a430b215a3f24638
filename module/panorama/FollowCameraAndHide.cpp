/*
 * Each frame turns the object part of the way to the camera's yaw, keeping its own pitch and roll,
 * then sets the image's alpha from how far the camera looks from the target angle. Without a menu
 * callback, or while it reports an open menu, both rotation and alpha stay frozen.
 */
#include "module/panorama/FollowCameraAndHide.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"

using namespace Quorvane::Engine;

void FollowCameraAndHide::Initalize(std::function<bool()> doGetMenuStateFunc)
{
    mIsMenuOpened = std::move(doGetMenuStateFunc);
}

float FollowCameraAndHide::AlphaFor(float degreesAway)
{
    // For example, 15 degrees away gives 0.5.
    return std::clamp(1.0f - degreesAway / 30.0f, 0.0f, 1.0f);
}

void FollowCameraAndHide::Update()
{
    if (!mIsMenuOpened || mIsMenuOpened() || mCameraTrans == nullptr || mSelfTrans == nullptr)
    {
        return;
    }
    Vector3 own = mSelfTrans->GetEulerAngles();
    Quaternion target = Quaternion::Euler(own.x, mCameraTrans->GetEulerAngles().y, own.z);
    float frame = Time::DeltaTime();
    // With a delay of 0.33 s, a 0.033 s frame covers a tenth of the remaining turn; a frame longer
    // than the delay completes it.
    float t = mDelay < frame ? 1.0f : std::clamp(frame / mDelay, 0.0f, 1.0f);
    mSelfTrans->SetRotation(Quaternion::Lerp(mSelfTrans->GetRotation(), target, t));

    if (Image* image = mTargetImage.Get())
    {
        Vector3 now = mSelfTrans->GetEulerAngles();
        float away =
            Quaternion::Angle(mCameraTrans->GetRotation(), Quaternion::Euler(mTargetAngle, now.y, now.z));
        Color colour = image->GetColor();
        colour.a = AlphaFor(away);
        image->SetColor(colour);
    }
}
