#pragma once
// The module's scene on a copy of the model fixture's device folder, opened on its preview
// request, with helpers to enter the headset view and to aim the head at scene objects.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/xr/XRSettings.h"
#include "module/core/MainController.h"
#include "module/scene/ModuleScene.h"
#include "tests/module/scene/DeviceSceneFixture.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TempFolder.h"

namespace Quorvane::Testing {

class VRSceneFixture : public DeviceSceneFixture
{
protected:
    void Host(const std::string& method, const std::string& argument)
    {
        GetPlayer().SendHostMessage(Module::ModuleScene::mHostObjectName, method, argument);
    }
    void OpenPreview(const std::string& name) { OpenPreviewWith(Request(name)); }
    void Tap(const char* path)
    {
        Engine::SceneObject* object = GetScene().Find(path);
        ASSERT_NE(object, nullptr) << path;
        Engine::Vector2 centre = Engine::Canvas::GetScreenRect(*object)->Center();
        for (Engine::TouchPhase phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended})
        {
            Engine::InputFrame frame;
            frame.touches.push_back({0, centre, {}, phase});
            Engine::Input::Feed(frame);
            RunFrames(1);
        }
    }
    // The VR button in landscape, then the switch's pause, until the menu has its first command.
    void EnterVR()
    {
        Engine::Screen::SetDeviceOrientation(Engine::ScreenOrientation::LandscapeLeft);
        Tap(Module::ModuleScene::PathButtonEnterVR);
        ASSERT_TRUE(RunUntil([this] { return Logs().Has("[MainController.OnEnterVR]"); }, 120));
        RunFrames(3);
    }
    void BackKey()
    {
        Engine::InputFrame frame;
        frame.keysDown.push_back(Engine::KeyCode::Escape);
        Engine::Input::Feed(frame);
        RunFrames(1);
    }
    Engine::Transform& Head()
    {
        return GetScene().FindIncludingInactive(Module::ModuleScene::PathHead)->GetTransform();
    }
    // Turns the head (through the platform's pose) to face `point`; the pose applies from the next
    // frame, so one frame runs.
    void LookAt(Engine::Vector3 point)
    {
        Engine::Transform& head = Head();
        Engine::Quaternion parent = head.GetParent()->GetRotation();
        Engine::Quaternion world = Engine::Quaternion::LookRotation(point - head.GetPosition());
        Engine::XRSettings::SetHeadPose((Engine::Quaternion::Inverse(parent) * world).EulerAngles());
        RunFrames(1);
    }
    // At the centre of the object's collider (where a laid-out element is drawn), else its origin.
    void LookAt(const Engine::SceneObject& object)
    {
        const Engine::Transform& transform = object.GetTransform();
        const auto* collider = object.GetComponent<Engine::BoxCollider>();
        LookAt(collider != nullptr ? transform.TransformPoint(collider->GetCenter())
                                   : transform.GetPosition());
    }
    // Straight up at the empty sky: the gaze leaves whatever it rested on.
    void LookAway()
    {
        Engine::XRSettings::SetHeadPose({-89.0f, 0.0f, 0.0f});
        RunFrames(2);
    }
};

}  // namespace Quorvane::Testing
