/*
 * Keeps the records of a load apart from the cells that show them. LoadAllBuilding gathers the
 * records and creates the cells, SetNewData puts a slice of the records into the cells, and
 * Release drops both. The public accessors only read that state.
 */
#pragma once
// The building page of the headset menu: reads the building folders of the device (only the
// building open in the module qualifies) and fills one cell per building with its name and cover.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "module/vr/VRCellBuildingController.h"
#include "module/vr/VRLoaderBaseController.h"

namespace Quorvane::Module::VR {

class VRLoaderBuildingController : public VRLoaderBaseController
{
public:
    // UID and folder come from the scan; Name and CoverUrl stay empty until the model answers.
    struct BuildingDisplayData
    {
        BuildingDisplayData(std::string uid, std::filesystem::path info)
            : UID(std::move(uid)), FolderInfo(std::move(info))
        {
        }
        std::string UID;
        std::string Name;
        std::string CoverUrl;
        std::filesystem::path FolderInfo;
    };

    class BuildingDisplayDataCollection
    {
    public:
        void AddData(BuildingDisplayData data) { mDisplayDatas.push_back(std::move(data)); }
        int Count() const { return static_cast<int>(mDisplayDatas.size()); }
        // Null outside 0 to Count() - 1. The pointer is into the vector, so AddData and Clear can
        // make it invalid.
        const BuildingDisplayData* Get(int index) const;
        void UpdateCoverUrl(const std::string& uid, const std::string& url);
        void UpdateName(const std::string& uid, const std::string& name);
        void Clear() { mDisplayDatas.clear(); }

    private:
        BuildingDisplayData* Find(const std::string& uid);
        std::vector<BuildingDisplayData> mDisplayDatas;
    };

    Engine::Task<> LoadAllBuilding(std::string currentBuildingUID);
    Engine::Task<> SetNewData(ButtonState state, Callback callback) override;
    void Release() override;

    // Null before a load has found a building and again after Release.
    const BuildingDisplayDataCollection* GetDisplayData() const
    {
        return mDisplayDataCollection ? &*mDisplayDataCollection : nullptr;
    }
    int GetCellCount() const { return mItemBufferList ? static_cast<int>(mItemBufferList->size()) : 0; }

private:
    std::optional<BuildingDisplayDataCollection> mDisplayDataCollection;
    // Refs, because the cells live in the scene and can go before this list does.
    std::optional<std::vector<Engine::Ref<VRCellBuildingController>>> mItemBufferList;
};

}  // namespace Quorvane::Module::VR
