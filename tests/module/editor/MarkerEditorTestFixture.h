#pragma once
// The module's scene on a copy of the sample device folder with the preview request open, and
// the editor's buttons, cells and alert answers as a user reaches them.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/EndlessList.h"
#include "module/core/EventManager.h"
#include "module/core/MainController.h"
#include "module/core/MainModel.h"
#include "module/editor/MarkerEditor.h"
#include "module/editor/MarkerEditorPanoramaSelector.h"
#include "module/editor/MarkerEditorThumbnailBehaviour.h"
#include "module/scene/EditorScene.h"
#include "module/scene/ModuleScene.h"
#include "module/standpoint/StandPointBehaviour.h"
#include "module/standpoint/StandPointViewer.h"
#include "module/ui/UIAlertManager.h"
#include "tests/module/scene/DeviceSceneFixture.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TempFolder.h"

namespace Quorvane::Testing {

class MarkerEditorFixture : public DeviceSceneFixture
{
protected:
    using MarkerEditor = Module::StandPoint::MarkerEditor;
    using State = MarkerEditor::State;

    void OpenPreview(const std::string& request) { OpenPreviewWith(request); }

    Engine::Button* ButtonAt(const std::string& path)
    {
        Engine::SceneObject* object = GetScene().FindIncludingInactive(path);
        return object != nullptr ? object->GetComponent<Engine::Button>() : nullptr;
    }
    bool IsShown(const std::string& path) { return GetScene().Find(path) != nullptr; }

    // Clicks a shown button and lets the bus deliver what it queued.
    void Press(const std::string& path, double settle = 0.05)
    {
        Engine::Button* button = ButtonAt(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->IsActiveAndEnabled()) << path;
        button->Click();
        RunSeconds(settle);
    }
    void EnterFeature(const char* previewButton) { Press(previewButton, 0.1); }
    // Answers the open alert: true presses its confirm (yes) button, false its cancel (no).
    void Answer(bool confirm)
    {
        RunSeconds(0.3);  // the opening animation
        auto* alert = Module::UI::UIAlertManager::Instance();
        Engine::Button* button = confirm ? alert->BtnYes.Get() : alert->BtnNo.Get();
        ASSERT_NE(button, nullptr);
        button->Click();
        RunSeconds(0.4);  // the closing animation runs the answer
    }

    static MarkerEditor& Editor() { return *MarkerEditor::Instance(); }
    Module::StandPoint::StandPointViewer* Viewer() { return Editor().mViewer.Get(); }
    Module::StandPoint::StandPointBehaviour* Badge(const std::string& id)
    {
        return Viewer() != nullptr ? Viewer()->GetExistantMarker(id) : nullptr;
    }
    template <typename Command, typename... Args>
    void Queue(Args&&... args)
    {
        Module::EventRelative::EventManager::Instance()->QueueEvent(
            std::make_shared<Command>(std::forward<Args>(args)...));
    }

    Module::StandPoint::MarkerEditorPanoramaSelector* Selector() { return Editor().mPanoramaSelector.Get(); }
    // The live cells of the panorama list, by item index.
    std::map<int, MarkerEditorThumbnailBehaviour*> Cells()
    {
        std::map<int, MarkerEditorThumbnailBehaviour*> cells;
        if (Engine::EndlessList* list = Selector()->mPanoramaScrollView.Get())
        {
            for (const auto& [index, cell] : list->GetCells())
            {
                cells[index] = cell->GetComponent<MarkerEditorThumbnailBehaviour>();
            }
        }
        return cells;
    }
    MarkerEditorThumbnailBehaviour* CellOf(const std::string& uid)
    {
        for (const auto& [index, cell] : Cells())
        {
            if (cell != nullptr && cell->PanoramaUID() == uid)
            {
                return cell;
            }
        }
        return nullptr;
    }
    void TapCell(const std::string& uid)
    {
        MarkerEditorThumbnailBehaviour* cell = CellOf(uid);
        ASSERT_NE(cell, nullptr) << uid;
        ASSERT_NE(cell->mButton.Get(), nullptr);
        cell->mButton->Click();
        RunSeconds(0.05);
    }
};

}  // namespace Quorvane::Testing
