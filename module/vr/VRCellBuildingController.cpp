/*
 * Fills a building cell and turns a completed gaze into a queued click, which VRCurveUIController
 * answers by opening the building's panorama page. Scene references that yield null are skipped,
 * so the other parts of the cell are still filled.
 */
#include "module/vr/VRCellBuildingController.h"

#include "module/core/EventManager.h"
#include "module/core/commands/NotifyInGlassOnClickBuildingCellCommand.h"
#include "module/utility/UtilityCommon.h"

namespace Quorvane::Module::VR {

void VRCellBuildingController::InitializeButtonEvent(const std::string& folderName,
                                                     const std::string& buildingName)
{
    if (VRGazeEvent* button = mButton.Get())
    {
        // Copies both names into the callback, since it runs after the caller's strings may be
        // gone; TurnOn replaces an earlier callback, so a reused cell queues one click.
        button->TurnOn([folderName, buildingName] {
            EventRelative::EventManager::Instance()->QueueEvent(
                std::make_shared<NotifyInGlassOnClickBuildingCellCommand>(folderName, buildingName));
        });
    }
}

void VRCellBuildingController::SetBackgroundColor(Engine::Color color)
{
    if (Engine::Image* background = Background.Get())
    {
        background->SetColor(color);
    }
}

void VRCellBuildingController::SetTitleText(const std::string& text)
{
    if (Engine::TextLabel* title = Title.Get())
    {
        title->SetText(text);
    }
}

void VRCellBuildingController::SetCover(std::shared_ptr<Engine::Texture2D> texture)
{
    if (Engine::Image* thumbnail = mThumbnail.Get())
    {
        thumbnail->SetSprite(Utility::UtilityCommon::ConvertTexture2DToSprite(std::move(texture)));
    }
}

}  // namespace Quorvane::Module::VR
