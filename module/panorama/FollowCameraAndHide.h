#pragma once
// Trails the camera's yaw with a lag and fades its image out unless the user looks down at it:
// the headset's menu button follows the head and shows only when looked at.

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

class FollowCameraAndHide : public Quorvane::Engine::Behaviour
{
public:
    Quorvane::Engine::Transform* mCameraTrans = nullptr;
    Quorvane::Engine::Transform* mSelfTrans = nullptr;
    Quorvane::Engine::Ref<Quorvane::Engine::Image> mTargetImage;
    float mDelay = 0.33f;
    float mTargetAngle = 49.0f;
    std::function<bool()> mIsMenuOpened;

    void Initalize(std::function<bool()> doGetMenuStateFunc);

    // The image's opacity for a camera rotation; opaque looking at (mTargetAngle, own yaw, own
    // roll), clear 30 degrees or more away from it.
    static float AlphaFor(float degreesAway);

protected:
    void Update() override;
};
