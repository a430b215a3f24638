#pragma once
// Turns the headset view on and off: entering asks the user to turn the phone to landscape, then
// switches to the stereo rig; while VR is on it watches the back key and leads the user out. The
// markers, menus and camera on either side are the main controller's, reached through callbacks.

#include <functional>
#include <string>

#include "engine/runtime/Task.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "module/core/Singleton.h"

namespace Quorvane::Module::VR {

class VRCheckLandscape : public Singleton<VRCheckLandscape>
{
public:
    using Callback = std::function<void()>;

    static constexpr const char* mDeviceName = "cardboard";

    // Scene references.
    Engine::Ref<Engine::SceneObject> mRotateLandscapeView;
    Engine::Ref<Engine::SceneObject> mRootCardboard;
    Engine::Ref<Engine::SceneObject> mRootPreview;
    Engine::Ref<Engine::SceneObject> mRootButtonControl;

    void EnableVRView(Callback onFinishedCallback, Callback onLeaveVRCallback);
    void DisableVRView();

    Engine::Task<> EnableGoogleVR(Callback onFinishedCallback);
    Engine::Task<> CheckEscapeStatus(Engine::TaskHandle enableRoutine, Callback onLeaveVRCallback);
    Engine::Task<> SwitchToVR();
    Engine::Task<> SwitchTo2D();

private:
    static bool SameDeviceName(const std::string& a, const std::string& b);
    static void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool value);
};

}  // namespace Quorvane::Module::VR
