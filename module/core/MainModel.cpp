/*
 * Holds the building being previewed with its panoramas, markers, user profile and UI setting, and
 * fills them from JSON requests that arrive as events. A request runs from
 * OnReceivePreprocessDataCommand through ProcessRawJSON into a flow coroutine, and ends either in
 * SendCommandToExecutePreview, which queues the events that show the picture, or in the fallback.
 * Loading spreads over several frames, so BeginRequest takes a snapshot first: while mSnapshot is
 * set a request is in flight, and RollBack can restore the earlier state. Initialize must run
 * before requests can arrive, because it registers the handlers. The queries and updates work on
 * the same maps that the loading steps clear and refill.
 */
#include "module/core/MainModel.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/json/JsonError.h"
#include "engine/json/JsonRead.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "module/core/EventManager.h"
#include "module/core/TokenMask.h"
#include "module/core/commands/NotifyMainControllerUpdatePanoramaUIDCommand.h"
#include "module/core/commands/NotifyModulePhotoPickCommand.h"
#include "module/core/commands/NotifyModulePreprocessDataCommand.h"
#include "module/core/commands/NotifyModuleRefreshProfileCommand.h"
#include "module/core/commands/NotifyModuleScanCommand.h"
#include "module/editor/MarkerEditor.h"
#include "module/utility/UtilityCollection.h"
#include "module/utility/UtilityCommon.h"

using Quorvane::Engine::Json;
using Quorvane::Engine::JsonError;
using Quorvane::Engine::JsonRead;
using Quorvane::Engine::Log;
using Quorvane::Engine::Task;
using Quorvane::Engine::Vector3;
using Quorvane::Module::MainModelServices;
using Quorvane::Module::TokenMask;
using Quorvane::Module::EventRelative::EventDelegate;
using Quorvane::Module::EventRelative::EventManager;
using Quorvane::Module::Scheme::BuildingInfo;
using Quorvane::Module::Scheme::PanoramaInfo;
using Quorvane::Module::Scheme::UserProfile;
using Quorvane::Module::StandPoint::MarkerEditor;
using Quorvane::Module::StandPoint::StandPointData;
using Quorvane::Module::Utility::UtilityCollection;
using Quorvane::Module::Utility::UtilityCommon;

// Everything a request may change, kept while it loads so that it can be undone.
struct MainModel::State
{
    // The three maps are copies, not the live pointers, because the loading steps call clear() on
    // the live map objects and would empty a shared one too.
    std::shared_ptr<BuildingMap> buildings;
    std::shared_ptr<PanoramaMap> panoramas;
    std::shared_ptr<MarkerMap> markers;
    // The pointer alone is enough here: ProcessBuilding puts another object in mCurrentBuilding
    // and leaves the old one unchanged.
    BuildingPtr currentBuilding;
    UISetting uiSetting;
    UserProfile profile;
};

namespace {

// Copies one level deep: the new map has its own entries, but they point to the same records and
// marker lists. Adding or clearing entries in one map does not show in the other, while a change
// made inside a record shows in both. A null map gives null, so RollBack brings back "no map yet"
// as well.
template <typename Map>
std::shared_ptr<Map> CopyOf(const std::shared_ptr<Map>& map)
{
    return map ? std::make_shared<Map>(*map) : nullptr;
}

// Nested values are read as their JSON text, strings as themselves.
std::optional<std::string> ValueText(const Json& value) { return JsonRead::AsText(value); }

#ifdef _WIN32
constexpr bool kIsWindows = true;
#else
constexpr bool kIsWindows = false;
#endif

}  // namespace

// Both members start non-null. mCurrentBuilding and mServices are used without a null check in the
// loading steps, so code that assigns them has to keep it that way.
MainModel::MainModel()
    : mCurrentBuilding(std::make_shared<BuildingInfo>()), mServices(std::make_unique<MainModelServices>())
{
}

MainModel::~MainModel() = default;

void MainModel::Awake() {}

// Resets the setting, the building and the profile, but leaves the three maps as they are. Each
// call adds the listeners again through the bus.
void MainModel::Initialize()
{
    mUISetting = UISetting();
    mCurrentBuilding = std::make_shared<BuildingInfo>();
    mProfile = UserProfile();
    EventManager* bus = EventManager::Instance();
    bus->AddListener(
        EventDelegate<NotifyModulePreprocessDataCommand>(this, &MainModel::OnReceivePreprocessDataCommand));
    bus->AddListener(
        EventDelegate<NotifyModuleRefreshProfileCommand>(this, &MainModel::OnReceiveRefreshProfileCommand));
    bus->AddListener(EventDelegate<NotifyModuleScanCommand>(this, &MainModel::OnReceiveScanModeCommand));
}

void MainModel::SetServices(std::unique_ptr<MainModelServices> services)
{
    // A null argument is replaced by default services, which keeps mServices usable without a
    // check.
    mServices = services ? std::move(services) : std::make_unique<MainModelServices>();
}

// ---- Request entry ----

std::shared_ptr<MainModel::RequestMap> MainModel::ProcessRawJSON(const std::string& text)
{
    // Decoded before the text is logged, so that the token can be found wherever it stands.
    std::optional<Json> document;
    // Set when the text does not parse or is neither an object nor null. A null document passes
    // this stage and gets its own message further down.
    bool failed = false;
    std::string error;
    try
    {
        document = JsonRead::Parse(text);
        if (!document->is_null())
        {
            JsonRead::RequireObject(*document, "request");
        }
    }
    catch (const std::exception& e)
    {
        failed = true;
        // The message is masked once for each of the two keys, the second pass working on the
        // result of the first.
        error = TokenMask::MaskParserMessage(e.what(), text, mKeyServerInfo);
        error = TokenMask::MaskParserMessage(error, text, mKeyServerToken);
    }
    // After a failed parse the document may hold no value, so it must not be dereferenced. The
    // token list is then empty and only the masking by member name in MaskSecrets applies to the
    // logged text.
    std::vector<std::string> tokens = failed ? std::vector<std::string>() : FindTokens(*document);
    if (std::optional<Json> token = failed ? std::nullopt : FindTokenValue(*document))
    {
        // Added before the text is logged below, so the token is already known to mTokenSecrets at
        // that point.
        mTokenSecrets.Add(*token);
    }
    Log::Info("[MainModel.ProcessRawJSON] " + MaskSecrets(text, tokens));
    if (failed)
    {
        Log::Error("[MainModel.ProcessRawJSON] Occur exception when parsing data. message = " +
                   MaskSecrets(error, tokens));
        return nullptr;
    }
    if (document->is_null())
    {
        Log::Error("[MainModel.ProcessRawJSON] Current JSON is invalid");
        return nullptr;
    }
    // The loop below moves the values out of the document, so nothing may read the document after
    // it; the token search has to come earlier.
    auto map = std::make_shared<RequestMap>();
    for (auto& [key, value] : document->items())
    {
        (*map)[key] = std::move(value);
    }
    return map;
}

// The order matters. The request in flight is undone first, so that the snapshot taken by
// BeginRequest holds the last settled state and not a half-loaded one. A new request that turns
// out to be unreadable still ends the old one.
void MainModel::OnReceivePreprocessDataCommand(const NotifyModulePreprocessDataCommand& command)
{
    SupersedeLoading();
    std::shared_ptr<RequestMap> map = ProcessRawJSON(command.AllData());
    // Only the flow key is asked for here; the chosen flow checks the rest of its keys itself.
    if (!map || !HasKeys(*map, EntryPoint::Init))
    {
        SendFallback();
        return;
    }
    mServices->SetLoadingCircle(true, "");
    // Must come before the flow starts, since the flow changes the state that the snapshot is to
    // keep.
    BeginRequest();
    std::string flow = ReadText(*map, mKeyFlow);
    if (flow == mKeyFlowCreate)
    {
        StartLoadingTask(HandleFlowCreateOrAppend(EntryPoint::Create, std::move(*map)));
    }
    else if (flow == mKeyFlowAppend)
    {
        StartLoadingTask(HandleFlowCreateOrAppend(EntryPoint::Append, std::move(*map)));
    }
    else
    {
        // Every flow text other than create and append lands here, including the empty text that
        // ReadText gives for a value without text.
        StartLoadingTask(HandleFlowPreview(EntryPoint::Preview, std::move(*map)));
    }
}

Task<> MainModel::HandleFlowPreview(EntryPoint entry, RequestMap map)
{
    if (!HasKeys(map, entry))
    {
        SendFallback();
        co_return;
    }
    // The profile's result is not looked at: a profile that does not decode leaves the old one in
    // place and the preview goes on.
    ProcessUISetting(entry, false, true);
    ProcessProfileInfo(map);
    // The load runs as a task of its own, and its handle joins mLoadingTasks, so SupersedeLoading
    // and StopLoading can stop it after this coroutine has ended.
    StartLoadingTask(ProcessJSONDataFromNative(std::move(map)));
    co_return;
}

// Takes the map by value because the coroutine is suspended over several frames and needs its own
// copy of the data.
Task<> MainModel::ProcessJSONDataFromNative(RequestMap map)
{
    std::string building = ReadText(map, mKeyBuilding);
    std::string panorama = ReadText(map, mKeyPanorama);
    std::string marker = ReadText(map, mKeyMarker);
    Log::Info("[MainModel.ProcessJSONDataFromNative] Building data = " + MaskSecrets(building, {}));
    Log::Info("[MainModel.ProcessJSONDataFromNative] Panorama data = " + MaskSecrets(panorama, {}));
    Log::Info("[MainModel.ProcessJSONDataFromNative] Marker data = " + MaskSecrets(marker, {}));
    // One step after the other; a step whose data does not decode ends the load.
    bool decoded = co_await ProcessBuilding(std::move(building));
    if (decoded)
    {
        // Has to stand between the two steps: it compares against the building just decoded, and
        // it must finish before ProcessPanorama loads thumbnails, which would otherwise be
        // released with the old ones.
        co_await ReleaseImagesOfOtherBuilding();
        decoded = co_await ProcessPanorama(std::move(panorama));
    }
    if (decoded)
    {
        decoded = co_await ProcessMarker(std::move(marker));
    }
    if (!decoded)
    {
        // Nothing of a request that cannot be shown stays behind.
        Log::Error(
            "[MainModel.ProcessJSONDataFromNative] The request's data can't be decoded; "
            "the previous state is kept.");
        RollBack();
        SendFallback();
        co_return;
    }
    std::string currentPanoId = ReadText(map, mKeyCurrentPanoUID);
    // The server is set up before the preview events are queued.
    mServices->InitializeServer(ReadText(map, mKeyServerInfo));
    SendCommandToExecutePreview(EntryPoint::Preview, currentPanoId, "");
}

// Thumbnails and marker photos are cached for the building they were loaded for; once another
// building is previewed nothing needs them, so a day of listings does not pile up.
Task<> MainModel::ReleaseImagesOfOtherBuilding()
{
    std::string uid = mCurrentBuilding->UID().value_or("");
    // On the first load there is no remembered UID, so nothing is released. With loads for A, A
    // and B in turn, only the third one releases images.
    bool other = mImagesBuildingUID.has_value() && *mImagesBuildingUID != uid;
    // Written before the wait and not part of State, so RollBack does not set it back.
    mImagesBuildingUID = uid;
    if (!other)
    {
        co_return;
    }
    Quorvane::Engine::TaskHandle release = mServices->ReleaseImages();
    // Built as a named object for the reason given in PreloadAsset.
    Quorvane::Engine::WaitUntil done([release] { return !release.IsRunning(); });
    co_await done;
}

// Returns false only when the text does not decode, and in that case nothing has been changed yet.
// A building without a UID still counts as decoded: it becomes the current building, but the map
// stays empty.
Task<bool> MainModel::ProcessBuilding(std::string text)
{
    BuildingPtr building;
    try
    {
        building = BuildingInfo::Decode(text);
    }
    catch (const JsonError& e)
    {
        Log::Error(std::string("[MainModel.ProcessBuilding] Occur exception when decoding data. message = ") +
                   e.what());
        co_return false;
    }
    // A null result becomes an empty building, because mCurrentBuilding is dereferenced without a
    // check elsewhere.
    mCurrentBuilding = building ? building : std::make_shared<BuildingInfo>();
    building = mCurrentBuilding;
    co_await Quorvane::Engine::NextFrame{};
    // Cleared on each load, so the map holds at most the one current building.
    UtilityCollection::Initialize(mMapBuildingUIDToInfo)->clear();
    const std::optional<std::string>& uid = building->UID();
    if (!uid || uid->empty())
    {
        Log::Warning("[MainModel.ProcessBuilding] Current building UID is empty or null");
        co_return true;
    }
    (*mMapBuildingUIDToInfo)[*uid] = building;
    co_return true;
}

// The map is emptied before the text is decoded, so after a false result it is empty until the
// caller rolls back. Records that are null or have no UID are skipped with a warning and do not
// fail the load.
Task<bool> MainModel::ProcessPanorama(std::string text)
{
    UtilityCollection::Initialize(mMapPanoramaUIDToInfo)->clear();
    std::vector<PanoramaPtr> records;
    try
    {
        records = PanoramaInfo::DecodeList(text);
    }
    catch (const JsonError& e)
    {
        Log::Error(std::string("[MainModel.ProcessPanorama] Occur exception when decoding data. message = ") +
                   e.what());
        co_return false;
    }
    for (const PanoramaPtr& record : records)
    {
        if (!record)
        {
            Log::Warning("[MainModel.ProcessPanorama] Current panorama data is a null");
            continue;
        }
        // This reference stays valid across the co_await below because the records vector, which
        // lives in the coroutine, keeps the record alive.
        const std::optional<std::string>& uid = record->UID();
        if (!uid || uid->empty())
        {
            Log::Warning("[MainModel.ProcessPanorama] Current panorama UID is empty or null");
            continue;
        }
        // Thumbnails load one after the other, and a record enters the map only after its
        // thumbnail request is done.
        co_await PreloadAsset(record->Thumbnail().value_or(""));
        // For records with the UIDs A, B, A the map ends with two entries, and A holds the third
        // record.
        if (mMapPanoramaUIDToInfo->count(*uid) > 0)
        {
            Log::Warning("[MainModel.ProcessPanorama] Panorama [" + *uid +
                         "] is listed again; the later record replaces the earlier one");
        }
        (*mMapPanoramaUIDToInfo)[*uid] = record;
    }
    co_return true;
}

// Groups the markers by the panorama they stand in and keeps their order within each group: m1 in
// P1, m2 in P2 and m3 in P1 give P1 the list m1, m3 and P2 the list m2. As in ProcessPanorama, the
// map is emptied before decoding and unusable entries are skipped.
Task<bool> MainModel::ProcessMarker(std::string text)
{
    UtilityCollection::Initialize(mMapPanoramaUIDToMarkers)->clear();
    std::vector<MarkerPtr> markers;
    try
    {
        markers = StandPointData::DecodeList(text);
    }
    catch (const JsonError& e)
    {
        Log::Error(std::string("[MainModel.ProcessMarker] Occur exception when decoding data. message = ") +
                   e.what());
        co_return false;
    }
    for (const MarkerPtr& marker : markers)
    {
        if (!marker)
        {
            Log::Warning("[MainModel.ProcessMarker] Current marker data is a null");
            continue;
        }
        const std::optional<std::string>& panoId = marker->CurrentPanoID();
        if (!panoId || panoId->empty())
        {
            Log::Warning("[MainModel.ProcessMarker] Current marker UID is empty or null");
            continue;
        }
        co_await PreloadAsset(marker->Photo().value_or(""));
        // Looked up after the co_await, so no reference into the map is held while the coroutine
        // is suspended. A panorama seen for the first time gets a null entry here, which is filled
        // just below.
        MarkerListPtr& list = (*mMapPanoramaUIDToMarkers)[*panoId];
        if (!list)
        {
            list = std::make_shared<MarkerList>();
        }
        list->push_back(marker);
    }
    co_return true;
}

// Waits until the image request is done and keeps it in mImagesToCache for
// SendCommandToExecutePreview. An empty address or a null request returns at once, so a marker
// without a photo costs no wait. The result of the request is not examined here.
Task<> MainModel::PreloadAsset(std::string url)
{
    if (url.empty())
    {
        co_return;
    }
    std::shared_ptr<Quorvane::Module::ImageRequest> request = mServices->LoadImage(url);
    if (!request)
    {
        co_return;
    }
    // Built outside the co_await: g++ 12 destroys a lambda inside one twice, releasing the
    // request it owns twice.
    Quorvane::Engine::WaitUntil done([request] { return request->IsDone(); });
    co_await done;
    mImagesToCache.push_back(std::move(request));
}

// Takes path and images by value, since it outlives the call that starts it.
Task<> MainModel::CacheImagesOnceShown(std::string path,
                                       std::vector<std::shared_ptr<Quorvane::Module::ImageRequest>> images)
{
    // An upper limit on the wait: if the picture is never reported as shown, caching starts anyway
    // once this time has passed.
    const double until = Quorvane::Engine::Time::Now() + kImageCacheWaitSeconds;
    Quorvane::Engine::WaitUntil shown([this, path, until] {
        return mServices->IsPictureShown(path) || Quorvane::Engine::Time::Now() >= until;
    });
    co_await shown;
    for (const std::shared_ptr<Quorvane::Module::ImageRequest>& image : images)
    {
        // The frame that shows the picture draws it first.
        co_await Quorvane::Engine::NextFrame{};
        // One image for each frame, so ten images are spread over at least ten frames instead of
        // delaying a single one.
        image->CacheAsset();
    }
}

// Also drops the images still waiting in mImagesToCache. A caller that wants to keep them has to
// move them out first.
void MainModel::StopCachingImages()
{
    mCachingTask.Stop();
    mCachingTask = {};
    mImagesToCache.clear();
}

// Shows a single photo from the data folder. Append also decodes the building the photo belongs
// to, while create leaves the current building alone. Neither flow touches the panorama or marker
// maps.
Task<> MainModel::HandleFlowCreateOrAppend(EntryPoint entry, RequestMap map)
{
    if (!HasKeys(map, entry))
    {
        SendFallback();
        co_return;
    }
    std::string path = ReadText(map, mKeyPath);
    // Joined without a separator, so the path has to bring its own: with the folder "/data",
    // "/x.jpg" gives "/data/x.jpg", but "x.jpg" gives "/datax.jpg", which IsInsideDataFolder
    // refuses if it exists.
    std::string fullPath = Quorvane::Engine::Application::GetPersistentDataPath() + path;
    // The photo must lie inside the data folder: "path" is outside input. A missing photo is
    // told as missing wherever the path points (nothing is read); one that exists is refused
    // when it lies outside. A NUL would make the file system look at a shorter path.
    const bool hasNul = path.find('\0') != std::string::npos;
    // With an error code, exists() reports a failure as false instead of throwing, so a path that
    // cannot be examined is treated as missing.
    std::error_code error;
    if (!hasNul && !std::filesystem::exists(fullPath, error))
    {
        Log::Error("[MainModel.OnReceivePreprocessDataCommand] File [" + fullPath + "] not exist.");
        SendFallback();
        co_return;
    }
    std::filesystem::path relative(path);
    // Compares whole path parts: "/a/../b.jpg" is refused even though it would fold to a place
    // inside the folder, while "/a..b.jpg" passes because no part equals "..".
    bool escapes = hasNul || std::any_of(relative.begin(), relative.end(),
                                         [](const auto& part) { return part == ".."; });
    if (escapes || !IsInsideDataFolder(fullPath))
    {
        Log::Error("[MainModel.OnReceivePreprocessDataCommand] Path [" + path + "] leaves the data folder.");
        SendFallback();
        co_return;
    }
    if (entry == EntryPoint::Append)
    {
        bool decoded = co_await ProcessBuilding(ReadText(map, mKeyBuilding));
        if (!decoded)
        {
            // The request ends here, so the snapshot is restored before the fallback is sent.
            RollBack();
            SendFallback();
            co_return;
        }
    }
    ProcessProfileInfo(map);
    // at() throws on a missing key. It relies on the HasKeys check above, as this key is on the
    // required list of both flows.
    const Json& isTopLogo = map.at(mKeyIsTopLogo);
    if (!isTopLogo.is_boolean())
    {
        Log::Warning(
            "[MainModel.HandleFlowCreateOrAppend] \"isTopLogo\" is not a JSON boolean; "
            "the top logo stays hidden.");
    }
    // Only a JSON true shows the logo. The text "true" or the number 1 triggers the warning and
    // counts as false.
    ProcessUISetting(entry, isTopLogo.is_boolean() && isTopLogo.get<bool>(), false);
    // Create is passed for append as well, because it makes the next step use fullPath instead of
    // looking up a panorama. The real entry is kept in mUISetting, where IsShowBuildingLogo reads
    // it.
    SendCommandToExecutePreview(EntryPoint::Create, "", fullPath);
}

void MainModel::ProcessUISetting(EntryPoint entry, bool isShowTopLogoOffline, bool isShowEditorButton)
{
    mUISetting = UISetting{entry, isShowTopLogoOffline, isShowEditorButton};
}

// Returns whether the profile was replaced. A missing key is handed to Decode as an empty
// optional.
bool MainModel::ProcessProfileInfo(const RequestMap& map)
{
    auto found = map.find(mKeyProfile);
    std::optional<std::string> text = found != map.end() ? ValueText(found->second) : std::nullopt;
    try
    {
        UserProfile profile = UserProfile::Decode(text);
        profile.Initialize();
        // Assigned only after decoding and Initialize have both succeeded, so a JsonError leaves
        // the old profile whole.
        mProfile = std::move(profile);
        return true;
    }
    catch (const JsonError& e)
    {
        Log::Error(
            std::string("[MainModel.ProcessProfileInfo] Occur exception when decoding profile; the profile "
                        "stays as it was. message = ") +
            e.what());
        return false;
    }
}

// Both callers make this their last step. From here on RollBack has nothing to restore, so nothing
// that can fail the request may follow.
void MainModel::SendCommandToExecutePreview(EntryPoint entry, const std::string& nowPanoUID,
                                            const std::string& imagePath)
{
    // The request has run to its end: what it changed stays.
    mSnapshot.reset();
    mLoadingTasks.clear();
    std::string path = imagePath;
    MarkerList markers;
    if (entry == EntryPoint::Preview)
    {
        path = GetPanoramaPath(nowPanoUID);
        // Copies the list, so the event has its own list while the markers in it are shared with
        // the map. GetMarkers gives an empty list for an unknown panorama, never null, which makes
        // the dereference valid.
        markers = *GetMarkers(nowPanoUID);
    }
    EventManager* bus = EventManager::Instance();
    // Queued ahead of the photo event. For a single photo the UID is empty.
    bus->QueueEvent(std::make_shared<NotifyMainControllerUpdatePanoramaUIDCommand>(nowPanoUID));
    bus->QueueEvent(std::make_shared<NotifyModulePhotoPickCommand>(path, std::move(markers)));
    // Moved out first, because StopCachingImages clears the member and would discard them.
    std::vector<std::shared_ptr<Quorvane::Module::ImageRequest>> images = std::move(mImagesToCache);
    StopCachingImages();
    if (entry == EntryPoint::Preview && !images.empty())
    {
        mCachingTask = StartTask(CacheImagesOnceShown(path, std::move(images)));
    }
}

// ---- Profile entries ----

void MainModel::OnReceiveRefreshProfileCommand(const NotifyModuleRefreshProfileCommand& command)
{
    // Text that does not parse becomes a null JSON value here, for which FindTokens returns no
    // tokens. ProcessRawJSON then parses the text again and reports the error.
    Log::Info("[MainModel.OnReceiveRefreshProfileCommand] " +
              MaskSecrets(command.NewProfileJSON(),
                          FindTokens(JsonRead::TryParse(command.NewProfileJSON()).value_or(Json()))));
    std::shared_ptr<RequestMap> map = ProcessRawJSON(command.NewProfileJSON());
    // Only the profile key is needed; other keys in the text are ignored.
    if (!map || !map->contains(mKeyProfile))
    {
        return;
    }
    if (ProcessProfileInfo(*map) && mSnapshot)
    {
        // A refresh is not part of the request in flight: undoing that request keeps it.
        mSnapshot->profile = mProfile;
    }
}

// Scanned data is queued as a profile refresh, so it goes through the same decoding and the same
// snapshot rule as one.
void MainModel::OnReceiveScanModeCommand(const NotifyModuleScanCommand& command)
{
    EventManager::Instance()->QueueEvent(
        std::make_shared<NotifyModuleRefreshProfileCommand>(command.DataJSON()));
}

// ---- Queries ----

std::string MainModel::CurrentBuildingUID() const
{
    return mCurrentBuilding ? mCurrentBuilding->UID().value_or("") : "";
}

// Returns a copy, so a caller can change the building without affecting the model. The result is
// never null.
MainModel::BuildingPtr MainModel::GetCurrentBuilding() const
{
    return mCurrentBuilding ? std::make_shared<BuildingInfo>(*mCurrentBuilding)
                            : std::make_shared<BuildingInfo>();
}

MainModel::BuildingPtr MainModel::GetBuildingInfo(const std::string& uid) const
{
    return UtilityCollection::GetMapValue(mMapBuildingUIDToInfo.get(), uid);
}

// The callback runs before this method returns, and also when the lookup finds no building.
void MainModel::GetBuildingInfo(const std::string& uid,
                                const std::function<void(BuildingPtr)>& callback) const
{
    BuildingPtr building = GetBuildingInfo(uid);
    if (callback)
    {
        callback(building);
    }
}

// The UID passed in is only handed back with the result; the cover is chosen among the panoramas
// loaded at the moment.
void MainModel::GetBuildingCoverUrl(
    const std::string& uidBuilding,
    const std::function<void(std::pair<std::string, std::string>)>& callback) const
{
    if (!callback)
    {
        return;
    }
    // No panorama loaded: the cover is the empty text, which the callers show as no picture.
    PanoramaPtr cover;
    for (const PanoramaPtr& panorama : GetPanoramaInfos())
    {
        // Picks the lowest index: for 3, 1, 2 it is the panorama with index 1. On a tie the one
        // met first stays. Entries need no null check because ProcessPanorama stores none that are
        // null.
        if (!cover || panorama->Index() < cover->Index())
        {
            cover = panorama;
        }
    }
    callback({uidBuilding, cover ? cover->Thumbnail().value_or("") : ""});
}

std::vector<MainModel::PanoramaPtr> MainModel::GetPanoramaInfos() const
{
    std::vector<PanoramaPtr> panoramas;
    if (mMapPanoramaUIDToInfo)
    {
        for (const auto& [uid, panorama] : *mMapPanoramaUIDToInfo)
        {
            panoramas.push_back(panorama);
        }
    }
    return panoramas;
}

MainModel::PanoramaPtr MainModel::GetPanoramaInfo(const std::string& uid) const
{
    return UtilityCollection::GetMapValue(mMapPanoramaUIDToInfo.get(), uid);
}

void MainModel::GetPanoramaInfo(const std::string& uid,
                                const std::function<void(PanoramaPtr)>& callback) const
{
    PanoramaPtr panorama = GetPanoramaInfo(uid);
    if (callback)
    {
        callback(panorama);
    }
}

// Gives an empty text unless a building is current and the panorama is loaded. For the building
// "b1" and the panorama "p1" the result is the root path followed by "b1/HighQuality/p1.jpg".
// Whether the file exists is not checked.
std::string MainModel::GetPanoramaPath(const std::string& uid) const
{
    std::string building = CurrentBuildingUID();
    if (building.empty() || !mMapPanoramaUIDToInfo || mMapPanoramaUIDToInfo->count(uid) == 0)
    {
        return "";
    }
    // The UIDs come from the host's data and become folder and file names.
    if (!IsPlainName(building) || !IsPlainName(uid))
    {
        Log::Error("[MainModel.GetPanoramaPath] Building [" + building + "] or panorama [" + uid +
                   "] is not a plain file name");
        return "";
    }
    return GetPanoramaRootPath() + building + "/HighQuality/" + uid + ".jpg";
}

std::string MainModel::GetPanoramaUID(const std::string& rawPanoPath)
{
    // The extension runs from the name's last point, so ".jpg" is all extension.
    std::string name = std::filesystem::path(rawPanoPath).filename().string();
    std::size_t point = name.rfind('.');
    // "/x/p1.v2.jpg" gives "p1.v2", a name without a point comes back whole, and ".jpg" gives an
    // empty text.
    return point == std::string::npos ? name : name.substr(0, point);
}

// An unknown UID and a missing map both give the default vector, so the result does not tell
// whether the panorama is loaded.
Vector3 MainModel::GetPanoramaRotation(const std::string& uid) const
{
    if (!mMapPanoramaUIDToInfo)
    {
        return Vector3();
    }
    auto found = mMapPanoramaUIDToInfo->find(uid);
    return found != mMapPanoramaUIDToInfo->end() ? found->second->Rotation() : Vector3();
}

// For a panorama with markers this is the model's own list, and changes to it reach the model.
// Otherwise it is a new empty list that is not stored in the map, so what is added to it stays
// with the caller. Use GetMarkersDeepClone for markers to be edited apart from the model.
MainModel::MarkerListPtr MainModel::GetMarkers(const std::string& uid) const
{
    if (mMapPanoramaUIDToMarkers)
    {
        auto found = mMapPanoramaUIDToMarkers->find(uid);
        if (found != mMapPanoramaUIDToMarkers->end() && found->second)
        {
            return found->second;
        }
    }
    return std::make_shared<MarkerList>();
}

MainModel::MarkerListPtr MainModel::GetMarkersDeepClone(const std::string& uid) const
{
    return std::make_shared<MarkerList>(UtilityCollection::DeepClone(*GetMarkers(uid)));
}

std::string MainModel::GetUserUID() const { return mProfile.UID().value_or(""); }

// The flag of a loaded panorama takes precedence. The setting from the request counts only when
// the UID is unknown, as with a single photo sent with an empty UID.
bool MainModel::IsShowTopLogo(const std::string& uid) const
{
    if (mMapPanoramaUIDToInfo)
    {
        auto found = mMapPanoramaUIDToInfo->find(uid);
        if (found != mMapPanoramaUIDToInfo->end())
        {
            return found->second->IsTopLogo();
        }
    }
    return mUISetting.IsShowTopLogoWhenOffline;
}

bool MainModel::IsShowBuildingLogo() const
{
    return mUISetting.Entry == EntryPoint::Preview || mUISetting.Entry == EntryPoint::Append;
}

// ---- Updates ----

void MainModel::UpdatePanoramaDefaultRotation(const std::string& uid, Vector3 angle)
{
    PanoramaPtr panorama;
    if (mMapPanoramaUIDToInfo)
    {
        auto found = mMapPanoramaUIDToInfo->find(uid);
        panorama = found != mMapPanoramaUIDToInfo->end() ? found->second : nullptr;
    }
    if (!panorama)
    {
        Log::Error("[MainModel.UpdatePanoramaDefaultRotation] Can't find panorama [" + uid + "]");
        return;
    }
    // Changes the record in place, so whoever holds the same pointer sees the new rotation.
    panorama->UpdateDefaultRotation(angle);
}

// Applies an editor's result to one panorama: saved markers are added or updated first, then the
// deleted ones are removed, so a marker in both lists ends up deleted. With markers 1 and 2
// present, saving 2 and 3 and deleting 1 leaves 2 and 3 and logs one addition and one update. A
// null list stands for no changes.
void MainModel::UpdateMarkers(const std::string& uid, const MarkerList* dataNeedCreateOrUpdate,
                              const MarkerList* dataNeedDelete)
{
    if (!mMapPanoramaUIDToMarkers)
    {
        Log::Error("[MainModel.UpdateMarkers] Target map doesn't exist.");
        return;
    }
    // Creates the entry if the panorama had none, even when no marker is added afterwards.
    MarkerListPtr& list = (*mMapPanoramaUIDToMarkers)[uid];
    if (!list)
    {
        list = std::make_shared<MarkerList>();
    }
    // Null markers match nothing, so a null in the list of deletions removes nothing.
    auto sameId = [](const MarkerPtr& marker, const MarkerPtr& other) {
        return marker && other && marker->ObjectID() == other->ObjectID();
    };
    // Turns a missing text into the empty alternative of the attribute, which keeps it distinct
    // from a text that is present but empty.
    auto text = [](const std::optional<std::string>& value) -> StandPointData::EditorAttribute {
        if (value)
        {
            return *value;
        }
        return std::monostate{};
    };
    int additions = 0;
    int updates = 0;
    for (const MarkerPtr& saved : UtilityCollection::OrEmptyIfNull(dataNeedCreateOrUpdate))
    {
        if (!saved)
        {
            continue;
        }
        auto found =
            std::find_if(list->begin(), list->end(), [&](const MarkerPtr& m) { return sameId(m, saved); });
        if (found == list->end())
        {
            // The passed marker itself is stored, not a clone, so the caller and the model share
            // it from now on.
            list->push_back(saved);
            ++additions;
            continue;
        }
        // An existing marker keeps its object and its place in the list; only the attributes below
        // are carried over. Other holders of the pointer therefore see the update.
        StandPointData& target = **found;
        target.UpdateEditorAttribute(static_cast<int>(MarkerEditor::DataAction::UpdateIcon),
                                     text(saved->IconType()));
        target.UpdateEditorAttribute(static_cast<int>(MarkerEditor::DataAction::UpdateCurrPanoUID),
                                     text(saved->CurrentPanoID()));
        target.UpdateEditorAttribute(static_cast<int>(MarkerEditor::DataAction::UpdateNextPanoUID),
                                     text(saved->NextPanoID()));
        target.UpdateEditorAttribute(static_cast<int>(MarkerEditor::DataAction::UpdateNextPanoRotation),
                                     saved->NextPanoRotation());
        target.UpdateEditorAttribute(static_cast<int>(MarkerEditor::DataAction::UpdatePosition),
                                     saved->Position());
        ++updates;
    }
    for (const MarkerPtr& deleted : UtilityCollection::OrEmptyIfNull(dataNeedDelete))
    {
        auto found =
            std::find_if(list->begin(), list->end(), [&](const MarkerPtr& m) { return sameId(m, deleted); });
        if (found != list->end())
        {
            list->erase(found);
        }
    }
    Log::Info("[MainModel.UpdateMarkers] Add marker count = " + std::to_string(additions) +
              ", update count = " + std::to_string(updates));
}

// ---- Device folders ----

const char* MainModel::GetFolderListName(bool isEditor, bool isWindows)
{
    // Both conditions must hold for the name without the leading point: the editor on another
    // system, or Windows outside the editor, gets ".FolderList/". The closing slash is part of the
    // name, and GetPanoramaPath relies on it when it appends the building.
    return isEditor && isWindows ? "FolderList/" : ".FolderList/";
}

std::string MainModel::GetPanoramaRootPath()
{
    return Quorvane::Engine::Application::GetPersistentDataPath() + "/Quorvane/" +
           GetFolderListName(UtilityCommon::IsEditorMode(), kIsWindows);
}

// ---- Helpers ----

const std::vector<std::string>& MainModel::RequiredKeys(EntryPoint entry)
{
    // The lists are built on the first call and kept for the life of the program, so the returned
    // reference stays valid.
    static const std::vector<std::string> init = {mKeyFlow};
    static const std::vector<std::string> preview = {mKeyCurrentPanoUID, mKeyBuilding, mKeyPanorama,
                                                     mKeyMarker,         mKeyProfile,  mKeyServerInfo};
    static const std::vector<std::string> append = {mKeyIsTopLogo, mKeyPath, mKeyProfile, mKeyBuilding};
    static const std::vector<std::string> create = {mKeyIsTopLogo, mKeyPath, mKeyProfile};
    switch (entry)
    {
        case EntryPoint::Preview:
            return preview;
        case EntryPoint::Append:
            return append;
        case EntryPoint::Create:
            return create;
        case EntryPoint::Init:
            // Leaves the switch for the return below, which also serves a value outside the listed
            // entries.
            break;
    }
    return init;
}

bool MainModel::HasKeys(const RequestMap& map, EntryPoint entry)
{
    return UtilityCollection::IsContainsKey(&map, &RequiredKeys(entry));
}

// A missing key and a value without text both give an empty text, so callers that must tell them
// apart have to check with HasKeys first.
std::string MainModel::ReadText(const RequestMap& map, const std::string& key)
{
    auto found = map.find(key);
    return found != map.end() ? ValueText(found->second).value_or("") : "";
}

// Finds the token inside the server info, which may be a nested object or a string that itself
// contains JSON. Returns nothing when a level on the way is absent or has another shape, so it can
// be called with any document, null included.
std::optional<Json> MainModel::FindTokenValue(const Json& document)
{
    if (!document.is_object() || !document.contains(mKeyServerInfo))
    {
        return std::nullopt;
    }
    const Json& info = document[mKeyServerInfo];
    std::optional<Json> server = info.is_string() ? JsonRead::TryParse(info.get<std::string>()) : info;
    if (!server || !server->is_object() || !server->contains(mKeyServerToken))
    {
        return std::nullopt;
    }
    // Returned as a copy, since the parsed server info is local and ends with this call.
    return (*server)[mKeyServerToken];
}

std::vector<std::string> MainModel::FindTokens(const Json& document)
{
    std::optional<Json> value = FindTokenValue(document);
    std::optional<std::string> token = value ? JsonRead::AsText(*value) : std::nullopt;
    if (!token)
    {
        return {};
    }
    // As it stands in the text: itself, and written as a JSON string (escaped).
    std::string written = Json(*token).dump(-1, ' ', false, Json::error_handler_t::replace);
    // Cuts off the enclosing quotes: the three characters a"b are written as six, "a\"b", and
    // substr(1, 4) leaves a\"b. Even an empty token is written as two quotes, so the subtraction
    // cannot go below zero.
    return {*token, written.substr(1, written.size() - 2)};
}

// Masks in two ways: by the member's name, which also works on text that did not parse, and by the
// known values, which covers the token where it stands without that name.
std::string MainModel::MaskSecrets(const std::string& text, const std::vector<std::string>& tokens)
{
    return TokenMask::MaskValues(TokenMask::MaskMember(text, mKeyServerToken), tokens);
}

bool MainModel::IsInsideDataFolder(const std::string& fullPath)
{
    // Resolved as the file system will open it: symbolic links followed, "." and ".." folded, so
    // that neither a name glued to the folder's ("-private/x.jpg") nor a link inside it leads out.
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(Quorvane::Engine::Application::GetPersistentDataPath(), error);
    // A folder that cannot be resolved counts as "not inside", and so does an unresolved file
    // below.
    if (error || folder.empty())
    {
        return false;
    }
    const std::filesystem::path file = std::filesystem::weakly_canonical(fullPath, error);
    if (error)
    {
        return false;
    }
    const std::filesystem::path relative = file.lexically_relative(folder);
    // With the folder "/data", "/data/a/x.jpg" becomes "a/x.jpg" and passes, while
    // "/data-private/x.jpg" becomes "../data-private/x.jpg" and is refused. The folder itself
    // gives "." and is refused too. The test for an empty path must come first, because begin() of
    // an empty path may not be dereferenced.
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

bool MainModel::IsPlainName(const std::string& name)
{
    // The length 3 is needed: without it the string would end at the NUL, and that character would
    // be missing from the forbidden set.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// ---- Loading bookkeeping ----

void MainModel::BeginRequest()
{
    // The last request's images left undecoded are decoded by whoever takes them.
    StopCachingImages();
    // Built completely before it is stored in mSnapshot, as a set mSnapshot tells the other
    // methods that a request is in flight.
    auto state = std::make_unique<State>();
    state->buildings = CopyOf(mMapBuildingUIDToInfo);
    state->panoramas = CopyOf(mMapPanoramaUIDToInfo);
    state->markers = CopyOf(mMapPanoramaUIDToMarkers);
    state->currentBuilding = mCurrentBuilding;
    state->uiSetting = mUISetting;
    state->profile = mProfile;
    mSnapshot = std::move(state);
}

// Loading tasks have to be started through here, because SupersedeLoading and StopLoading can only
// stop those whose handle is in mLoadingTasks.
void MainModel::StartLoadingTask(Task<> task) { mLoadingTasks.push_back(StartTask(std::move(task))); }

void MainModel::SupersedeLoading()
{
    if (!mSnapshot)
    {
        return;
    }
    Log::Warning(
        "[MainModel.OnReceivePreprocessDataCommand] A new request arrived while the previous one was "
        "loading; the previous one is abandoned.");
    for (Quorvane::Engine::TaskHandle& task : mLoadingTasks)
    {
        // The tasks are stopped before the rollback, since one that resumed later would write into
        // the restored state.
        task.Stop();
    }
    mLoadingTasks.clear();
    RollBack();
}

// Returns true only if there was a request to abandon, so the caller can tell whether the step
// back was used up here.
bool MainModel::StopLoading()
{
    if (!mSnapshot)
    {
        return false;
    }
    Log::Warning("[MainModel.StopLoading] The request being loaded is abandoned: the user went back.");
    // Images collected for the abandoned request are dropped. mCachingTask needs no stop, because
    // BeginRequest has already ended it.
    mImagesToCache.clear();
    for (Quorvane::Engine::TaskHandle& task : mLoadingTasks)
    {
        task.Stop();
    }
    mLoadingTasks.clear();
    RollBack();
    return true;
}

// Makes the snapshot's maps the live ones and then drops the snapshot, which marks the request as
// over. Without a snapshot it does nothing, so a second call changes nothing.
void MainModel::RollBack()
{
    if (!mSnapshot)
    {
        return;
    }
    mMapBuildingUIDToInfo = mSnapshot->buildings;
    mMapPanoramaUIDToInfo = mSnapshot->panoramas;
    mMapPanoramaUIDToMarkers = mSnapshot->markers;
    mCurrentBuilding = mSnapshot->currentBuilding;
    mUISetting = mSnapshot->uiSetting;
    mProfile = mSnapshot->profile;
    mSnapshot.reset();
}
