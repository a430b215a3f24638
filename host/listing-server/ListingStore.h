#pragma once
// The listing server's data: panoramas with their default rotation and the markers shown in
// them, in one SQLite file. Every public call is one transaction: it is applied whole or, when
// anything in it is refused or fails, not at all. Calls from many threads are taken one at a time.

#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace Quorvane::Host::Listing {

class ListingStore
{
public:
    using Json = nlohmann::ordered_json;

    // Why a call changed nothing: a named marker or panorama is unknown, or the input is wrong.
    class Refusal : public std::runtime_error
    {
    public:
        enum class Kind
        {
            NotFound,
            Invalid,
        };
        Refusal(Kind kind, const std::string& message) : std::runtime_error(message), mKind(kind) {}
        Kind GetKind() const { return mKind; }

    private:
        Kind mKind;
    };

    // Opens (creating when absent) the database file. Throws std::runtime_error when it cannot.
    explicit ListingStore(const std::string& path);
    ~ListingStore();
    ListingStore(const ListingStore&) = delete;
    ListingStore& operator=(const ListingStore&) = delete;

    // Loads the panoramas ("panoramasData") and markers ("markersData") of a preview request.
    // Only panoramas the database does not hold yet are added, with their markers, so a restart
    // with the same seed neither undoes saved edits nor brings deleted markers back.
    void Seed(const Json& request);

    // Creates the markers in the panorama with ids made here; answers the stored records in order.
    Json CreateMarkers(const std::string& panoramaId, const Json& markers);
    // Replaces existing markers (object id -> record); answers id -> stored record.
    Json UpdateMarkers(const Json& markersById);
    Json DeleteMarker(const std::string& markerId);
    Json SetPanoramaRotation(const std::string& panoramaId, const Json& rotation);

    // The panorama's markers in stored order.
    Json ListMarkers(const std::string& panoramaId);
    // {"objectId": .., "panoramaRotation": {..}}
    Json GetPanorama(const std::string& panoramaId);

private:
    Json InTransaction(const std::function<Json()>& work);
    void Execute(const char* sql);
    bool PanoramaExists(const std::string& panoramaId);
    void RequirePanorama(const std::string& panoramaId);
    std::string NewMarkerId();
    bool MarkerExists(const std::string& markerId);
    void InsertMarker(const std::string& panoramaId, const Json& record, bool keepExisting);
    // The ids of the panoramas this seed added (those already stored are left as they are).
    std::set<std::string> SeedPanoramas(const Json& panoramas);
    void SeedMarkers(const Json& markers, const std::set<std::string>& addedPanoramas);

    sqlite3* mDatabase = nullptr;
    std::mutex mMutex;
    std::mt19937_64 mRandom;
};

}  // namespace Quorvane::Host::Listing
