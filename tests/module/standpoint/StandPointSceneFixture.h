#pragma once
// The module's scene on a copy of the fixture device folder, with the fixture request's server
// folder made real: photos and the building logo are pictures in a temporary folder reached by
// file URLs (sofa.jpg 1600 x 1200, lamp.jpg 1000 x 2000, bench.jpg 500 x 500, the logo 64 x 32).
// Offers opening the preview, finding badges, and tapping a badge through the event router.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/ImageCodec.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "module/core/MainController.h"
#include "module/scene/MarkerScene.h"
#include "module/scene/ModuleScene.h"
#include "module/standpoint/MarkerController.h"
#include "module/standpoint/StandPointViewer.h"
#include "tests/module/scene/DeviceSceneFixture.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TempFolder.h"

namespace Quorvane::Testing {

class StandPointSceneFixture : public DeviceSceneFixture
{
protected:
    StandPointSceneFixture() : DeviceSceneFixture(false)
    {
        WritePicture("photos/sofa.jpg", 1600, 1200);
        WritePicture("photos/lamp.jpg", 1000, 2000);
        WritePicture("photos/bench.jpg", 500, 500);
        WritePicture("branding/harbour-logo.png", 64, 32);
        WritePicture("branding/bench-icon.png", 32, 32);
        BuildScene();
    }

    void WritePicture(const std::string& relative, int width, int height)
    {
        std::vector<std::uint8_t> pixels(
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 128);
        bool png = relative.ends_with(".png");
        std::vector<std::uint8_t> bytes =
            png ? Engine::ImageCodec::EncodePng(pixels.data(), width, height, Engine::TextureFormat::RGB24)
                : Engine::ImageCodec::EncodeJpeg(pixels.data(), width, height, Engine::TextureFormat::RGB24,
                                                 80);
        std::filesystem::path path = mServer.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The fixture request with its server folder replaced; `edit` may change the JSON first.
    std::string Request(const std::string& name,
                        const std::function<void(nlohmann::ordered_json&)>& edit = {})
    {
        std::string request = DeviceSceneFixture::Request(name, "file://" + mServer.Path().string());
        if (!edit)
        {
            return request;
        }
        nlohmann::ordered_json json = nlohmann::ordered_json::parse(request);
        edit(json);
        return json.dump();
    }
    void OpenPreview(const std::string& request) { OpenPreviewWith(request); }

    Module::StandPoint::StandPointViewer* PreviewViewer()
    {
        return GetScene()
            .Find(Module::MarkerScene::PathViewerPreview)
            ->GetComponent<Module::StandPoint::StandPointViewer>();
    }
    // The badge of a marker in the flat preview, or none.
    Module::StandPoint::StandPointBehaviour* Badge(const std::string& id)
    {
        auto* viewer = PreviewViewer();
        if (!viewer->Markers())
        {
            return nullptr;
        }
        auto found = viewer->Markers()->find(id);
        return found != viewer->Markers()->end() ? found->second.Get() : nullptr;
    }
    // A finger tap at a screen point, through the event router.
    void TapAt(Engine::Vector2 point)
    {
        for (Engine::TouchPhase phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended})
        {
            Engine::InputFrame frame;
            frame.touches.push_back({0, point, {}, phase});
            Engine::Input::Feed(frame);
            RunFrames(1);
        }
    }
    // Taps the centre of the marker's badge, which must be on screen.
    void TapBadge(const std::string& id)
    {
        Module::StandPoint::StandPointBehaviour* badge = Badge(id);
        ASSERT_NE(badge, nullptr) << id;
        std::optional<Engine::Rect> rect = Engine::Canvas::GetScreenRect(badge->GetSceneObject());
        ASSERT_TRUE(rect.has_value()) << id << " is behind the camera";
        TapAt(rect->Center());
    }
    void TapPath(const char* path)
    {
        Engine::SceneObject* object = GetScene().Find(path);
        ASSERT_NE(object, nullptr) << path;
        TapAt(Engine::Canvas::GetScreenRect(*object)->Center());
    }
    // Turns the flat rig so the marker's badge is straight ahead.
    void LookAt(const std::string& id)
    {
        Module::StandPoint::StandPointBehaviour* badge = Badge(id);
        ASSERT_NE(badge, nullptr) << id;
        Engine::Vector3 direction = badge->GetTransform().GetPosition().Normalized();
        float yaw = std::atan2(direction.x, direction.z) * 57.29578f;
        float pitch = -std::asin(direction.y) * 57.29578f;
        GetScene()
            .Find(Module::ModuleScene::PathCameraRigPreview)
            ->GetTransform()
            .SetLocalEulerAngles({0, yaw, 0});
        GetScene().Find("CameraRig/PitchPivot")->GetTransform().SetLocalEulerAngles({pitch, 0, 0});
    }

    Tests::TempFolder mServer;
};

}  // namespace Quorvane::Testing
