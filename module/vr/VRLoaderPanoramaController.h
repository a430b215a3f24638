/*
 * Pictures are held in one flat list with a category on each, and paging steps over the distinct
 * categories, not over pictures. SetInsideDetail starts a load and leaves the folder scan to
 * CollectPanoramaData. SetNewData then fills the cells for a page, and Release drops categories,
 * cells and pictures together.
 */
#pragma once
// The panorama page of the headset menu: collects the panorama pictures of the chosen building
// from the device and pages through their room categories, one group cell per category.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "module/vr/VRCellPanoramaGroupController.h"
#include "module/vr/VRLoaderBaseController.h"

namespace Quorvane::Module::VR {

class VRLoaderPanoramaController : public VRLoaderBaseController
{
public:
    struct Panorama
    {
        // The UID comes before the path here, although Path is declared first. Category stays
        // empty until the model answers.
        Panorama(std::string buildingName, std::string uid, std::string imagePath)
            : BuildingName(std::move(buildingName)), Path(std::move(imagePath)), UID(std::move(uid))
        {
        }
        std::string BuildingName;
        std::string Category;
        std::string Path;
        std::string UID;
    };

    class PanoramaCollection
    {
    public:
        void AddPanoramaInfo(Panorama info) { mRoomInfos.push_back(std::move(info)); }
        void UpdateCatagory(const std::string& uid, const std::string& category);
        std::vector<std::string> GetPanoramaCatagorys() const;
        std::vector<Panorama> GetPanoramaList(const std::string& type) const;
        void Clear() { mRoomInfos.clear(); }
        int Count() const { return static_cast<int>(mRoomInfos.size()); }

    private:
        std::vector<Panorama> mRoomInfos;
    };

    Engine::Task<> SetInsideDetail(std::string sourceName);
    // Strings are taken by value because the task can go on after the caller's arguments are gone.
    Engine::Task<> CollectPanoramaData(std::string sourceName, std::string rawPath,
                                       std::shared_ptr<PanoramaCollection> panoramaCollection,
                                       std::function<void(bool)> callback);
    Engine::Task<> SetNewData(ButtonState state, Callback callback) override;
    void Release() override;

    // Null until a load has found pictures, and again after Release.
    const std::vector<std::string>* GetCatagorys() const { return mCatagorys ? &*mCatagorys : nullptr; }
    int GetCellCount() const { return mItemBufferList ? static_cast<int>(mItemBufferList->size()) : 0; }

private:
    std::optional<std::vector<std::string>> mCatagorys;
    std::optional<std::vector<Engine::Ref<VRCellPanoramaGroupController>>> mItemBufferList;
    // Shared with the model callbacks, which may still write a category after this pointer has
    // been reset.
    std::shared_ptr<PanoramaCollection> mPanoramaCollection;
};

}  // namespace Quorvane::Module::VR
