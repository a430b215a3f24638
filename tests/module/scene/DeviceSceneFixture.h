#pragma once
// The module's scene on a copy of the fixture device folder: the copy is the persistent data
// folder (stored settings read from it) and the screen is 1280 x 720; the old data folder comes
// back afterwards. A fixture that puts files in place first builds the scene itself (BuildScene).

#include <filesystem>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/StoredSettings.h"
#include "module/scene/ModuleScene.h"
#include "tests/support/FixtureRequest.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TempFolder.h"

namespace Quorvane::Testing {

class DeviceSceneFixture : public PlayerFixture
{
protected:
    explicit DeviceSceneFixture(bool build = true) : mOldData(Engine::Application::GetPersistentDataPath())
    {
        std::filesystem::copy(std::string(QUORVANE_FIXTURES_DIR) + "/model/device", mDevice.Path(),
                              std::filesystem::copy_options::recursive);
        Engine::Application::SetPersistentDataPath(mDevice.Path().string());
        Engine::StoredSettings::Reload();
        Engine::Screen::SetSize(1280, 720);
        if (build)
        {
            BuildScene();
        }
    }
    ~DeviceSceneFixture() override
    {
        Engine::Application::SetPersistentDataPath(mOldData);
        Engine::StoredSettings::Reload();
    }

    void BuildScene() { Module::ModuleScene::Build(GetScene()); }

    // The fixture request `name` with its pictures on `server`; by default on a folder that is
    // not there, so that each picture fails at once.
    std::string Request(const std::string& name, const std::string& server = "") const
    {
        return FixtureRequest(
            name, server.empty() ? "file://" + mDevice.Path().string() + "/no-such-folder" : server);
    }
    // Sends the host's request and runs until the preview shows it and the spinner has gone
    // (until then the spinner's background takes every tap).
    void OpenPreviewWith(const std::string& request)
    {
        GetPlayer().SendHostMessage(Module::ModuleScene::mHostObjectName, "OnPhotoPick", request);
        ASSERT_TRUE(RunUntil([this] { return Logs().Has("[MainController.OnEnterPreview]"); }, 300));
        RunSeconds(1.1);
    }

    Tests::TempFolder mDevice;
    std::string mOldData;
};

}  // namespace Quorvane::Testing
