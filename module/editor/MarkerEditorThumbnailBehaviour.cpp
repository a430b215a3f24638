/*
 * Shows one panorama in a recycled list cell and reports taps on it over the bus. UpdateContent
 * does the whole refill: it stores the UID, sets the title, wireframe and tap listener, starts the
 * thumbnail download and refreshes the mask. The download finishes later, so the fill count,
 * raised at each refill and each return to the pool, tells it whether the cell still wants the
 * picture.
 */
#include "module/editor/MarkerEditorThumbnailBehaviour.h"

#include <memory>

#include "engine/graphics/Texture2D.h"
#include "module/core/EventManager.h"
#include "module/core/MainController.h"
#include "module/core/MainModel.h"
#include "module/core/commands/NotifyEditorClickPanoramaCellCommand.h"
#include "module/core/commands/NotifyEditorUpdatePanoramaCellCurrentMaskCommand.h"
#include "module/editor/MarkerEditor.h"
#include "module/resources/ResourcesManager.h"
#include "module/utility/UtilityCommon.h"

using Quorvane::Module::EventRelative::EventDelegate;
using Quorvane::Module::EventRelative::EventManager;
using Quorvane::Module::ResourcesManagement::ResourcesManager;
using Quorvane::Module::StandPoint::MarkerEditor;

void MarkerEditorThumbnailBehaviour::UpdateContent(const std::any* model)
{
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong or
    // empty item leaves the cell as it was.
    const auto* panorama = model != nullptr ? std::any_cast<MainModel::PanoramaPtr>(model) : nullptr;
    if (panorama == nullptr || *panorama == nullptr)
    {
        return;
    }
    // Must come before DownloadImage starts, which remembers this number as its own filling.
    ++mFillCount;
    mPanoramaUID = (*panorama)->UID().value_or("");
    // Named after its panorama while it shows it, so a script can find the cell by path.
    GetSceneObject().SetName("Panorama " + mPanoramaUID);
    if (mTitle)
    {
        mTitle->SetText(Quorvane::Module::Utility::UtilityCommon::GetLocalizedCatagory(
            (*panorama)->CategoryType().value_or("")));
    }
    const Quorvane::Module::StandPoint::StandPointData::Ptr& editing =
        MarkerEditor::Instance()->EditingMarker();
    mIsEditingMarker = editing != nullptr;
    if (mNextPanoramaWireframe)
    {
        mNextPanoramaWireframe->SetActive(editing != nullptr && editing->NextPanoID() == mPanoramaUID);
    }
    if (mButton)
    {
        mButton->GetOnClick().RemoveAllListeners();
        // The listener captures copies, so a tap reports the panorama and editing state from the
        // time of filling, even if the editor's marker has changed since.
        bool isEditing = mIsEditingMarker;
        std::string uid = mPanoramaUID;
        mButton->GetOnClick().AddListener([isEditing, uid] {
            EventManager::Instance()->QueueEvent(
                std::make_shared<NotifyEditorClickPanoramaCellCommand>(isEditing, uid));
        });
    }
    StartTask(DownloadImage((*panorama)->Thumbnail().value_or("")));
    UpdateCurrentPanoramaState();
    EventDelegate<NotifyEditorUpdatePanoramaCellCurrentMaskCommand> listener(
        this, &MarkerEditorThumbnailBehaviour::OnReceiveUpdateCurrentMask);
    // A refilled cell may still be registered from its last use; removing first keeps it to one
    // registration, so one command gives one refresh.
    EventManager::Instance()->RemoveListener(listener);
    EventManager::Instance()->AddListener(listener);
}

void MarkerEditorThumbnailBehaviour::BeforePushToPool()
{
    // Makes a download still under way stale, so it cannot put its picture back after the sprite
    // is cleared here.
    ++mFillCount;
    if (mThumbnail)
    {
        mThumbnail->SetSprite(nullptr);
    }
}

// Compares the stored UID with the controller's current one, so it needs mPanoramaUID set first.
// It runs at each filling and again whenever the mask command arrives.
void MarkerEditorThumbnailBehaviour::UpdateCurrentPanoramaState()
{
    bool isCurrent = MainController::Instance()->CurrentPanoramaUID() == mPanoramaUID;
    if (mCurrentMask)
    {
        mCurrentMask->SetActive(isCurrent);
    }
    if (mButton)
    {
        mButton->SetEnabled(!isCurrent);
    }
}

void MarkerEditorThumbnailBehaviour::OnReceiveUpdateCurrentMask(
    const NotifyEditorUpdatePanoramaCellCurrentMaskCommand& /*command*/)
{
    UpdateCurrentPanoramaState();
}

// The URL is taken by value because the coroutine outlives the caller's temporary string.
Quorvane::Engine::Task<> MarkerEditorThumbnailBehaviour::DownloadImage(std::string url)
{
    const unsigned filling = mFillCount;
    ThumbnailHandler handler = RequestThumbnail(url);
    if (handler == nullptr)
    {
        co_return;
    }
    // A named awaitable: GCC 12 destroys a temporary's captures twice across the suspension.
    Quorvane::Engine::WaitUntil done([handler] { return handler->IsDone(); });
    co_await done;
    // The cell may have been returned or refilled for another panorama meanwhile.
    if (filling != mFillCount || !mThumbnail)
    {
        co_return;
    }
    mThumbnail->SetSprite(
        Quorvane::Module::Utility::UtilityCommon::ConvertTexture2DToSprite(handler->GetAsset()));
}

MarkerEditorThumbnailBehaviour::ThumbnailHandler MarkerEditorThumbnailBehaviour::RequestThumbnail(
    const std::string& url)
{
    return ResourcesManager::Instance()->Load<Quorvane::Engine::Texture2D>(
        ResourcesManager::LoaderType::Texture2DLoader, url, ResourcesManager::Values());
}
