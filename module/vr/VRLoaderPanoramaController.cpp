/*
 * Scans a building's high quality folder for pictures, groups them by the category the model
 * reports, and fills one cell per category. SetInsideDetail drives the load: it clears the old
 * page, waits for CollectPanoramaData, derives the category list, creates cells and page buttons,
 * and starts SetNewData for the first page. Later page changes call SetNewData alone and reuse the
 * same cells. mCatagorys sets the paging order, while mPanoramaCollection supplies the pictures of
 * each category.
 */
#include "module/vr/VRLoaderPanoramaController.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/runtime/Log.h"
#include "module/core/MainModel.h"
#include "module/utility/ExtendedFunction.h"
#include "module/utility/UtilityCommon.h"

namespace Quorvane::Module::VR {

using namespace Engine;
namespace fs = std::filesystem;

// Changes the first entry with this UID; an unknown UID is ignored.
void VRLoaderPanoramaController::PanoramaCollection::UpdateCatagory(const std::string& uid,
                                                                    const std::string& category)
{
    auto it = std::find_if(mRoomInfos.begin(), mRoomInfos.end(),
                           [&](const Panorama& info) { return info.UID == uid; });
    if (it != mRoomInfos.end())
    {
        it->Category = category;
    }
}

// Lists each category once, in order of first appearance: kitchen, bath, kitchen gives kitchen,
// bath. Pictures whose record names no category form a group of their own.
std::vector<std::string> VRLoaderPanoramaController::PanoramaCollection::GetPanoramaCatagorys() const
{
    std::vector<std::string> categories;
    for (const Panorama& info : mRoomInfos)
    {
        if (std::find(categories.begin(), categories.end(), info.Category) == categories.end())
        {
            categories.push_back(info.Category);
        }
    }
    return categories;
}

std::vector<VRLoaderPanoramaController::Panorama>
VRLoaderPanoramaController::PanoramaCollection::GetPanoramaList(const std::string& type) const
{
    std::vector<Panorama> list;
    std::copy_if(mRoomInfos.begin(), mRoomInfos.end(), std::back_inserter(list),
                 [&](const Panorama& info) { return info.Category == type; });
    return list;
}

void VRLoaderPanoramaController::Release()
{
    if (mCatagorys)
    {
        mCatagorys->clear();
        mCatagorys.reset();
    }
    if (mItemBufferList)
    {
        mItemBufferList->clear();
        mItemBufferList.reset();
    }
    if (mPanoramaCollection)
    {
        mPanoramaCollection->Clear();
        mPanoramaCollection.reset();
    }
    ClearChild();
}

Task<> VRLoaderPanoramaController::SetInsideDetail(std::string sourceName)
{
    Release();
    EnsureStarted();
    // Kept local while the answers come in, so mPanoramaCollection stays null unless pictures were
    // found.
    auto collection = std::make_shared<PanoramaCollection>();
    auto hasData = std::make_shared<bool>(false);
    // The root ends in a slash and mQualityHigh has one on both sides, so a source named house1
    // ends up as house1/HighQuality/ below the root.
    const std::string rawPath = mFolderListRootPath + sourceName + mQualityHigh;
    // Named first: g++ 12 destroys temporaries of a co_await expression twice.
    Task<> collect =
        CollectPanoramaData(sourceName, rawPath, collection, [hasData](bool found) { *hasData = found; });
    co_await std::move(collect);
    if (!*hasData)
    {
        Log::Error("[PageSetController.SetInsideDetail] There isn't any panorama data");
        co_return;
    }
    mPanoramaCollection = collection;
    if (!mItemBufferList)
    {
        mItemBufferList.emplace();
    }
    mItemBufferList->clear();
    // Derived only after the wait above, because the categories arrive with the model's answers.
    mCatagorys = mPanoramaCollection->GetPanoramaCatagorys();
    const int categories = static_cast<int>(mCatagorys->size());
    // With 5 categories and an ItemBuffer of 3 there are 3 cells and both page buttons; with 2
    // categories, 2 cells and no buttons.
    const int cells = std::min(categories, ItemBuffer);
    for (int i = 0; i < cells; ++i)
    {
        SceneObject* item = InstantiateItem();
        auto* cell = item != nullptr ? item->GetComponent<VRCellPanoramaGroupController>() : nullptr;
        if (cell == nullptr)
        {
            Log::Error("[PageSetController.SetInsideDetail] There is no VRCellPanoramaGroupController on [" +
                       (ItemTemplate ? ItemTemplate->GetName() : std::string()) + "]");
            continue;
        }
        mItemBufferList->emplace_back(cell);
    }
    if (ItemBuffer < categories)
    {
        // The page buttons frame the cells.
        if (SceneObject* previous = InstantiateButton(ButtonType::Prev))
        {
            previous->GetTransform().SetParent(mSelfTrans.Get(), false);
            ExtendedFunction::Init(previous->GetTransform());
            previous->GetTransform().SetAsFirstSibling();
        }
        if (SceneObject* next = InstantiateButton(ButtonType::Next))
        {
            next->GetTransform().SetParent(mSelfTrans.Get(), false);
            ExtendedFunction::Init(next->GetTransform());
            next->GetTransform().SetAsLastSibling();
        }
    }
    StartTask(SetNewData(ButtonState::Init, nullptr));
}

// The collection is filled in place, and the callback tells whether a picture was added. A missing
// folder reports false without asking the model anything.
Task<> VRLoaderPanoramaController::CollectPanoramaData(std::string /*sourceName*/, std::string rawPath,
                                                       std::shared_ptr<PanoramaCollection> panoramaCollection,
                                                       std::function<void(bool)> callback)
{
    std::error_code error;
    if (!fs::is_directory(rawPath, error))
    {
        Log::Error("[PageSetController.CollectPanoramaData] Directory not exist");
        if (callback)
        {
            callback(false);
        }
        co_return;
    }
    MainModel* model = MainModel::Instance();
    const std::string building = model->CurrentBuildingUID();
    auto responses = std::make_shared<int>(0);
    int found = 0;
    for (fs::directory_iterator it(rawPath, error), end; !error && it != end; it.increment(error))
    {
        std::error_code kindError;
        if (!it->is_regular_file(kindError) || it->path().extension() != ".jpg")
        {
            continue;
        }
        const std::string path = rawPath + it->path().filename().string();
        const std::string uid = MainModel::GetPanoramaUID(path);
        // A picture the model does not know is left out before it is counted, so no answer is
        // awaited for it.
        if (model->GetPanoramaInfo(uid) == nullptr)
        {
            continue;
        }
        panoramaCollection->AddPanoramaInfo(Panorama(building, uid, path));
        ++found;
        // The callback shares ownership of the counter and the collection, so a late answer still
        // writes to live objects. It counts even without a record, or the wait would not end.
        model->GetPanoramaInfo(uid, [responses, panoramaCollection](MainModel::PanoramaPtr record) {
            ++*responses;
            if (record != nullptr)
            {
                panoramaCollection->UpdateCatagory(record->UID().value_or(""),
                                                   record->CategoryType().value_or(""));
            }
        });
    }
    // One answer is due per picture. The count is copied after the loop, when it has its final
    // value.
    std::function<bool()> answered = [responses, found] { return *responses == found; };
    Task<> wait = Utility::UtilityCommon::WaitForAllResponseComeBack(answered);
    co_await std::move(wait);
    if (callback)
    {
        callback(found > 0);
    }
}

// The cells are filled without suspending, so the list sizes are read once up front. The only wait
// comes after the callback.
Task<> VRLoaderPanoramaController::SetNewData(ButtonState state, Callback callback)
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
    const int categories = mCatagorys ? static_cast<int>(mCatagorys->size()) : 0;
    const int start = GetCurrentIndex(state, categories);
    // With 5 categories and 3 cells, Next goes from 0 to 2, and a second Next gives 2 again. Only
    // the callback runs then, which brings the faded area back. Init is let through because the
    // first page starts at 0, like the initial mRecordLastIndex.
    if (start == mRecordLastIndex && state != ButtonState::Init)
    {
        runOnce();
        co_return;
    }
    mRecordLastIndex = start;
    int index = start;
    const int cells = mItemBufferList ? static_cast<int>(mItemBufferList->size()) : 0;
    for (int i = 0; i < cells; ++i)
    {
        if (index >= categories)
        {
            Log::Error("[PageSetController.SetNewData] Skip");
            continue;
        }
        VRCellPanoramaGroupController* cell = (*mItemBufferList)[static_cast<std::size_t>(i)].Get();
        if (cell == nullptr)
        {
            Log::Error("[PageSetController.SetNewData] controller [" + std::to_string(i) + " ] is null");
            // index has not moved, so this category goes to the next live cell.
            continue;
        }
        const std::string& key = (*mCatagorys)[static_cast<std::size_t>(index)];
        cell->InitializeItem(BackgroundColor(i), key);
        std::vector<VRCellPanoramaGroupController::Entry> entries;
        // The collection exists whenever there are categories, as both are set by the same load
        // and dropped by the same release.
        for (const Panorama& panorama : mPanoramaCollection->GetPanoramaList(key))
        {
            entries.push_back({panorama.Category, panorama.Path});
        }
        cell->SetThumbnail(entries);
        ++index;
    }
    runOnce();
    co_await NextFrame{};
}

}  // namespace Quorvane::Module::VR
