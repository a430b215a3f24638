#pragma once
// What the module knows about what is being viewed: the current building, its panoramas in load
// order, the markers of each panorama, the user profile and how the module was entered. Turns the
// host's request into that state with resumable loading tasks (every thumbnail and marker photo
// is fetched into the image cache before its record enters the maps) and then asks the main
// controller to show one panorama. The preview itself shows none of those images: they are
// decoded after its picture is on screen, one a frame, so that the road to the picture does only
// its own work; a view that takes one sooner decodes it then. The model owns the records for the
// whole run and hands out the same instances; GetCurrentBuilding and GetMarkersDeepClone hand out
// copies.
//
// A request that arrives while an earlier one is still loading supersedes it: the earlier
// request's tasks stop and the state it had changed is put back, so the maps only ever hold the
// panoramas and markers of one request. A preview request whose data does not decode is undone
// the same way and answered with the empty preview.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Task.h"
#include "module/core/LoggedSecrets.h"
#include "module/core/MainModelServices.h"
#include "module/core/Singleton.h"
#include "module/scheme/BuildingInfo.h"
#include "module/scheme/PanoramaInfo.h"
#include "module/scheme/UserProfile.h"
#include "module/standpoint/StandPointData.h"

class NotifyModulePreprocessDataCommand;
class NotifyModuleRefreshProfileCommand;
class NotifyModuleScanCommand;

class MainModel : public Singleton<MainModel>
{
public:
    enum class EntryPoint
    {
        Init = 0,
        Preview = 1,
        Append = 2,
        Create = 3,
    };

    // How the module was entered; replaced as a whole, never edited.
    struct UISetting
    {
        EntryPoint Entry = EntryPoint::Init;
        bool IsShowTopLogoWhenOffline = false;
        bool IsShowMarkerEditorButton = false;
    };

    using BuildingPtr = Quorvane::Module::Scheme::BuildingInfo::Ptr;
    using PanoramaPtr = Quorvane::Module::Scheme::PanoramaInfo::Ptr;
    using MarkerPtr = Quorvane::Module::StandPoint::StandPointData::Ptr;
    using MarkerList = std::vector<MarkerPtr>;
    using MarkerListPtr = std::shared_ptr<MarkerList>;
    using BuildingMap = std::map<std::string, BuildingPtr>;
    // Enumerates in load order.
    using PanoramaMap = nlohmann::ordered_map<std::string, PanoramaPtr>;
    using MarkerMap = nlohmann::ordered_map<std::string, MarkerListPtr>;
    // The request: each top-level key with its JSON value.
    using RequestMap = std::map<std::string, Quorvane::Engine::Json>;

    static constexpr const char* mKeyBuilding = "buildingsData";
    static constexpr const char* mKeyPanorama = "panoramasData";
    static constexpr const char* mKeyMarker = "markersData";
    static constexpr const char* mKeyCurrentPanoUID = "currentPanoId";
    static constexpr const char* mKeyProfile = "profile";
    static constexpr const char* mKeyServerInfo = "serverInfo";
    static constexpr const char* mKeyIsTopLogo = "isTopLogo";
    static constexpr const char* mKeyPath = "path";
    static constexpr const char* mKeyFlow = "flow";
    static constexpr const char* mKeyFlowCreate = "create";
    static constexpr const char* mKeyFlowAppend = "append";
    static constexpr const char* mKeyFlowPreview = "preview";
    // The member of "serverInfo" that holds the access token.
    static constexpr const char* mKeyServerToken = "Quorvane-Token";

    MainModel();
    ~MainModel() override;

    // Puts a fresh state in place and listens for the host's requests.
    void Initialize();

    // The parts below the model; the default reaches the real ones.
    void SetServices(std::unique_ptr<Quorvane::Module::MainModelServices> services);
    Quorvane::Module::MainModelServices& GetServices() { return *mServices; }

    // Decodes the request as a JSON object; none (after its log line) when it is not one.
    std::shared_ptr<RequestMap> ProcessRawJSON(const std::string& text);

    // Queries.
    std::string CurrentBuildingUID() const;
    BuildingPtr GetCurrentBuilding() const;
    BuildingPtr GetBuildingInfo(const std::string& uid) const;
    void GetBuildingInfo(const std::string& uid, const std::function<void(BuildingPtr)>& callback) const;
    void GetBuildingCoverUrl(const std::string& uidBuilding,
                             const std::function<void(std::pair<std::string, std::string>)>& callback) const;
    std::vector<PanoramaPtr> GetPanoramaInfos() const;
    PanoramaPtr GetPanoramaInfo(const std::string& uid) const;
    void GetPanoramaInfo(const std::string& uid, const std::function<void(PanoramaPtr)>& callback) const;
    std::string GetPanoramaPath(const std::string& uid) const;
    static std::string GetPanoramaUID(const std::string& rawPanoPath);
    Quorvane::Engine::Vector3 GetPanoramaRotation(const std::string& uid) const;
    // The stored list itself (changing it changes the model), or a new empty list.
    MarkerListPtr GetMarkers(const std::string& uid) const;
    MarkerListPtr GetMarkersDeepClone(const std::string& uid) const;
    std::string GetUserUID() const;
    bool IsPreview() const { return mUISetting.Entry == EntryPoint::Preview; }
    bool IsShowInAPPEditorFunctionButton() const { return mUISetting.IsShowMarkerEditorButton; }
    bool IsShowTopLogo(const std::string& uid) const;
    bool IsShowBuildingLogo() const;
    bool IsCustomBranding() const { return mProfile.IsCustomBranding(); }
    bool IsInAPPEdit() const { return mProfile.IsInAPPEdit(); }
    bool IsShowFloorPlanWaterMark() const { return !mProfile.IsHideFloorPlanWaterMark(); }
    const UISetting& GetUISetting() const { return mUISetting; }
    const Quorvane::Module::Scheme::UserProfile& GetProfile() const { return mProfile; }
    // True while a request is still loading.
    bool IsLoading() const { return mSnapshot != nullptr; }
    // Stops the request being loaded (the user went back) and puts back the state from before
    // it; false when nothing was loading.
    bool StopLoading();

    // Updates after a successful save of the marker editor.
    void UpdatePanoramaDefaultRotation(const std::string& uid, Quorvane::Engine::Vector3 angle);
    void UpdateMarkers(const std::string& uid, const MarkerList* dataNeedCreateOrUpdate,
                       const MarkerList* dataNeedDelete);

    // Where the host keeps the panorama pictures: the persistent data folder + "/Quorvane/" +
    // the folder list ("FolderList/" in the Windows desktop editor, ".FolderList/" elsewhere).
    static std::string GetPanoramaRootPath();
    static const char* GetFolderListName(bool isEditor, bool isWindows);

protected:
    void Awake() override;

private:
    struct State;

    void OnReceivePreprocessDataCommand(const NotifyModulePreprocessDataCommand& command);
    void OnReceiveRefreshProfileCommand(const NotifyModuleRefreshProfileCommand& command);
    void OnReceiveScanModeCommand(const NotifyModuleScanCommand& command);

    Quorvane::Engine::Task<> HandleFlowPreview(EntryPoint entry, RequestMap map);
    Quorvane::Engine::Task<> HandleFlowCreateOrAppend(EntryPoint entry, RequestMap map);
    Quorvane::Engine::Task<> ProcessJSONDataFromNative(RequestMap map);
    Quorvane::Engine::Task<> ReleaseImagesOfOtherBuilding();
    Quorvane::Engine::Task<bool> ProcessBuilding(std::string text);
    Quorvane::Engine::Task<bool> ProcessPanorama(std::string text);
    Quorvane::Engine::Task<bool> ProcessMarker(std::string text);
    Quorvane::Engine::Task<> PreloadAsset(std::string url);
    // Decodes the fetched images into the cache, one a frame, once the picture at the path is on
    // screen (or after kImageCacheWaitSeconds when it never shows).
    Quorvane::Engine::Task<> CacheImagesOnceShown(
        std::string path, std::vector<std::shared_ptr<Quorvane::Module::ImageRequest>> images);
    void StopCachingImages();

    void ProcessUISetting(EntryPoint entry, bool isShowTopLogoOffline, bool isShowEditorButton);
    bool ProcessProfileInfo(const RequestMap& map);
    void SendCommandToExecutePreview(EntryPoint entry, const std::string& nowPanoUID,
                                     const std::string& imagePath);
    // An empty preview that starts from the default interface, never from the last request's.
    void SendFallback()
    {
        mUISetting = UISetting();
        SendCommandToExecutePreview(EntryPoint::Create, "", "");
    }

    // The keys a request must hold for an entry point, in the order of the check.
    static const std::vector<std::string>& RequiredKeys(EntryPoint entry);
    static bool HasKeys(const RequestMap& map, EntryPoint entry);
    static std::string ReadText(const RequestMap& map, const std::string& key);
    // The access tokens a decoded request carries in "serverInfo".
    static std::vector<std::string> FindTokens(const Quorvane::Engine::Json& document);
    static std::optional<Quorvane::Engine::Json> FindTokenValue(const Quorvane::Engine::Json& document);
    // True when the path, resolved, names something inside the persistent data folder.
    static bool IsInsideDataFolder(const std::string& fullPath);
    // The text with every access token member, and the given token values, hidden.
    static std::string MaskSecrets(const std::string& text, const std::vector<std::string>& tokens);
    // Whether a folder or file name taken from the host's data stays one plain name.
    static bool IsPlainName(const std::string& name);

    // Loading bookkeeping: the state before the request in flight, and its tasks.
    void BeginRequest();
    void StartLoadingTask(Quorvane::Engine::Task<> task);
    void SupersedeLoading();
    void RollBack();

    std::shared_ptr<BuildingMap> mMapBuildingUIDToInfo;
    std::shared_ptr<PanoramaMap> mMapPanoramaUIDToInfo;
    std::shared_ptr<MarkerMap> mMapPanoramaUIDToMarkers;
    BuildingPtr mCurrentBuilding;
    UISetting mUISetting;
    // The building whose images the image cache holds; none before the first preview.
    std::optional<std::string> mImagesBuildingUID;
    Quorvane::Module::Scheme::UserProfile mProfile;

    std::unique_ptr<Quorvane::Module::MainModelServices> mServices;
    std::unique_ptr<State> mSnapshot;
    std::vector<Quorvane::Engine::TaskHandle> mLoadingTasks;
    // The images the request in flight fetched, and the task decoding the last request's.
    std::vector<std::shared_ptr<Quorvane::Module::ImageRequest>> mImagesToCache;
    Quorvane::Engine::TaskHandle mCachingTask;
    // As long as the loading indicator stays up after the preview starts.
    static constexpr double kImageCacheWaitSeconds = 1.0;
    // Every access token a request carried stays out of the log from then on.
    Quorvane::Module::LoggedSecrets mTokenSecrets;
};
