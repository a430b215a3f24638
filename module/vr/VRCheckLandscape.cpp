/*
 * Moves between the flat and the stereo view with tasks that wait across frames. EnableVRView
 * starts two side by side: one waits for landscape, pauses, switches the device and reports
 * completion, while the other waits for the back key and can stop the first at whichever step it
 * has reached. DisableVRView ends both and starts the way back to 2D. Scene objects are changed
 * through a helper that skips null references.
 */
#include "module/vr/VRCheckLandscape.h"

#include <algorithm>
#include <cctype>

#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/xr/XRSettings.h"
#include "module/ui/LoadingCircleController.h"

namespace Quorvane::Module::VR {

using Engine::ScreenOrientation;

void VRCheckLandscape::SetActive(const Engine::Ref<Engine::SceneObject>& object, bool value)
{
    if (Engine::SceneObject* target = object.Get())
    {
        target->SetActive(value);
    }
}

void VRCheckLandscape::EnableVRView(Callback onFinishedCallback, Callback onLeaveVRCallback)
{
    Engine::TaskHandle enable = StartTask(EnableGoogleVR(std::move(onFinishedCallback)));
    StartTask(CheckEscapeStatus(enable, std::move(onLeaveVRCallback)));
}

void VRCheckLandscape::DisableVRView()
{
    // Must come before StartTask, or it would stop the new 2D switch along with the old tasks.
    StopAllTasks();
    StartTask(SwitchTo2D());
    SetActive(mRotateLandscapeView, false);
    // Leaving by the host's back command or an on-screen back button stops the watch before it
    // could restore the control buttons; the 2D view needs them whichever way VR was left. A switch
    // stopped during its pause would leave the spinner over everything.
    SetActive(mRootButtonControl, true);
    UI::LoadingCircleController::Instance()->SetLoadingCircle(false, "");
}

Engine::Task<> VRCheckLandscape::EnableGoogleVR(Callback onFinishedCallback)
{
    SetActive(mRotateLandscapeView, true);
    co_await Engine::WaitUntil([] {
        ScreenOrientation orientation = Engine::Screen::GetDeviceOrientation();
        return orientation == ScreenOrientation::LandscapeLeft ||
               orientation == ScreenOrientation::LandscapeRight;
    });
    SetActive(mRotateLandscapeView, false);
    UI::LoadingCircleController::Instance()->SetLoadingCircle(true, "");
    co_await Engine::WaitSeconds{1.0};
    UI::LoadingCircleController::Instance()->SetLoadingCircle(false, "");
    SetActive(mRootButtonControl, false);
    SetActive(mRootPreview, false);
    // Awaited, so the stereo rig and the finished callback come only after XR is enabled and one
    // more frame has passed.
    co_await SwitchToVR();
    SetActive(mRootCardboard, true);
    if (onFinishedCallback)
    {
        onFinishedCallback();
    }
}

Engine::Task<> VRCheckLandscape::CheckEscapeStatus(Engine::TaskHandle enableRoutine,
                                                   Callback onLeaveVRCallback)
{
    co_await Engine::WaitUntil([] { return Engine::Input::GetKeyDown(Engine::KeyCode::Escape); });
    // Still running means the back key came before the switch was complete, perhaps while the
    // rotate prompt was up; stopping it keeps onFinishedCallback from firing after the user has
    // left.
    if (enableRoutine.IsRunning())
    {
        // Stopped during its pause, the switch would leave the spinner on.
        enableRoutine.Stop();
        UI::LoadingCircleController::Instance()->SetLoadingCircle(false, "");
    }
    if (onLeaveVRCallback)
    {
        onLeaveVRCallback();
    }
    SetActive(mRootButtonControl, true);
    SetActive(mRotateLandscapeView, false);
    StartTask(SwitchTo2D());
    co_await Engine::NextFrame{};
}

Engine::Task<> VRCheckLandscape::SwitchToVR()
{
    if (!SameDeviceName(Engine::XRSettings::LoadedDeviceName(), mDeviceName))
    {
        Engine::XRSettings::LoadDeviceByName(mDeviceName);
        // Gives the load a frame before XR is enabled; when the device is already loaded, only the
        // later wait remains.
        co_await Engine::NextFrame{};
    }
    Engine::XRSettings::SetEnabled(true);
    co_await Engine::NextFrame{};
}

Engine::Task<> VRCheckLandscape::SwitchTo2D()
{
    Engine::XRSettings::LoadDeviceByName("");
    co_await Engine::NextFrame{};
    Engine::XRSettings::SetEnabled(false);
    co_await Engine::NextFrame{};
}

bool VRCheckLandscape::SameDeviceName(const std::string& a, const std::string& b)
{
    // The four-iterator form also compares lengths, so "Cardboard" matches "cardboard" but "card"
    // doesn't; unsigned char keeps the arguments of tolower in its valid range.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace Quorvane::Module::VR
