// The listing server's store: seeding from a preview request, and that what it committed is
// still there when the file is opened again.

#include "host/listing-server/ListingStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"

namespace {

using Json = nlohmann::ordered_json;
using Quorvane::Host::Listing::ListingStore;
using Quorvane::Tests::TempFolder;

// The file is parsed anew on each call, so a test may edit its copy without touching another's. If
// the file cannot be opened, parse finds no input and throws, which fails the test at once.
Json SampleRequest()
{
    std::ifstream file(std::string(QUORVANE_SAMPLES_DIR) + "/tour/preview-request.json");
    return Json::parse(file);
}

// The ids keep the order of the list, so comparing the result checks the order the store returns
// as well as which markers are there.
std::vector<std::string> Ids(const Json& markers)
{
    std::vector<std::string> ids;
    for (const Json& marker : markers)
    {
        ids.push_back(marker["objectId"]);
    }
    return ids;
}

TEST(ListingStoreTest, TheSampleRequestSeedsItsPanoramasAndMarkers)
{
    // The folder is declared before the store, so the store is destroyed first and does not
    // outlive the folder that holds its database.
    TempFolder folder;
    ListingStore store((folder.Path() / "db").string());
    store.Seed(SampleRequest());
    EXPECT_EQ(Ids(store.ListMarkers("TourLiving")),
              (std::vector<std::string>{"TourMk1", "TourMk2", "TourMk5"}));
    EXPECT_EQ(Ids(store.ListMarkers("TourCourt")), (std::vector<std::string>{"TourMk3"}));
    EXPECT_EQ(Ids(store.ListMarkers("TourGarden")), (std::vector<std::string>{"TourMk4"}));
    // The texts are compared, not the values: ordered_json keeps keys in insertion order, so this
    // pins the key order too, and an angle kept as an integer would print as -45 and fail.
    EXPECT_EQ(store.GetPanorama("TourGarden").dump(),
              R"({"objectId":"TourGarden","panoramaRotation":{"x":0.0,"y":-45.0,"z":0.0}})");
    const Json first = store.ListMarkers("TourLiving")[0];
    EXPECT_EQ(first["nextPanoramaId"], "TourCourt");
    EXPECT_EQ(first["position"].dump(), R"({"x":-194.6,"y":-29.1,"z":70.8})");
    EXPECT_EQ(first["iconType"], "frontArrow");
}

TEST(ListingStoreTest, CommittedChangesSurviveAReopenAndASecondSeed)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "db").string();
    std::string created;
    {
        // The inner scope destroys this store before the path is opened again, so what the second
        // store reads has to come from the database and not from memory.
        ListingStore store(path);
        store.Seed(SampleRequest());
        // The request gives no id, so the one in the returned marker is kept to find it again
        // after the reopen.
        created = store.CreateMarkers("TourCourt", Json::parse(R"([{"type":"memo"}])"))[0]["objectId"];
        Json changed = store.ListMarkers("TourLiving")[0];
        changed["iconType"] = "rightArrow";
        store.UpdateMarkers(Json{{"TourMk1", changed}});
        store.DeleteMarker("TourMk2");
        store.SetPanoramaRotation("TourLiving", Json{{"x", 0.0}, {"y", 10.0}, {"z", 0.0}});
    }
    ListingStore store(path);
    // Seeding again (a restart with the same seed) keeps the edits, brings no deleted marker back
    // and adds nothing twice; a panorama new to the database comes in with its markers.
    Json request = SampleRequest();
    request["panoramasData"].push_back({{"objectId", "TourAttic"}});
    request["markersData"].push_back({{"objectId", "AtticMk"}, {"currentPanoramaId", "TourAttic"}});
    store.Seed(request);
    EXPECT_EQ(Ids(store.ListMarkers("TourAttic")), (std::vector<std::string>{"AtticMk"}));
    // The second request still lists TourMk2, so its absence shows that the deletion outlived the
    // seed.
    EXPECT_EQ(Ids(store.ListMarkers("TourLiving")), (std::vector<std::string>{"TourMk1", "TourMk5"}));
    EXPECT_EQ(store.ListMarkers("TourLiving")[0]["iconType"], "rightArrow");
    EXPECT_EQ(Ids(store.ListMarkers("TourCourt")), (std::vector<std::string>{"TourMk3", created}));
    EXPECT_EQ(store.GetPanorama("TourLiving")["panoramaRotation"]["y"], 10.0);
}

// In the cases that list a panorama before the fault, P1 is itself well formed. GetPanorama
// refusing it afterwards shows that a fault further on, even in the markers, keeps the good part
// out too.
TEST(ListingStoreTest, AFaultySeedStoresNothing)
{
    struct Case
    {
        const char* what;
        const char* request;
    };
    const Case cases[] = {
        {"not an object", "[]"},
        {"panoramas not a list", R"({"panoramasData": {"objectId": "P1"}})"},
        {"panorama without id", R"({"panoramasData": [{"objectId": "P1"}, {"name": "x"}]})"},
        {"marker in no panorama",
         R"({"panoramasData": [{"objectId": "P1"}], "markersData": [{"objectId": "m"}]})"},
        {"marker without id",
         R"({"panoramasData": [{"objectId": "P1"}], "markersData": [{"currentPanoramaId": "P1"}]})"},
        {"mistyped marker",
         R"({"panoramasData": [{"objectId": "P1"}], "markersData": [{"objectId": "m", "currentPanoramaId": "P1",)"
         R"( "position": [1, 2, 3]}]})"},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own database, so a P1 stored by one case could not be mistaken for
        // another's.
        TempFolder folder;
        ListingStore store((folder.Path() / "db").string());
        EXPECT_THROW(store.Seed(Json::parse(c.request)), ListingStore::Refusal) << c.what;
        EXPECT_THROW(store.GetPanorama("P1"), ListingStore::Refusal) << c.what;
    }
}

TEST(ListingStoreTest, PanoramasAndMarkersGivenAsJsonTextSeedToo)
{
    TempFolder folder;
    ListingStore store((folder.Path() / "db").string());
    Json request = SampleRequest();
    // After dump() the field holds one JSON string instead of an array. The store has to parse
    // that text and end with the same three markers in TourLiving that the plain form gives.
    request["panoramasData"] = request["panoramasData"].dump();
    request["markersData"] = request["markersData"].dump();
    store.Seed(request);
    EXPECT_EQ(store.ListMarkers("TourLiving").size(), 3u);
}

}  // namespace
