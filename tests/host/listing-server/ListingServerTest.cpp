// The listing server's REST contract, over HTTP on 127.0.0.1: what each route stores and answers,
// what it refuses, and that refused or concurrent requests lose nothing.

#include "host/listing-server/ListingServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "tests/host/listing-server/RunningListingServer.h"

namespace {

using Json = nlohmann::ordered_json;
using Quorvane::Tests::RunningListingServer;

// Creates and rotations must be sent with this type and updates as JSON; the table of malformed
// requests checks that swapping them gives 400.
constexpr const char* kForm = "application/x-www-form-urlencoded";

// Percent-encodes the fields, so JSON text can travel as a form value. The helper sits in
// httplib's detail namespace, so check it when the library is upgraded.
std::string Form(const httplib::Params& fields) { return httplib::detail::params_to_query_str(fields); }

// The request helpers send the right identity, so a test that needs a wrong one builds its request
// itself. Markers and Everything read the store directly, so what they find does not depend on the
// routes being tested.
class ListingServerTest : public ::testing::Test
{
protected:
    httplib::Result Post(const httplib::Params& fields)
    {
        return mClient.Post("/api/v2/markers", RunningListingServer::Identity(), Form(fields), kForm);
    }
    httplib::Result PutMarkers(const std::string& body)
    {
        return mClient.Put("/api/v2/markers", RunningListingServer::Identity(), body, "application/json");
    }
    httplib::Result PutPanoramas(const httplib::Params& fields)
    {
        return mClient.Put("/api/v2/panoramas", RunningListingServer::Identity(), Form(fields), kForm);
    }
    Json Markers(const std::string& panoramaId) { return mServer.Store().ListMarkers(panoramaId); }
    // Everything the store holds, to prove a refused request changed nothing.
    Json Everything()
    {
        // P1 and P2 are the panoramas these tests write to; a test that touches another one has to
        // add it here, or a change there would go unnoticed.
        return Json{{"P1", Markers("P1")},
                    {"P2", Markers("P2")},
                    {"P1rot", mServer.Store().GetPanorama("P1")},
                    {"P2rot", mServer.Store().GetPanorama("P2")}};
    }

    // Must stay above mClient: members are initialised in the order they are declared, and the
    // client is made from the running server.
    RunningListingServer mServer;
    httplib::Client mClient = mServer.Client();
};

TEST_F(ListingServerTest, CreateUpdateDeleteAndRotationFollowTheContract)
{
    // Create: ids made by the server, the panorama taken from the form, answered in sent order.
    auto created =
        Post({{"panoramaId", "P2"},
              {"markers", R"([{"objectId":"client-1","type":"point","nextPanoramaId":"P1",)"
                          R"("position":{"x":1,"y":2,"z":3},"extra":1},{"type":"memo","title":"Note"}])"}});
    // A result is false when no HTTP answer arrived at all, and it must not be dereferenced then.
    ASSERT_TRUE(created);
    ASSERT_EQ(created->status, 200) << created->body;
    EXPECT_EQ(created->get_header_value("Content-Type"), "application/json");
    const Json answer = Json::parse(created->body);
    ASSERT_EQ(answer.size(), 2u);
    const std::string first = answer[0]["objectId"];
    const std::string second = answer[1]["objectId"];
    EXPECT_NE(first, "client-1");
    EXPECT_NE(first, second);
    EXPECT_EQ(answer[0]["currentPanoramaId"], "P2");
    EXPECT_EQ(answer[1]["title"], "Note");
    // Comparing the text also fixes the order of the keys. The unknown field "extra" is dropped,
    // whole numbers come back as 1.0, and fields that were not sent are filled in with null, a
    // zero rotation or false.
    EXPECT_EQ(answer[0].dump(),
              R"({"objectId":")" + first +
                  R"(","currentPanoramaId":"P2","nextPanoramaId":"P1","position":{"x":1.0,"y":2.0,"z":3.0},)"
                  R"("nextRotation":{"x":0.0,"y":0.0,"z":0.0},"price":null,"photo":null,"name":null,)"
                  R"("type":"point","title":null,"description":null,"iconType":null,"iconUrl":null,)"
                  R"("useCustomIcon":false})");

    auto listed = mClient.Get("/api/v2/markers?panoramaId=P2", RunningListingServer::Identity());
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->status, 200);
    // Holds only if P2 was empty before and the list keeps the order of creation.
    EXPECT_EQ(Json::parse(listed->body), answer);

    // Update: the stored record is replaced, the key names the marker.
    Json changed = answer[0];
    // Starting from the server's own answer keeps every field in its stored form, so the record
    // can be compared as a whole afterwards.
    changed["position"] = {{"x", -5.0}, {"y", 0.0}, {"z", 9.0}};
    changed["iconType"] = "leftArrow";
    auto updated = PutMarkers(Json{{first, changed}}.dump());
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->status, 200) << updated->body;
    // Still at index 0, so an update does not move a marker within its panorama's list.
    EXPECT_EQ(Markers("P2")[0], changed);

    // A marker moved to another panorama is listed there.
    Json moved = answer[1];
    moved["currentPanoramaId"] = "P1";
    ASSERT_EQ(PutMarkers(Json{{second, moved}}.dump())->status, 200);
    // The seeded marker and the one that just moved in.
    EXPECT_EQ(Markers("P1").size(), 2u);

    auto removed = mClient.Delete("/api/v2/markers/" + first, RunningListingServer::Identity());
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, 200);
    // One of the two created markers was moved to P1 and the other deleted, so none is left.
    EXPECT_TRUE(Markers("P2").empty());
    // Deleting the same marker again is an error, not a silent success.
    EXPECT_EQ(mClient.Delete("/api/v2/markers/" + first, RunningListingServer::Identity())->status, 404);

    // The name of the form field is the panorama's id and its value is JSON text.
    auto rotated = PutPanoramas({{"P2", R"({"panoramaRotation":{"x":1.5,"y":-30,"z":0}})"}});
    ASSERT_TRUE(rotated);
    EXPECT_EQ(rotated->status, 200) << rotated->body;
    auto panorama = mClient.Get("/api/v2/panoramas/P2", RunningListingServer::Identity());
    ASSERT_TRUE(panorama);
    EXPECT_EQ(panorama->body, R"({"objectId":"P2","panoramaRotation":{"x":1.5,"y":-30.0,"z":0.0}})");
}

TEST_F(ListingServerTest, AnUpdateIsAppliedWholeOrNotAtAll)
{
    const Json before = Everything();
    Json record = Markers("P1")[0];
    // The record has to differ from the stored one, or an update applied by half would leave the
    // store looking unchanged.
    record["iconType"] = "rightArrow";
    // The first entry is valid; the second names no marker: neither is stored.
    auto result = PutMarkers(Json{{"seed1", record}, {"ghost", record}}.dump());
    ASSERT_TRUE(result);
    // The missing marker decides the answer, although the entry before it could have been stored.
    EXPECT_EQ(result->status, 404);
    EXPECT_EQ(Everything(), before);
    // A create whose second marker is mistyped stores not even the first.
    auto create = Post({{"panoramaId", "P1"}, {"markers", R"([{"type":"point"},{"type":7}])"}});
    EXPECT_EQ(create->status, 400);
    EXPECT_EQ(Everything(), before);
}

TEST_F(ListingServerTest, RequestsWithoutTheRightIdentityAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* what;
        std::string userId;
        std::string token;
    };
    const std::string token = RunningListingServer::kToken;
    // The shortened and the lengthened token catch a comparison that stops at the end of the
    // shorter string. The last two cases pair the right token with a wrong or empty user, so both
    // parts must match.
    const Case cases[] = {
        {"no token", RunningListingServer::kUserId, ""},
        {"wrong token", RunningListingServer::kUserId, "tok-SECRET-124"},
        {"token prefix", RunningListingServer::kUserId, token.substr(0, token.size() - 1)},
        {"token with more", RunningListingServer::kUserId, token + "x"},
        {"other user", "user-8", token},
        {"no user", "", token},
    };
    const Json before = Everything();
    for (const Case& c : cases)
    {
        const httplib::Headers headers = RunningListingServer::Identity(c.userId, c.token);
        // One request for each route that reads or writes. They name P1 or seed1, which exist, so
        // a request that got past the identity check would not be answered with 401.
        const auto results = {
            mClient.Post("/api/v2/markers", headers, Form({{"panoramaId", "P1"}, {"markers", "[{}]"}}),
                         kForm),
            mClient.Put("/api/v2/markers", headers, R"({"seed1":{}})", "application/json"),
            mClient.Delete("/api/v2/markers/seed1", headers),
            mClient.Put("/api/v2/panoramas", headers, Form({{"P1", R"({"panoramaRotation":{}})"}}), kForm),
            mClient.Get("/api/v2/markers?panoramaId=P1", headers),
            mClient.Get("/api/v2/panoramas/P1", headers),
        };
        for (const auto& result : results)
        {
            ASSERT_TRUE(result) << c.what;
            EXPECT_EQ(result->status, 401) << c.what;
            // The same text in every case, so the answer does not tell whether the user or the
            // token was wrong.
            EXPECT_EQ(result->body, R"({"error":"unknown user or token"})") << c.what;
        }
    }
    // Compared once after all the cases; a single accepted write would show here.
    EXPECT_EQ(Everything(), before);
    // Refused requests are logged too, and the tokens they carried must not appear there.
    for (const std::string& line : mServer.LogLines())
    {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }
}

TEST_F(ListingServerTest, MalformedRequestsGetAJsonErrorAndChangeNothing)
{
    // One request and the status it must get; an empty contentType means that the header is not
    // sent.
    struct Case
    {
        const char* what;
        std::string method;
        std::string path;
        std::string contentType;
        std::string body;
        int status;
    };
    // A valid form that lacks only the panorama.
    const std::string markers = Form({{"markers", "[]"}});
    // A request that cannot be understood gets 400; one that is well formed but names an unknown
    // panorama or route gets 404. The id with quotes belongs to the second kind: it is looked up
    // as plain text and not found. %5B%5D is an encoded [], so in the two hand-written create
    // forms only the repeated field or the cut-off escape is wrong.
    const Case cases[] = {
        {"create as JSON", "POST", "/api/v2/markers", "application/json",
         R"({"panoramaId":"P1","markers":"[]"})", 400},
        {"create without panorama", "POST", "/api/v2/markers", kForm, markers, 400},
        {"create without markers", "POST", "/api/v2/markers", kForm, Form({{"panoramaId", "P1"}}), 400},
        {"markers not JSON", "POST", "/api/v2/markers", kForm,
         Form({{"panoramaId", "P1"}, {"markers", "[{"}}), 400},
        {"markers an object", "POST", "/api/v2/markers", kForm,
         Form({{"panoramaId", "P1"}, {"markers", R"({"type":"point"})"}}), 400},
        {"marker not an object", "POST", "/api/v2/markers", kForm,
         Form({{"panoramaId", "P1"}, {"markers", "[1]"}}), 400},
        {"position text", "POST", "/api/v2/markers", kForm,
         Form({{"panoramaId", "P1"}, {"markers", R"([{"position":{"x":"1"}}])"}}), 400},
        {"flag text", "POST", "/api/v2/markers", kForm,
         Form({{"panoramaId", "P1"}, {"markers", R"([{"useCustomIcon":"yes"}])"}}), 400},
        {"field twice", "POST", "/api/v2/markers", kForm, "panoramaId=P1&panoramaId=P2&markers=%5B%5D", 400},
        {"broken escape", "POST", "/api/v2/markers", kForm, "panoramaId=P%1&markers=%5B%5D", 400},
        {"unknown panorama", "POST", "/api/v2/markers", kForm,
         Form({{"panoramaId", "P9"}, {"markers", "[{}]"}}), 404},
        {"quote in panorama", "POST", "/api/v2/markers", kForm,
         Form({{"panoramaId", "P1' OR '1'='1"}, {"markers", "[{}]"}}), 404},
        {"update not JSON", "PUT", "/api/v2/markers", "application/json", "{\"seed1\":", 400},
        {"update an array", "PUT", "/api/v2/markers", "application/json", "[]", 400},
        {"update as form", "PUT", "/api/v2/markers", kForm, "seed1=%7B%7D", 400},
        {"update mistyped", "PUT", "/api/v2/markers", "application/json", R"({"seed1":{"name":3}})", 400},
        {"update to unknown panorama", "PUT", "/api/v2/markers", "application/json",
         R"({"seed1":{"currentPanoramaId":"P9"}})", 404},
        {"rotation two fields", "PUT", "/api/v2/panoramas", kForm,
         Form({{"P1", R"({"panoramaRotation":{}})"}, {"P2", R"({"panoramaRotation":{}})"}}), 400},
        {"rotation no field", "PUT", "/api/v2/panoramas", kForm, "", 400},
        {"rotation not JSON", "PUT", "/api/v2/panoramas", kForm, Form({{"P1", "x=1"}}), 400},
        {"rotation missing", "PUT", "/api/v2/panoramas", kForm, Form({{"P1", R"({"x":1})"}}), 400},
        {"rotation text", "PUT", "/api/v2/panoramas", kForm,
         Form({{"P1", R"({"panoramaRotation":{"y":"9"}})"}}), 400},
        {"rotation unknown panorama", "PUT", "/api/v2/panoramas", kForm,
         Form({{"P9", R"({"panoramaRotation":{}})"}}), 404},
        {"list without panorama", "GET", "/api/v2/markers", "", "", 400},
        {"delete the collection", "DELETE", "/api/v2/markers", "", "", 404},
        {"unknown route", "GET", "/api/v2/buildings", "", "", 404},
    };
    const Json before = Everything();
    for (const Case& c : cases)
    {
        // Building the request by hand lets one loop send any method and passes the body on
        // exactly as written, broken escapes included.
        httplib::Request request;
        request.method = c.method;
        request.path = c.path;
        request.headers = RunningListingServer::Identity();
        if (!c.contentType.empty())
        {
            request.headers.emplace("Content-Type", c.contentType);
        }
        request.body = c.body;
        httplib::Response response;
        httplib::Error error = httplib::Error::Success;
        ASSERT_TRUE(mClient.send(request, response, error)) << c.what;
        EXPECT_EQ(response.status, c.status) << c.what << ": " << response.body;
        // With exceptions turned off, text that is not JSON gives a discarded value, so the check
        // below fails with the body printed instead of the test throwing.
        const Json body = Json::parse(response.body, nullptr, false);
        EXPECT_TRUE(body.is_object() && body.contains("error") && body["error"].is_string())
            << c.what << ": " << response.body;
    }
    EXPECT_EQ(Everything(), before);
}

TEST_F(ListingServerTest, TwentyClientsSavingAtOnceLoseNoMarker)
{
    constexpr int kClients = 20;
    constexpr int kMarkersEach = 3;
    std::vector<std::thread> clients;
    // Both vectors have their full size before the first thread starts and each thread writes only
    // its own index, so no lock is needed. A client that gets no answer keeps status 0 and fails
    // the check after the joins.
    std::vector<int> statuses(kClients, 0);
    std::vector<Json> answers(kClients);
    for (int i = 0; i < kClients; ++i)
    {
        // The index is captured by value because the loop changes it while the threads run;
        // everything else is shared by reference and outlives them, thanks to the joins.
        clients.emplace_back([&, i] {
            Json markers = Json::array();
            for (int m = 0; m < kMarkersEach; ++m)
            {
                // Titles such as "7-2" (client 7, third marker) are unique across all clients, so
                // a lost marker can be noticed.
                markers.push_back({{"type", "memo"}, {"title", std::to_string(i) + "-" + std::to_string(m)}});
            }
            // Each thread has its own client, so the requests really overlap instead of queueing
            // on one connection.
            httplib::Client client = mServer.Client();
            // Even clients write to P1 and odd ones to P2, so each panorama receives 10 x 3 = 30
            // markers from competing clients.
            auto result = client.Post(
                "/api/v2/markers", RunningListingServer::Identity(),
                Form({{"panoramaId", i % 2 == 0 ? "P1" : "P2"}, {"markers", markers.dump()}}), kForm);
            if (result)
            {
                statuses[i] = result->status;
                answers[i] = Json::parse(result->body);
            }
        });
    }
    // The results may be read only after every thread has been joined.
    for (std::thread& client : clients)
    {
        client.join();
    }
    std::set<std::string> titles;
    std::set<std::string> ids;
    for (int i = 0; i < kClients; ++i)
    {
        EXPECT_EQ(statuses[i], 200) << "client " << i;
    }
    for (const char* panorama : {"P1", "P2"})
    {
        for (const Json& marker : Markers(panorama))
        {
            ids.insert(marker["objectId"].get<std::string>());
            // The seeded marker has no text title, so it counts among the ids only.
            if (marker["title"].is_string())
            {
                titles.insert(marker["title"].get<std::string>());
            }
        }
    }
    // 20 x 3 = 60 different titles. Sets ignore repeats, so a lost marker or an id given out twice
    // makes one of the two sizes too small.
    EXPECT_EQ(titles.size(), static_cast<std::size_t>(kClients * kMarkersEach));
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kClients * kMarkersEach) + 1);  // and the seeded one
    // Each client's markers are stored together, in the order it sent them.
    const Json p1 = Markers("P1");
    // Starts at 1 to skip the seeded marker. With 31 markers in P1 the groups begin at 1, 4 and so
    // on up to 28, and 28 + 3 = 31 just fits.
    for (std::size_t at = 1; at + kMarkersEach <= p1.size(); at += kMarkersEach)
    {
        // The first title of a group, say "14-0", gives the client "14"; the next two must then be
        // "14-1" and "14-2". Markers of another client mixed in between would break that.
        const std::string title = p1[at]["title"];
        const std::string client = title.substr(0, title.find('-'));
        for (int m = 0; m < kMarkersEach; ++m)
        {
            EXPECT_EQ(p1[at + m]["title"], client + "-" + std::to_string(m));
        }
    }
}

}  // namespace

TEST_F(ListingServerTest, AClientSlowToSendItsRequestIsStillAnswered)
{
    // A phone on a poor network, or a busy machine, may take over a second between connecting and
    // sending; the server must wait for the request instead of closing the connection.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(mServer.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Longer than a second, so a server that gives up on a silent connection after one second
    // fails the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The empty line at the end completes the request. "Connection: close" makes the server hang
    // up after answering; without it the read loop below would wait for as long as the connection
    // stayed open.
    const std::string request =
        std::string("GET /api/v2/markers?panoramaId=P1 HTTP/1.1\r\nHost: 127.0.0.1\r\n") +
        "Quorvane-User-Id: " + RunningListingServer::kUserId +
        "\r\nQuorvane-Token: " + RunningListingServer::kToken + "\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(::send(socket, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    std::string answer;
    char buffer[4096];
    // The answer may arrive in several pieces; 0 means that the server closed the connection, and
    // a negative value is an error that also ends the loop.
    for (ssize_t got = 0; (got = ::recv(socket, buffer, sizeof buffer, 0)) > 0;)
    {
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(socket);
    // 15 is the length of the expected status text, so the rest of the answer does not matter
    // here.
    EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK") << answer;
    EXPECT_NE(answer.find("seed1"), std::string::npos) << answer;
}
