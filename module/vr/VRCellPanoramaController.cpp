/*
 * Fills one panorama button from its raw path: the path gives the UID, the UID gives the record,
 * and the record's thumbnail URL starts a download task that ends in the image. The gaze button is
 * armed separately, so a missing record leaves the picture untouched while the button still queues
 * its click.
 */
#include "module/vr/VRCellPanoramaController.h"

#include <memory>

#include "engine/graphics/Texture2D.h"
#include "engine/net/WebDownload.h"
#include "module/core/EventManager.h"
#include "module/core/MainModel.h"
#include "module/core/commands/NotifyInGlassOnClickPanoramaCellCommand.h"
#include "module/utility/UtilityCommon.h"

namespace Quorvane::Module::VR {

using namespace Engine;

void VRCellPanoramaController::Initailize(const std::string& rawPath)
{
    const std::string uid = MainModel::GetPanoramaUID(rawPath);
    // The record could arrive after this cell is gone; the callback asks the Ref again and does
    // nothing when it yields null.
    Ref<VRCellPanoramaController> self(this);
    MainModel::Instance()->GetPanoramaInfo(uid, [self](MainModel::PanoramaPtr record) {
        VRCellPanoramaController* cell = self.Get();
        if (cell != nullptr && record != nullptr)
        {
            cell->StartTask(cell->DownloadThumbnailImage(record->Thumbnail().value_or("")));
        }
    });
    if (VRGazeEvent* button = mButton.Get())
    {
        button->TurnOn([uid, rawPath] {
            EventRelative::EventManager::Instance()->QueueEvent(
                std::make_shared<NotifyInGlassOnClickPanoramaCellCommand>(uid, rawPath));
        });
    }
}

Task<> VRCellPanoramaController::DownloadThumbnailImage(std::string thumbnailUrl)
{
    std::shared_ptr<WebDownload> download = WebDownload::Start(thumbnailUrl);
    // Named first: g++ 12 destroys temporaries of a co_await expression twice.
    WaitUntil done([download] { return download->IsDone(); });
    co_await done;
    // Looked up only after the wait, as the image could go during the download; a result that
    // isn't a Texture2D casts to null.
    if (Image* thumbnail = mThumbnail.Get())
    {
        thumbnail->SetSprite(Utility::UtilityCommon::ConvertTexture2DToSprite(
            std::dynamic_pointer_cast<Texture2D>(download->GetTexture(thumbnailUrl))));
    }
}

}  // namespace Quorvane::Module::VR
