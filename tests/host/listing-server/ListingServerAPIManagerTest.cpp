// The module's own REST client saving against the reference listing server: what the editor's
// save sends is what the server stores, and the answers are what the editor reads back.

#include "host/listing-server/ListingServer.h"

#include <gtest/gtest.h>

#include "engine/net/NetworkSession.h"
#include "module/services/APIManager.h"
#include "tests/host/listing-server/RunningListingServer.h"
#include "tests/support/PlayerFixture.h"

namespace {

using Quorvane::Engine::Json;
using Quorvane::Engine::NetworkSession;
using Quorvane::Engine::Vector3;
using Quorvane::Module::StandPoint::StandPointData;
using Quorvane::Tests::RunningListingServer;

// What the save callback delivered. The called flag is kept apart from success so that a refused
// save can be told from one that has not been answered yet.
struct SaveResult
{
    bool called = false;
    bool success = false;
    std::vector<std::string> responses;
};

// Each test has its own server and counts on P1 holding just the seeded marker and P2 holding none
// at the start.
class ListingServerAPIManagerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    ListingServerAPIManagerTest()
    {
        // The session is shared by the whole process, so the destructor sets the wait back to 0
        // for the tests that run after this one.
        NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(2));
        Api().Initialize(RunningListingServer::ServerInfo(mServer.BaseUrl()).dump());
    }
    ~ListingServerAPIManagerTest() override
    {
        NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(0));
    }

    static APIManager& Api() { return *APIManager::Instance(); }

    // Turns the asynchronous UpdateMarkers into a blocking call: the callback fills the local
    // result while RunUntil drives the player. A refused save still returns normally, with success
    // false.
    SaveResult Save(const Json& create, const APIManager::ReversedCreateMap& reversed,
                    StandPointData::MarkerMap updates, const std::vector<std::string>& deletes)
    {
        SaveResult result;
        Api().UpdateMarkers(create, reversed, updates, deletes,
                            [&result](bool success, std::vector<std::string> texts) {
                                result.called = true;
                                result.success = success;
                                result.responses = std::move(texts);
                            });
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(RunUntil([&] { return result.called; }, 1200));
        return result;
    }

    static StandPointData::Ptr NewMarker(const std::string& panoramaId, Vector3 position)
    {
        StandPointData::Ptr marker = StandPointData::Decode(R"({"type":"point","iconType":"frontArrow"})");
        marker->UpdateEditorAttribute(1, panoramaId);
        marker->UpdatePosition(position);
        return marker;
    }

    RunningListingServer mServer;
};

TEST_F(ListingServerAPIManagerTest, CreateUpdateDeleteAndRotationReachTheServer)
{
    // Create two markers in P1 and a return marker in P2.
    const std::vector<StandPointData::Ptr> created = {NewMarker("P1", {0, 0, -5}),
                                                      NewMarker("P1", {1, 1, 0})};
    StandPointData::Ptr back = NewMarker("P2", {5, 0, 0});
    // Attribute 2 reaches the server as nextPanoramaId, which the check on P2 below reads.
    back->UpdateEditorAttribute(2, std::string("P1"));
    // Keyed by the panorama that receives the return markers. These go out as a create of their
    // own, so this save has two answers: one with two markers and one with a single marker.
    APIManager::ReversedCreateMap reversed;
    reversed["P2"] = StandPointData::EncodeList({back});
    // The count is text here and a number in the other saves of these tests; both forms have to
    // work.
    SaveResult first =
        Save(Json{{"count", "2"}, {"panoramaId", "P1"}, {"markers", StandPointData::EncodeList(created)}},
             reversed, {}, {});
    ASSERT_TRUE(first.success);
    ASSERT_EQ(first.responses.size(), 2u);

    // The editor reads the answers back as marker lists with the server's ids.
    std::vector<StandPointData::Ptr> answered;
    for (const std::string& text : first.responses)
    {
        for (const StandPointData::Ptr& marker : StandPointData::DecodeList(text))
        {
            answered.push_back(marker);
        }
    }
    ASSERT_EQ(answered.size(), 3u);
    const Json p1 = mServer.Store().ListMarkers("P1");
    ASSERT_EQ(p1.size(), 3u);  // the seeded marker and the two new ones, in that order
    // Stored positions are scaled to length 209 whatever distance was given: (0, 0, -5) becomes z
    // = -209, and (1, 1, 0) becomes x = y = 209 / sqrt(2), about 147.79.
    EXPECT_EQ(p1[1]["position"]["z"].get<double>(), -209.0);
    EXPECT_NEAR(p1[2]["position"]["x"].get<double>(), 147.79, 0.01);
    const Json p2 = mServer.Store().ListMarkers("P2");
    ASSERT_EQ(p2.size(), 1u);
    EXPECT_EQ(p2[0]["nextPanoramaId"], "P1");

    // Update one new marker, delete the other and the seeded one, turn P2.
    const std::string moved = p1[1]["objectId"];
    const std::string dropped = p1[2]["objectId"];
    // Decoding the stored record keeps its id and the fields this test does not touch, so the
    // update replaces the marker with a complete one.
    StandPointData::Ptr change = StandPointData::Decode(p1[1].dump());
    change->UpdatePosition({1, 0, 0});
    change->UpdateEditorAttribute(3, Vector3{0, 45, 0});
    StandPointData::MarkerMap updates;
    updates[moved] = change;
    // The empty marker list means nothing is created. Responses carry the answers to creates, so
    // this save succeeds with an empty list.
    SaveResult second =
        Save(Json{{"count", 0}, {"panoramaId", "P1"}, {"markers", "[]"}}, {}, updates, {dropped, "seed1"});
    EXPECT_TRUE(second.success);
    EXPECT_TRUE(second.responses.empty());
    const Json after = mServer.Store().ListMarkers("P1");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]["objectId"], moved);
    // The new position (1, 0, 0) is scaled to length 209 as well.
    EXPECT_EQ(after[0]["position"].dump(), R"({"x":209.0,"y":0.0,"z":0.0})");
    EXPECT_EQ(after[0]["nextRotation"]["y"].get<double>(), 45.0);

    bool rotated = false;
    // The callback copies its success flag into the variable being waited for, so a refused
    // rotation shows up as RunUntil giving up.
    Api().UpdatePanoramaDefaultRotation("P2", R"({"panoramaRotation":{"x":0.0,"y":-30.5,"z":0.0}})",
                                        [&rotated](bool success) { rotated = success; });
    ASSERT_TRUE(RunUntil([&] { return rotated; }, 600));
    EXPECT_EQ(mServer.Store().GetPanorama("P2")["panoramaRotation"]["y"].get<double>(), -30.5);

    // Checked last, so that the log covers both saves and the rotation.
    for (const std::string& line : Logs().Texts())
    {
        EXPECT_EQ(line.find(RunningListingServer::kToken), std::string::npos) << line;
    }
}

TEST_F(ListingServerAPIManagerTest, ASaveTheServerPartlyRefusesReportsFailureAndKeepsWhatWasApplied)
{
    // The delete of a marker the server never had is refused; the create is applied all the same.
    SaveResult result = Save(Json{{"count", 1}, {"panoramaId", "P2"}, {"markers", R"([{"type":"memo"}])"}},
                             {}, {}, {"never-there"});
    EXPECT_FALSE(result.success);
    // The create's answer is handed over although the save as a whole failed, so the caller can
    // still learn the id of the marker that was stored.
    ASSERT_EQ(result.responses.size(), 1u);
    EXPECT_EQ(StandPointData::DecodeList(result.responses[0]).size(), 1u);
    EXPECT_EQ(mServer.Store().ListMarkers("P2").size(), 1u);
}

TEST_F(ListingServerAPIManagerTest, AWrongTokenIsRefusedAndStoresNothing)
{
    // Replaces the settings from the fixture's constructor. The address stays the same and only
    // the token differs, so the refusal can come from nothing else.
    Api().Initialize(RunningListingServer::ServerInfo(mServer.BaseUrl(), "not-the-token").dump());
    SaveResult result =
        Save(Json{{"count", 1}, {"panoramaId", "P2"}, {"markers", R"([{"type":"memo"}])"}}, {}, {}, {});
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(mServer.Store().ListMarkers("P2").empty());
}

}  // namespace
