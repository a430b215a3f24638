#pragma once
// The module's only client of the listing server: stores the markers the editor created, changed
// or deleted, and a panorama's default viewing angle. The server address and the credentials
// come from the host's "serverInfo". Every request carries the three identity headers; the
// access token never reaches a log line.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/net/WebRequest.h"
#include "engine/runtime/Task.h"
#include "module/core/LoggedSecrets.h"
#include "module/core/Singleton.h"
#include "module/standpoint/StandPointData.h"

class APIManager : public Singleton<APIManager>
{
public:
    enum class APICustomCode : std::int32_t
    {
        CreateMarker = 0,
        CreateMarkerReversed = 1,
        UpdateMarker = 2,
        DeleteMarker = 3,
        UpdatePanoramaRotation = 4,
    };

    // Panorama UID to the JSON text of the return markers to create there, in map order.
    using ReversedCreateMap = nlohmann::ordered_map<std::string, std::string>;
    using MarkerMap = Quorvane::Module::StandPoint::StandPointData::MarkerMap;
    // (every request succeeded, the response texts of all create requests in arrival order)
    using UpdateCallback = std::function<void(bool, std::vector<std::string>)>;
    using ActionCallback = std::function<void(Quorvane::Engine::WebRequest&)>;
    using FinishCallback = std::function<void(APICustomCode, bool, std::string)>;

    // Takes the "serverInfo" text.
    void Initialize(const std::string& data);

    // Starts UpdateMarkersAsync and returns at once. newDataCreate holds "count" (a number or its
    // text), "panoramaId" and "markers" (JSON text). The batches are taken out of newDataUpdate
    // before this returns, so the caller's map ends empty.
    void UpdateMarkers(Quorvane::Engine::Json newDataCreate, ReversedCreateMap newDataCreateReversed,
                       MarkerMap& newDataUpdate, std::vector<std::string> newDataDelete,
                       UpdateCallback callback);
    // newDataUpdate is only touched before the task's first wait (see UpdateMarkers).
    Quorvane::Engine::Task<> UpdateMarkersAsync(Quorvane::Engine::Json newDataCreate,
                                                ReversedCreateMap newDataCreateReversed,
                                                MarkerMap* newDataUpdate,
                                                std::vector<std::string> newDataDelete,
                                                UpdateCallback callback);

    void UpdatePanoramaDefaultRotation(const std::string& uidPano, const std::string& dataJSON,
                                       std::function<void(bool)> callbackFinish);

    void SendRequestTemplate(const std::string& apiUrl, APICustomCode code,
                             Quorvane::Engine::HttpMethod method, const ActionCallback& actionCallback,
                             FinishCallback finishCallback);
    void InitializeRequestDefaults(Quorvane::Engine::WebRequest& request) const;

    const std::string& GetUserUID() const { return mUserUID; }
    const std::string& GetTokenType() const { return mTokenType; }
    const std::string& GetServerUrl() const { return mServerUrl; }
    bool HasToken() const { return !mToken.empty(); }

    static constexpr const char* mKeyUserUID = "Quorvane-User-Id";
    static constexpr const char* mKeyToken = "Quorvane-Token";
    // Seconds without progress after which a REST transfer is cut off (past the save's wait).
    static constexpr double mStallSeconds = 20.0;
    static constexpr const char* mKeyTokenType = "Quorvane-Token-Type";
    static constexpr const char* mKeyServerUrl = "url";
    static constexpr std::size_t mBatchLimit = 10;

private:
    // Every line this class logs goes through here, with the token masked.
    std::string Mask(std::string text) const;
    std::string MarkersUrl() const { return mServerUrl + "/api/v2/markers"; }

    std::string mUserUID;
    std::string mToken;
    // Every token this manager was given stays out of the log.
    Quorvane::Module::LoggedSecrets mSecrets;
    std::string mTokenType;
    std::string mServerUrl;
};
