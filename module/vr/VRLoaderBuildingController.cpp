/*
 * Finds the open building on disk, asks the model for its cover address and name, and shows the
 * result in cells. LoadAllBuilding clears the old page, adds a record for each matching folder,
 * and waits until the answers have filled those records in. It then creates the cells, adds page
 * buttons if the records do not fit, and starts SetNewData for the first page. SetNewData also
 * serves later page changes and downloads the covers while it fills. Release can come during a
 * wait, so the optional lists are tested again after it.
 */
#include "module/vr/VRLoaderBuildingController.h"

#include <algorithm>
#include <memory>

#include "engine/graphics/Texture2D.h"
#include "engine/net/WebDownload.h"
#include "engine/runtime/Log.h"
#include "module/core/MainModel.h"
#include "module/utility/ExtendedFunction.h"
#include "module/utility/UtilityCommon.h"

namespace Quorvane::Module::VR {

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The subfolders of `folder` in the order the file system lists them.
std::vector<fs::path> SubFolders(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    // Errors come back in the error code instead of being thrown, so a missing folder gives an
    // empty list. Each entry has its own code, so one that cannot be read is left out without
    // ending the scan.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        std::error_code kindError;
        if (it->is_directory(kindError))
        {
            found.push_back(it->path());
        }
    }
    return found;
}

}  // namespace

const VRLoaderBuildingController::BuildingDisplayData*
VRLoaderBuildingController::BuildingDisplayDataCollection::Get(int index) const
{
    if (index < 0 || index >= Count())
    {
        return nullptr;
    }
    return &mDisplayDatas[static_cast<std::size_t>(index)];
}

// Answers carry a UID, not an index. An unknown UID gives null, and the Update methods then change
// nothing.
VRLoaderBuildingController::BuildingDisplayData*
VRLoaderBuildingController::BuildingDisplayDataCollection::Find(const std::string& uid)
{
    auto it = std::find_if(mDisplayDatas.begin(), mDisplayDatas.end(),
                           [&](const BuildingDisplayData& data) { return data.UID == uid; });
    return it != mDisplayDatas.end() ? &*it : nullptr;
}

void VRLoaderBuildingController::BuildingDisplayDataCollection::UpdateCoverUrl(const std::string& uid,
                                                                               const std::string& url)
{
    if (BuildingDisplayData* data = Find(uid))
    {
        data->CoverUrl = url;
    }
}

void VRLoaderBuildingController::BuildingDisplayDataCollection::UpdateName(const std::string& uid,
                                                                           const std::string& name)
{
    if (BuildingDisplayData* data = Find(uid))
    {
        data->Name = name;
    }
}

// Resetting the optionals lets a fill that is waiting for a cover see that its page is gone.
// mRecordStartIndex is left alone because the Init fill sets it back to 0.
void VRLoaderBuildingController::Release()
{
    if (mItemBufferList)
    {
        mItemBufferList->clear();
        mItemBufferList.reset();
    }
    if (mDisplayDataCollection)
    {
        mDisplayDataCollection->Clear();
        mDisplayDataCollection.reset();
    }
    ClearChild();
}

Task<> VRLoaderBuildingController::LoadAllBuilding(std::string currentBuildingUID)
{
    Release();
    EnsureStarted();
    const fs::path root(mFolderListRootPath);
    std::error_code error;
    if (fs::is_directory(root, error))
    {
        // Answers may come from the model at once or later: they are counted through a shared
        // counter so a finished task leaves nothing dangling.
        auto responses = std::make_shared<int>(0);
        int valid = 0;
        Ref<VRLoaderBuildingController> self(this);
        for (const fs::path& folder : SubFolders(root))
        {
            const std::string uid = folder.stem().string();
            if (uid != currentBuildingUID)
            {
                continue;
            }
            std::vector<fs::path> qualities = SubFolders(folder);
            if (qualities.empty() || qualities.front().stem().string() != "HighQuality")
            {
                Log::Error(
                    "[ProjectSetController.LoadAllBuilding] There is no quality folder, Building folder name "
                    "= " +
                    folder.string());
                continue;
            }
            ++valid;
            if (!mDisplayDataCollection)
            {
                mDisplayDataCollection.emplace();
            }
            // Added before the requests go out, since an answer that comes at once is matched to
            // this entry by its UID.
            mDisplayDataCollection->AddData(BuildingDisplayData(uid, folder));
            MainModel* model = MainModel::Instance();
            model->GetBuildingCoverUrl(uid, [self, responses](std::pair<std::string, std::string> answer) {
                ++*responses;
                if (VRLoaderBuildingController* loader = self.Get(); loader && loader->mDisplayDataCollection)
                {
                    loader->mDisplayDataCollection->UpdateCoverUrl(answer.first, answer.second);
                }
            });
            model->GetBuildingInfo(uid, [self, responses](MainModel::BuildingPtr building) {
                // Counted before the checks, so an answer that cannot be used still lets the wait
                // end.
                ++*responses;
                VRLoaderBuildingController* loader = self.Get();
                if (loader == nullptr || !loader->mDisplayDataCollection || building == nullptr)
                {
                    return;
                }
                loader->mDisplayDataCollection->UpdateName(building->UID().value_or(""),
                                                           building->GetName().value_or(""));
            });
        }
        // Named first: g++ 12 destroys temporaries of a co_await expression twice.
        std::function<bool()> answered = [responses, valid] { return valid == *responses / 2; };
        // Each building asks for a cover and a record, hence the division by two: with 2
        // buildings, 3 answers give 1 and the wait goes on, while 4 give 2 and end it. With no
        // building the test holds from the start.
        Task<> wait = Utility::UtilityCommon::WaitForAllResponseComeBack(answered);
        co_await std::move(wait);
    }
    // Looked at again after the wait, because a release may have dropped the collection meanwhile.
    if (!mDisplayDataCollection || mDisplayDataCollection->Count() == 0)
    {
        Log::Error("[ProjectSetController.LoadAllBuilding] Empty data list");
        co_return;
    }
    if (!mItemBufferList)
    {
        mItemBufferList.emplace();
    }
    mItemBufferList->clear();
    const int count = mDisplayDataCollection->Count();
    // 6 buildings with an ItemBuffer of 4 give 4 cells and both page buttons; 3 buildings give 3
    // cells and no buttons.
    const int cells = std::min(count, ItemBuffer);
    for (int i = 0; i < cells; ++i)
    {
        SceneObject* item = InstantiateItem();
        VRCellBuildingController* cell =
            item != nullptr ? item->GetComponent<VRCellBuildingController>() : nullptr;
        if (cell == nullptr)
        {
            Log::Error("[ProjectSetController.LoadAllBuilding] There is no VRCellBuildingController on [" +
                       (ItemTemplate ? ItemTemplate->GetName() : std::string()) + "]");
            continue;
        }
        mItemBufferList->emplace_back(cell);
    }
    if (ItemBuffer < count)
    {
        for (ButtonType type : {ButtonType::Prev, ButtonType::Next})
        {
            if (SceneObject* button = InstantiateButton(type))
            {
                button->GetTransform().SetParent(mSelfTrans.Get(), false);
                ExtendedFunction::Init(button->GetTransform());
            }
        }
    }
    // Started but not awaited: this task ends a frame later, while covers may still be loading.
    StartTask(SetNewData(ButtonState::Init, nullptr));
    co_await NextFrame{};
}

Task<> VRLoaderBuildingController::SetNewData(ButtonState state, Callback callback)
{
    auto once = std::make_shared<Callback>(std::move(callback));
    auto runOnce = [once] {
        Callback action = std::move(*once);
        *once = nullptr;
        if (action)
        {
            action();
        }
    };
    const int count = mDisplayDataCollection ? mDisplayDataCollection->Count() : 0;
    const int start = GetCurrentIndex(state, count);
    // At either end a step leads to the page already shown: with 6 buildings and 4 cells, Next
    // goes from 0 to 2 and then stays at 2. The callback still runs, or the item area would stay
    // faded out. Init is let through because its start of 0 equals the initial mRecordLastIndex.
    if (start == mRecordLastIndex && state != ButtonState::Init)
    {
        runOnce();
        co_return;
    }
    mRecordLastIndex = start;
    int dataIndex = start;
    // The lists are looked at afresh after every download: a release may have dropped them.
    for (int i = 0; mItemBufferList && i < static_cast<int>(mItemBufferList->size()); ++i)
    {
        if (!mDisplayDataCollection || dataIndex >= mDisplayDataCollection->Count())
        {
            break;
        }
        VRCellBuildingController* cell = (*mItemBufferList)[static_cast<std::size_t>(i)].Get();
        if (cell == nullptr)
        {
            Log::Error("[ProjectSetController.SetNewData] controller [" + std::to_string(i) + " ] is null");
            // dataIndex has not moved, so this building goes to the next live cell.
            continue;
        }
        // Copied: the collection may be released while the cover downloads.
        const BuildingDisplayData entry = *mDisplayDataCollection->Get(dataIndex);
        ++dataIndex;
        // The colour follows the cell's place on the page, so it stays the same when paging.
        cell->InitializeItem(BackgroundColor(i), entry.Name);
        cell->InitializeButtonEvent(entry.FolderInfo.filename().string(), entry.Name);
        // The cell can be destroyed during the download, so it is looked up again before the cover
        // is set.
        Ref<VRCellBuildingController> alive(cell);
        std::shared_ptr<WebDownload> download = WebDownload::Start(entry.CoverUrl);
        WaitUntil done([download] { return download->IsDone(); });
        // Covers load one after another, so the callback, and with it the fade-in, waits for the
        // last one.
        co_await done;
        if (VRCellBuildingController* shown = alive.Get())
        {
            shown->SetCover(std::dynamic_pointer_cast<Texture2D>(download->GetTexture(entry.CoverUrl)));
        }
    }
    co_await NextFrame{};
    runOnce();
}

}  // namespace Quorvane::Module::VR
