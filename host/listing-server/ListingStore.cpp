/*
 * Keeps panoramas and markers in an SQLite database, each marker as a whole JSON record beside the
 * columns used to find and order it. Requests run inside InTransaction, which holds the mutex and
 * commits everything or rolls everything back, so a Refusal thrown halfway also undoes the steps
 * before it. Helpers such as RequirePanorama, NewMarkerId and InsertMarker open no transaction of
 * their own and count on the caller's. Seeding takes the same path and leaves alone what the
 * database already holds.
 */
#include "host/listing-server/ListingStore.h"

#include <sqlite3.h>

#include <set>

#include "host/listing-server/MarkerRecord.h"
#include "host/listing-server/SqliteStatement.h"

namespace Quorvane::Host::Listing {

namespace {

using Json = ListingStore::Json;
using Kind = ListingStore::Refusal::Kind;

// Runs at every open, and IF NOT EXISTS leaves a present table as it is, so a column added here
// does not reach an existing database. The seq column gives markers their listing order;
// AUTOINCREMENT does not reuse numbers of deleted rows. The record text repeats the id and
// panorama held in columns, so a write must set both alike.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS panoramas (
  object_id TEXT PRIMARY KEY,
  building_id TEXT,
  rotation_x REAL NOT NULL DEFAULT 0,
  rotation_y REAL NOT NULL DEFAULT 0,
  rotation_z REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS markers (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  object_id TEXT NOT NULL UNIQUE,
  panorama_id TEXT NOT NULL REFERENCES panoramas(object_id),
  record TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS markers_by_panorama ON markers(panorama_id, seq);
)sql";

constexpr std::size_t kIdLength = 10;

// A member that may come as JSON or as the JSON text of it (the host sends both forms).
Json Document(const Json& request, const char* key)
{
    // A missing or null member reads as an empty list, so a seed may leave it out.
    if (!request.contains(key) || request.at(key).is_null())
    {
        return Json::array();
    }
    const Json& value = request.at(key);
    // Text is parsed once more: the string "[]" becomes an empty array. Text that is not JSON
    // throws the parser's own exception, not a Refusal.
    return value.is_string() ? Json::parse(value.get<std::string>()) : value;
}

// Gives empty text for a missing member, a member of another type or a value that is no object, so
// callers test only for empty.
std::string TextMember(const Json& value, const char* key)
{
    return value.is_object() && value.contains(key) && value.at(key).is_string()
               ? value.at(key).get<std::string>()
               : std::string();
}

// Turns the reason MarkerRecord::Normalise gives into a Refusal that also says which marker was at
// fault, for example "marker 2: ...".
Json Normalised(const Json& value, const std::string& where)
{
    std::string error;
    std::optional<Json> record = MarkerRecord::Normalise(value, error);
    if (!record)
    {
        throw ListingStore::Refusal(Kind::Invalid, where + ": " + error);
    }
    return std::move(*record);
}

}  // namespace

ListingStore::ListingStore(const std::string& path) : mRandom(std::random_device{}())
{
    if (sqlite3_open_v2(path.c_str(), &mDatabase,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK)
    {
        // The message belongs to the handle, so it is copied before the close. SQLite usually
        // hands out a handle even when opening fails, and closing a null one does nothing.
        const std::string message = mDatabase != nullptr ? sqlite3_errmsg(mDatabase) : "out of memory";
        sqlite3_close(mDatabase);
        throw std::runtime_error("cannot open the database " + path + ": " + message);
    }
    try
    {
        // A commit is on disk before its answer goes out; a crash keeps every committed request.
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=FULL");
        // SQLite keeps this setting per connection, and without it the REFERENCES clause on
        // markers may go unchecked.
        Execute("PRAGMA foreign_keys=ON");
        Execute(kSchema);
    }
    catch (...)
    {
        // A constructor that throws gets no destructor call, so the handle would leak without
        // this.
        sqlite3_close(mDatabase);
        throw;
    }
}

ListingStore::~ListingStore() { sqlite3_close(mDatabase); }

void ListingStore::Execute(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(mDatabase, sql, nullptr, nullptr, &message) != SQLITE_OK)
    {
        // SQLite allocated the message, so it is copied and freed before the throw.
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("SQLite failed: " + text);
    }
}

// The work must not call another method that uses InTransaction, since SQLite refuses a BEGIN
// inside an open transaction. IMMEDIATE takes the write lock at the start, so what the work
// checks, such as a panorama's existence, still holds when it writes, even with another process on
// the same database.
Json ListingStore::InTransaction(const std::function<Json()>& work)
{
    std::lock_guard lock(mMutex);
    Execute("BEGIN IMMEDIATE");
    try
    {
        Json result = work();
        // Inside the try, so a commit that fails is rolled back as well and no result is returned.
        Execute("COMMIT");
        return result;
    }
    catch (...)
    {
        Execute("ROLLBACK");
        throw;
    }
}

bool ListingStore::PanoramaExists(const std::string& panoramaId)
{
    SqliteStatement query(mDatabase, "SELECT 1 FROM panoramas WHERE object_id = ?1");
    return query.Bind(1, panoramaId).Step();
}

void ListingStore::RequirePanorama(const std::string& panoramaId)
{
    if (!PanoramaExists(panoramaId))
    {
        throw Refusal(Kind::NotFound, "panorama \"" + panoramaId + "\" does not exist");
    }
}

bool ListingStore::MarkerExists(const std::string& markerId)
{
    SqliteStatement query(mDatabase, "SELECT 1 FROM markers WHERE object_id = ?1");
    return query.Bind(1, markerId).Step();
}

std::string ListingStore::NewMarkerId()
{
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The bounds are inclusive and sizeof counts the closing NUL: 62 characters make 63 bytes, so
    // the last index is 63 - 2 = 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
    for (;;)
    {
        std::string id;
        for (std::size_t i = 0; i < kIdLength; ++i)
        {
            id += kAlphabet[pick(mRandom)];
        }
        // Ten characters out of 62 allow about 8.4 * 10^17 ids, so a second round is rare. The
        // caller's transaction keeps the id free until it is inserted.
        if (!MarkerExists(id))
        {
            return id;
        }
    }
}

// The record must already hold its final "objectId" and "currentPanoramaId", because it is stored
// as it stands. With keepExisting, an id already in the table, under whatever panorama, keeps its
// old row; without it, the same clash is an error.
void ListingStore::InsertMarker(const std::string& panoramaId, const Json& record, bool keepExisting)
{
    SqliteStatement insert(
        mDatabase, keepExisting ? "INSERT OR IGNORE INTO markers (object_id, panorama_id, record) "
                                  "VALUES (?1, ?2, ?3)"
                                : "INSERT INTO markers (object_id, panorama_id, record) VALUES (?1, ?2, ?3)");
    insert.Bind(1, record.at("objectId").get<std::string>()).Bind(2, panoramaId).Bind(3, record.dump()).Run();
}

Json ListingStore::CreateMarkers(const std::string& panoramaId, const Json& markers)
{
    if (!markers.is_array())
    {
        throw Refusal(Kind::Invalid, "\"markers\" must be a JSON array");
    }
    // All or nothing: if the third of three markers is invalid, the two already inserted are
    // rolled back.
    return InTransaction([&] {
        RequirePanorama(panoramaId);
        Json created = Json::array();
        for (std::size_t i = 0; i < markers.size(); ++i)
        {
            Json record = Normalised(markers[i], "marker " + std::to_string(i));
            // Replaces an id the client may have sent. Each marker is inserted before the next id
            // is drawn, so ids within one batch cannot clash either.
            record["objectId"] = NewMarkerId();
            record["currentPanoramaId"] = panoramaId;
            InsertMarker(panoramaId, record, false);
            created.push_back(std::move(record));
        }
        return created;
    });
}

Json ListingStore::UpdateMarkers(const Json& markersById)
{
    if (!markersById.is_object())
    {
        throw Refusal(Kind::Invalid, "the body must be a JSON object of marker id to marker");
    }
    return InTransaction([&] {
        Json updated = Json::object();
        for (const auto& [id, value] : markersById.items())
        {
            // The new record replaces the stored one whole; apart from the panorama below, nothing
            // of the old record is merged in.
            Json record = Normalised(value, "marker \"" + id + "\"");
            SqliteStatement find(mDatabase, "SELECT panorama_id FROM markers WHERE object_id = ?1");
            if (!find.Bind(1, id).Step())
            {
                throw Refusal(Kind::NotFound, "marker \"" + id + "\" does not exist");
            }
            // The key names the marker; a record that names none stays in its panorama.
            record["objectId"] = id;
            if (record.at("currentPanoramaId").is_null())
            {
                record["currentPanoramaId"] = find.ColumnText(0);
            }
            const std::string panoramaId = record.at("currentPanoramaId").get<std::string>();
            // An update may move a marker to another panorama, but only to one that exists. The
            // row keeps its seq, so a moved marker is listed by when it was first inserted, not
            // last.
            RequirePanorama(panoramaId);
            SqliteStatement update(mDatabase,
                                   "UPDATE markers SET panorama_id = ?2, record = ?3 WHERE object_id = ?1");
            update.Bind(1, id).Bind(2, panoramaId).Bind(3, record.dump()).Run();
            updated[id] = std::move(record);
        }
        return updated;
    });
}

Json ListingStore::DeleteMarker(const std::string& markerId)
{
    return InTransaction([&] {
        SqliteStatement remove(mDatabase, "DELETE FROM markers WHERE object_id = ?1");
        remove.Bind(1, markerId).Run();
        // Counts the rows of the latest write on this connection; the mutex keeps another request
        // from writing in between.
        if (sqlite3_changes(mDatabase) == 0)
        {
            throw Refusal(Kind::NotFound, "marker \"" + markerId + "\" does not exist");
        }
        return Json{{"objectId", markerId}};
    });
}

Json ListingStore::SetPanoramaRotation(const std::string& panoramaId, const Json& rotation)
{
    std::string error;
    // Checked before the transaction, so bad input never takes the database lock. The vector
    // returned here, not the client's text, is stored and answered.
    std::optional<Json> vector = MarkerRecord::Vector(rotation, "panoramaRotation", error);
    if (!vector)
    {
        throw Refusal(Kind::Invalid, error);
    }
    return InTransaction([&] {
        RequirePanorama(panoramaId);
        SqliteStatement update(mDatabase,
                               "UPDATE panoramas SET rotation_x = ?2, rotation_y = ?3, rotation_z = ?4 "
                               "WHERE object_id = ?1");
        update.Bind(1, panoramaId)
            .Bind(2, vector->at("x").get<double>())
            .Bind(3, vector->at("y").get<double>())
            .Bind(4, vector->at("z").get<double>())
            .Run();
        return Json{{"objectId", panoramaId}, {"panoramaRotation", *vector}};
    });
}

Json ListingStore::ListMarkers(const std::string& panoramaId)
{
    return InTransaction([&] {
        // Tells an unknown panorama, which is refused, from one without markers, which gives an
        // empty array.
        RequirePanorama(panoramaId);
        SqliteStatement query(mDatabase, "SELECT record FROM markers WHERE panorama_id = ?1 ORDER BY seq");
        query.Bind(1, panoramaId);
        Json markers = Json::array();
        while (query.Step())
        {
            markers.push_back(Json::parse(query.ColumnText(0)));
        }
        return markers;
    });
}

Json ListingStore::GetPanorama(const std::string& panoramaId)
{
    return InTransaction([&] {
        SqliteStatement query(
            mDatabase, "SELECT rotation_x, rotation_y, rotation_z FROM panoramas WHERE object_id = ?1");
        // The lookup itself serves as the existence test, so RequirePanorama is not needed.
        if (!query.Bind(1, panoramaId).Step())
        {
            throw Refusal(Kind::NotFound, "panorama \"" + panoramaId + "\" does not exist");
        }
        Json rotation = {
            {"x", query.ColumnDouble(0)}, {"y", query.ColumnDouble(1)}, {"z", query.ColumnDouble(2)}};
        return Json{{"objectId", panoramaId}, {"panoramaRotation", rotation}};
    });
}

// Returns only the ids this call inserted. If the database holds p1 and the seed brings p1 and p2,
// the result is {p2} and p1 keeps its stored rotation.
std::set<std::string> ListingStore::SeedPanoramas(const Json& panoramas)
{
    std::set<std::string> added;
    if (!panoramas.is_array())
    {
        throw Refusal(Kind::Invalid, "\"panoramasData\" must be a JSON array");
    }
    for (const Json& panorama : panoramas)
    {
        const std::string id = TextMember(panorama, "objectId");
        if (id.empty())
        {
            throw Refusal(Kind::Invalid, "a panorama has no \"objectId\"");
        }
        std::string error;
        // A missing or null rotation goes on as an empty object, so MarkerRecord::Vector decides
        // what becomes of it.
        const Json given = panorama.contains("panoramaRotation") && !panorama.at("panoramaRotation").is_null()
                               ? panorama.at("panoramaRotation")
                               : Json::object();
        std::optional<Json> rotation = MarkerRecord::Vector(given, "panoramaRotation", error);
        if (!rotation)
        {
            throw Refusal(Kind::Invalid, "panorama \"" + id + "\": " + error);
        }
        SqliteStatement insert(
            mDatabase,
            "INSERT OR IGNORE INTO panoramas (object_id, rotation_x, rotation_y, rotation_z) "
            "VALUES (?1, ?2, ?3, ?4)");
        insert.Bind(1, id)
            .Bind(2, rotation->at("x").get<double>())
            .Bind(3, rotation->at("y").get<double>())
            .Bind(4, rotation->at("z").get<double>())
            .Run();
        // Zero when OR IGNORE skipped the row, which also happens for an id repeated within the
        // seed: the first one stands.
        if (sqlite3_changes(mDatabase) > 0)
        {
            added.insert(id);
        }
    }
    return added;
}

void ListingStore::SeedMarkers(const Json& markers, const std::set<std::string>& addedPanoramas)
{
    if (!markers.is_array())
    {
        throw Refusal(Kind::Invalid, "\"markersData\" must be a JSON array");
    }
    for (const Json& value : markers)
    {
        // Markers are checked even when their panorama is an old one and they will be skipped, so
        // one invalid marker refuses the whole seed.
        Json record = Normalised(value, "marker \"" + TextMember(value, "objectId") + "\"");
        if (!record.at("objectId").is_string() || record.at("objectId").get<std::string>().empty())
        {
            throw Refusal(Kind::Invalid, "a marker has no \"objectId\"");
        }
        const std::string panoramaId = TextMember(record, "currentPanoramaId");
        RequirePanorama(panoramaId);
        // Markers of a panorama the database held before are its business: a marker deleted
        // since the first seed must not come back.
        if (addedPanoramas.count(panoramaId) != 0)
        {
            InsertMarker(panoramaId, record, true);
        }
    }
}

void ListingStore::Seed(const Json& request)
{
    if (!request.is_object())
    {
        throw Refusal(Kind::Invalid, "the seed must be a preview request (a JSON object)");
    }
    const Json building = request.contains("buildingsData") ? Document(request, "buildingsData") : Json();
    // Without a building object that has a text "objectId" this is empty, and no panorama is
    // linked.
    const std::string buildingId = TextMember(building, "objectId");
    const Json panoramas = Document(request, "panoramasData");
    const Json markers = Document(request, "markersData");
    InTransaction([&] {
        // Panoramas go first: markers refer to them, and SeedMarkers needs the set of new ones.
        const std::set<std::string> added = SeedPanoramas(panoramas);
        if (!buildingId.empty())
        {
            for (const Json& panorama : panoramas)
            {
                // Also reaches panoramas from earlier seeds that have no building yet. One that
                // has a building keeps it, even if this seed names another.
                SqliteStatement update(
                    mDatabase,
                    "UPDATE panoramas SET building_id = ?2 WHERE object_id = ?1 AND building_id IS NULL");
                update.Bind(1, TextMember(panorama, "objectId")).Bind(2, buildingId).Run();
            }
        }
        SeedMarkers(markers, added);
        // InTransaction needs a value to return; it is dropped here.
        return Json();
    });
}

}  // namespace Quorvane::Host::Listing
