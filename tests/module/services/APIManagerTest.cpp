/*
 * Drives APIManager against a local HTTP server and checks what goes over the wire, what is logged
 * and what a save reports. UpdateMarkers turns created markers, updated markers and deleted ids
 * into separate requests, announces their total and reports through one callback, either when the
 * answers are in or after a fifteen-second timeout. Results arrive while frames run, so a test
 * starts its requests and then calls RunUntil with a condition that the callback or the server
 * fulfils. The fixture supplies the server, the identity and the log capture that the checks read.
 */
#include "module/services/APIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/net/NetworkSession.h"
#include "engine/net/UrlCoding.h"
#include "engine/runtime/Time.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TestHttpServer.h"

namespace {

using Quorvane::Engine::HttpMethod;
using Quorvane::Engine::Json;
using Quorvane::Engine::NetworkSession;
using Quorvane::Engine::UrlCoding;
using Quorvane::Module::StandPoint::StandPointData;
using Quorvane::Tests::RecordedRequest;
using Quorvane::Tests::TestHttpServer;
using Quorvane::Tests::TestReply;

// Distinctive enough that ExpectNoTokenInLogs can look for it as a plain substring.
constexpr const char* kToken = "tok-SECRET-123";

// The record text a marker with only an id and a type encodes to.
std::string RecordJson(const std::string& id)
{
    // Key order and the 0.0 spelling have to match the marker encoder, because Batch puts this
    // text into bodies that are compared as a whole.
    return R"({"objectId":")" + id +
           R"(","currentPanoramaId":null,"nextPanoramaId":null,)"
           R"("position":{"x":0.0,"y":0.0,"z":0.0},"nextRotation":{"x":0.0,"y":0.0,"z":0.0},)"
           R"("price":null,"photo":null,"name":null,"type":"point","title":null,"description":null,)"
           R"("iconType":null,"iconUrl":null,"useCustomIcon":false})";
}

// Walks the body pair by pair, cutting at each &, and decodes just the value. For a=1&b=x+y and
// the name b, it passes over the first pair and returns "x y". A name that does not occur gives an
// empty string, the same as an empty value.
std::string FormValue(const std::string& body, const std::string& name)
{
    std::size_t start = 0;
    // After the last pair, start is one past the size and the loop ends. Start equal to the size
    // is still allowed by substr and gives an empty pair.
    while (start <= body.size())
    {
        std::size_t end = body.find('&', start);
        end = end == std::string::npos ? body.size() : end;
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) == name)
        {
            std::string value = pair.substr(equals + 1);
            // Plus signs become spaces before the percent decoding; in the other order an encoded
            // %2B would first turn into a plus and then into a space.
            std::replace(value.begin(), value.end(), '+', ' ');
            return UrlCoding::Unescape(value);
        }
        start = end + 1;
    }
    return {};
}

// What a listing server answers to a create: the markers it was sent, with ids it made.
TestReply CreatedMarkers(const RecordedRequest& request)
{
    const std::string panoramaId = FormValue(request.body, "panoramaId");
    // This id asks for a 500, which lets a test make one create fail while others succeed through
    // the same handler.
    if (panoramaId == "FAIL")
    {
        return {500, "create failed"};
    }
    Json markers = Json::parse(FormValue(request.body, "markers"));
    int n = 0;
    for (auto& marker : markers)
    {
        // The number restarts at 1 for each request, so two markers for P1 become srv-P1-1 and
        // srv-P1-2. Other members, such as nextPanoramaId, go back as they were sent.
        marker["objectId"] = "srv-" + panoramaId + "-" + std::to_string(++n);
    }
    return {200, markers.dump(), "application/json"};
}

// Holds what a save handed to its callback. The called flag is needed beside success, which is
// false both for a failed save and for one still running.
struct SaveResult
{
    bool called = false;
    bool success = false;
    std::vector<std::string> responses;
    // Read from the same clock as the start time in the tests, so the difference is the length of
    // the save.
    double at = 0.0;
};

class APIManagerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    APIManagerTest()
    {
        NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(2));
        mServer.On("POST", "/api/v2/markers", CreatedMarkers);
        mServer.On("PUT", "/api/v2/markers", [](const RecordedRequest&) { return TestReply{200, "{}"}; });
        // A delete carries the marker id in its path, so a wildcard is needed to answer them.
        mServer.On("DELETE", "*", [](const RecordedRequest&) { return TestReply{200, ""}; });
        mServer.On("PUT", "/api/v2/panoramas", [](const RecordedRequest&) {
            return TestReply{200, "stored"};
        });
        // The server member already exists when this body runs, and its port is part of the base
        // URL. Tests that need another server call Initialize again with that address.
        Api().Initialize(ServerInfo(mServer.BaseUrl()));
    }

    static std::string ServerInfo(const std::string& url)
    {
        // The parts are joined without JSON escaping, so url must not contain quotes or
        // backslashes.
        return R"({"Quorvane-User-Id":"user-7","Quorvane-Token":")" + std::string(kToken) +
               R"(","Quorvane-Token-Type":"Bearer","url":")" + url + R"("})";
    }

    APIManager& Api() { return *APIManager::Instance(); }

    // The callback writes through a reference, so the SaveResult has to stay alive until the save
    // has reported.
    APIManager::UpdateCallback Recorder(SaveResult& result)
    {
        return [&result](bool success, std::vector<std::string> responses) {
            result.called = true;
            result.success = success;
            result.responses = std::move(responses);
            result.at = Quorvane::Engine::Time::Now();
        };
    }

    // Ids are padded to two digits so that text order equals number order: m02 sorts before m10,
    // whereas m2 would sort after it. The ranges given to Batch rely on this, and it holds up to
    // 100 markers.
    static StandPointData::MarkerMap Updates(int count)
    {
        StandPointData::MarkerMap map;
        for (int i = 0; i < count; ++i)
        {
            const std::string id = (i < 10 ? "m0" : "m") + std::to_string(i);
            map[id] = StandPointData::Decode(R"({"objectId":")" + id + R"(","type":"point"})");
        }
        return map;
    }

    // Builds the PUT body expected for the ids from first to last, both included: one object keyed
    // by id. Batch(20, 24) holds five records.
    static std::string Batch(int first, int last)
    {
        std::string body = "{";
        for (int i = first; i <= last; ++i)
        {
            const std::string id = (i < 10 ? "m0" : "m") + std::to_string(i);
            body += (i == first ? "\"" : ",\"") + id + "\":" + RecordJson(id);
        }
        return body + "}";
    }

    // Looks through the lines captured so far, so it belongs after the last step that could log.
    void ExpectNoTokenInLogs()
    {
        for (const std::string& line : Logs().Texts())
        {
            EXPECT_EQ(line.find(kToken), std::string::npos) << line;
        }
    }

    // A new fixture object is made for each test, so request counts start at zero.
    TestHttpServer mServer;
};

TEST_F(APIManagerTest, ASaveSendsEveryRequestInTheWireFormat)
{
    const std::string host = "127.0.0.1:" + std::to_string(mServer.Port());
    // The count is text here and a number in other tests; both forms are accepted. markers is a
    // string that holds JSON, and it is passed on unchanged as a form value.
    Json create = {
        {"count", "2"}, {"panoramaId", "P1"}, {"markers", R"([{"objectId":"new1"},{"objectId":"new2"}])"}};
    APIManager::ReversedCreateMap reversed;
    reversed["P2"] = R"([{"objectId":"back1","nextPanoramaId":"P1"}])";
    StandPointData::MarkerMap updates = Updates(25);
    SaveResult result;

    Api().UpdateMarkers(create, reversed, updates, {"d1", "x/../y?all=1"}, Recorder(result));
    EXPECT_TRUE(updates.empty());  // the batches were taken out at once
    // One create, one reversed create, three update batches and two deletes: 1 + 1 + 3 + 2 = 7.
    // The 25 updates are split into batches of 10, 10 and 5.
    EXPECT_TRUE(Logs().Has("[APIManager.UpdateMarkersAsync] Total request = 7"));
    ASSERT_TRUE(RunUntil([&] { return result.called; }, 900));

    EXPECT_TRUE(result.success);
    // The order in which requests finish is not part of the contract, so responses are sorted
    // here, and the recorded bodies and targets further down.
    std::vector<std::string> responses = result.responses;
    std::sort(responses.begin(), responses.end());
    // Just the two creates contribute a response; the {} of the updates and the empty bodies of
    // the deletes are left out. The caller needs the create answers because they carry the new
    // ids.
    EXPECT_EQ(responses, (std::vector<std::string>{
                             R"([{"objectId":"srv-P1-1"},{"objectId":"srv-P1-2"}])",
                             R"([{"objectId":"srv-P2-1","nextPanoramaId":"P1"}])",
                         }));

    // Header names are compared in order. The form requests have Content-Type after the identity
    // headers, the JSON requests have it before them, and a delete has no body and so neither
    // Content-Type nor Content-Length.
    const std::vector<std::string> formHeaders = {"Host",
                                                  "Accept",
                                                  "Accept-Encoding",
                                                  "Quorvane-Token",
                                                  "Quorvane-Token-Type",
                                                  "Quorvane-User-Id",
                                                  "Content-Type",
                                                  "Content-Length"};
    const std::vector<std::string> jsonHeaders = {"Host",
                                                  "Accept",
                                                  "Accept-Encoding",
                                                  "Content-Type",
                                                  "Quorvane-Token",
                                                  "Quorvane-Token-Type",
                                                  "Quorvane-User-Id",
                                                  "Content-Length"};
    const std::vector<std::string> deleteHeaders = {
        "Host", "Accept", "Accept-Encoding", "Quorvane-Token", "Quorvane-Token-Type", "Quorvane-User-Id"};
    std::vector<std::string> posts;
    std::vector<std::string> puts;
    std::vector<std::string> deletes;
    const auto requests = mServer.Requests();
    ASSERT_EQ(requests.size(), 7u);
    for (const RecordedRequest& request : requests)
    {
        EXPECT_EQ(request.Header("Host"), host);
        EXPECT_EQ(request.Header("Quorvane-Token"), kToken);
        EXPECT_EQ(request.Header("Quorvane-Token-Type"), "Bearer");
        EXPECT_EQ(request.Header("Quorvane-User-Id"), "user-7");
        if (request.method == "POST")
        {
            EXPECT_EQ(request.target, "/api/v2/markers");
            EXPECT_EQ(request.HeaderNames(), formHeaders);
            EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
            EXPECT_EQ(request.Header("Content-Length"), std::to_string(request.body.size()));
            posts.push_back(request.body);
        }
        else if (request.method == "PUT")
        {
            EXPECT_EQ(request.target, "/api/v2/markers");
            EXPECT_EQ(request.HeaderNames(), jsonHeaders);
            EXPECT_EQ(request.Header("Content-Type"), "application/json");
            puts.push_back(request.body);
        }
        else
        {
            EXPECT_EQ(request.method, "DELETE");
            EXPECT_EQ(request.HeaderNames(), deleteHeaders);
            EXPECT_TRUE(request.body.empty());
            deletes.push_back(request.target);
        }
    }
    std::sort(posts.begin(), posts.end());
    // The count is not sent; it just tells the manager whether there is a create to make. The
    // marker text is percent-encoded, with [ as %5B and quotes as %22, so its own characters
    // cannot be mistaken for form separators.
    EXPECT_EQ(posts, (std::vector<std::string>{
                         "panoramaId=P1&markers=%5B%7B%22objectId%22%3A%22new1%22%7D%2C%7B%22objectId%22%3A%"
                         "22new2%22%7D%5D",
                         "panoramaId=P2&markers=%5B%7B%22objectId%22%3A%22back1%22%2C%22nextPanoramaId%22%3A%"
                         "22P1%22%7D%5D",
                     }));
    std::sort(puts.begin(), puts.end());
    EXPECT_EQ(puts, (std::vector<std::string>{Batch(0, 9), Batch(10, 19), Batch(20, 24)}));
    std::sort(deletes.begin(), deletes.end());
    // The id stays one path segment: it cannot climb out of the collection or add a query.
    EXPECT_EQ(deletes,
              (std::vector<std::string>{"/api/v2/markers/d1", "/api/v2/markers/x%2F..%2Fy%3Fall%3D1"}));
    EXPECT_TRUE(Logs().Has("[APIManager.UpdateMarkersAsync] JSON = " + Batch(0, 9)));
    EXPECT_TRUE(Logs().Has("[APIManager.SendRequestTemplate] Status code = 200"));
    EXPECT_TRUE(Logs().Has("[APIManager.SendRequestTemplate] Message = OK"));
    ExpectNoTokenInLogs();
}

TEST_F(APIManagerTest, ASaveWithNothingToSendSucceedsAtOnce)
{
    // Zero is given once as a number and once as text. The second value also has a panoramaId and
    // a markers text, but with a zero count no create is sent.
    const Json counts[] = {Json{{"count", 0}}, Json{{"count", "0"}, {"panoramaId", "P1"}, {"markers", "[]"}}};
    for (const Json& create : counts)
    {
        // UpdateMarkers empties the map it is given, so even a save without updates has to pass a
        // named variable.
        StandPointData::MarkerMap none;
        SaveResult result;
        const long long frame = Quorvane::Engine::Time::FrameCount();
        Api().UpdateMarkers(create, {}, none, {}, Recorder(result));
        EXPECT_TRUE(result.called) << create.dump();  // within the call, no frame needed
        EXPECT_TRUE(result.success);
        EXPECT_TRUE(result.responses.empty());
        // An unchanged frame count shows that the callback ran inside UpdateMarkers. Callers must
        // therefore have their own state ready before they make the call.
        EXPECT_EQ(Quorvane::Engine::Time::FrameCount(), frame);
    }
    EXPECT_TRUE(Logs().Has("[APIManager.UpdateMarkersAsync] Total request = 0"));
    EXPECT_EQ(mServer.RequestCount(), 0u);
}

TEST_F(APIManagerTest, TwoSavesInFlightKeepTheirOwnCountsAndResponses)
{
    StandPointData::MarkerMap none;
    SaveResult good;
    SaveResult bad;
    Api().UpdateMarkers(Json{{"count", 1}, {"panoramaId", "A"}, {"markers", R"([{"objectId":"a"}])"}}, {},
                        none, {}, Recorder(good));
    Api().UpdateMarkers(Json{{"count", 1}, {"panoramaId", "FAIL"}, {"markers", "[]"}}, {}, none, {},
                        Recorder(bad));
    // The good save reports on its own while the failing one is still waiting, so the two do not
    // share a counter. The separate response lists below show the same for the collected texts.
    ASSERT_TRUE(RunUntil([&] { return good.called; }, 600));
    EXPECT_TRUE(good.success);
    EXPECT_EQ(good.responses, (std::vector<std::string>{R"([{"objectId":"srv-A-1"}])"}));
    EXPECT_FALSE(bad.called);
    ASSERT_TRUE(RunUntil([&] { return bad.called; }, 1200));
    EXPECT_FALSE(bad.success);
    EXPECT_EQ(bad.responses, (std::vector<std::string>{"create failed"}));
}

TEST_F(APIManagerTest, AFailingCreateStillLandsInTheListAndTheSaveFailsAfterFifteenSeconds)
{
    StandPointData::MarkerMap updates = Updates(11);
    SaveResult result;
    // Taken before the call, so the measured time covers the whole save.
    const double start = Quorvane::Engine::Time::Now();
    Api().UpdateMarkers(Json{{"count", 1}, {"panoramaId", "FAIL"}, {"markers", "[]"}}, {}, updates, {},
                        Recorder(result));
    EXPECT_TRUE(Logs().Has("[APIManager.UpdateMarkersAsync] Total request = 3"));  // create, 10 + 1
    ASSERT_TRUE(RunUntil([&] { return mServer.RequestCount() == 3; }, 600));
    ASSERT_TRUE(RunUntil([&] { return result.called; }, 1200));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.responses, (std::vector<std::string>{"create failed"}));
    // The 500 arrives early, but the save does not report it at once: a failed request is not
    // counted as finished, so the wait runs into its timeout. The tenth of a second above 15 is
    // slack for noticing the timeout.
    EXPECT_GT(result.at - start, 15.0);
    EXPECT_LT(result.at - start, 15.1);
    EXPECT_TRUE(
        Logs().Has("[APIManager.SendRequestTemplate] Response doesn't success. status code = 500, message = "
                   "Internal Server Error"));
    EXPECT_TRUE(Logs().Has("[APIManager.SendRequestTemplate] Data = create failed"));
    EXPECT_EQ(Logs().Count("[Utility.WaitForAllResponseComeBack] Timeout."), 1);
    // Both batches went out complete although the create failed, so a failed save can still have
    // changed markers on the server.
    std::vector<std::string> puts;
    for (const auto& request : mServer.Requests())
    {
        if (request.method == "PUT")
        {
            puts.push_back(request.body);
        }
    }
    std::sort(puts.begin(), puts.end());
    EXPECT_EQ(puts, (std::vector<std::string>{Batch(0, 9), Batch(10, 10)}));
}

TEST_F(APIManagerTest, AServerThatNeverAnswersFailsTheSaveAfterFifteenSecondsOfClockTime)
{
    TestHttpServer silent;
    silent.Hang("DELETE", "*");
    // Points the manager at the silent server in place of the fixture's own.
    Api().Initialize(ServerInfo(silent.BaseUrl()));
    StandPointData::MarkerMap none;
    SaveResult result;
    const double start = Quorvane::Engine::Time::Now();
    Api().UpdateMarkers(Json{{"count", 0}}, {}, none, {"m1"}, Recorder(result));
    // The request must have reached the server before the poll wait is dropped below; until then
    // the frames still need time for network activity.
    ASSERT_TRUE(RunUntil([&] { return silent.RequestCount() == 1; }, 600));
    // The request now hangs; frames need not wait for network activity any more.
    NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(0));
    ASSERT_TRUE(RunUntil([&] { return result.called; }, 1200));
    EXPECT_FALSE(result.success);
    // Unlike the failing create above, an unanswered request leaves nothing in the list.
    EXPECT_TRUE(result.responses.empty());
    EXPECT_GT(result.at - start, 15.0);
    EXPECT_EQ(Logs().Count("[Utility.WaitForAllResponseComeBack] Timeout."), 1);
    silent.Stop();  // ends the held request
}

TEST_F(APIManagerTest, ARedirectToAnotherOriginFailsTheSaveAndCarriesNothingThere)
{
    // Answers with success to whatever arrives, so a followed redirect would show up both as a
    // successful save and in the request count.
    TestHttpServer elsewhere;
    elsewhere.On("POST", "*", CreatedMarkers);
    elsewhere.On("PUT", "*", [](const RecordedRequest&) { return TestReply{200, "{}"}; });
    elsewhere.On("DELETE", "*", [](const RecordedRequest&) { return TestReply{200, ""}; });
    TestHttpServer redirecting;
    for (const char* method : {"POST", "PUT", "DELETE"})
    {
        redirecting.On(method, "*", [&elsewhere](const RecordedRequest& request) {
            // 307 asks a client to repeat the same method and body at the new address, so
            // following it would take the marker data along. The two servers differ in port, which
            // makes them different origins.
            return TestReply{307, "", "text/plain", {{"Location", elsewhere.BaseUrl() + request.target}}};
        });
    }
    Api().Initialize(ServerInfo(redirecting.BaseUrl()));
    StandPointData::MarkerMap updates = Updates(1);
    SaveResult result;
    Api().UpdateMarkers(Json{{"count", 1}, {"panoramaId", "A"}, {"markers", R"([{"objectId":"a"}])"}}, {},
                        updates, {"m1"}, Recorder(result));
    std::optional<bool> rotation;
    Api().UpdatePanoramaDefaultRotation("P9", "{}", [&](bool success) { rotation = success; });
    ASSERT_TRUE(RunUntil([&] { return result.called && rotation.has_value(); }, 1200));
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(*rotation);
    // One create, one update batch, one delete and one rotation make four requests, each received
    // once by the first server.
    EXPECT_EQ(redirecting.RequestCount(), 4u);
    EXPECT_EQ(elsewhere.RequestCount(), 0u);
    ExpectNoTokenInLogs();
}

TEST_F(APIManagerTest, AnIdentityHeaderWithALineBreakFailsTheRequestUnsent)
{
    const std::string url = mServer.BaseUrl();
    // The JSON escapes become real line breaks when the text is parsed, and in a header a line
    // break would end the value and begin a new line. One row has it in the token and the other in
    // the user id, so both values are covered.
    for (const std::string& info :
         {R"({"Quorvane-User-Id":"user-7","Quorvane-Token":"tok\r\nX-Evil: 1","url":")" + url + R"("})",
          R"({"Quorvane-User-Id":"user\n7","Quorvane-Token":"tok","url":")" + url + R"("})"})
    {
        Api().Initialize(info);
        std::optional<bool> stored;
        Api().UpdatePanoramaDefaultRotation("P9", "{}", [&](bool success) { stored = success; });
        SaveResult result;
        StandPointData::MarkerMap none;
        Api().UpdateMarkers(Json{{"count", 0}}, {}, none, {"m1"}, Recorder(result));
        ASSERT_TRUE(RunUntil([&] { return stored.has_value() && result.called; }, 1200));
        // The refusal reaches the caller through the usual callbacks, so waiting code is not left
        // hanging by a request that was not sent.
        EXPECT_FALSE(*stored);
        EXPECT_FALSE(result.success);
    }
    EXPECT_EQ(mServer.RequestCount(), 0u);
}

TEST_F(APIManagerTest, AnEmptyMarkerIdIsNeverSentAsACollectionDelete)
{
    StandPointData::MarkerMap none;
    SaveResult result;
    Api().UpdateMarkers(Json{{"count", 0}}, {}, none, {"", "m2"}, Recorder(result));
    EXPECT_TRUE(
        Logs().Has("[APIManager.UpdateMarkersAsync] Marker ID is empty; the delete request is not sent."));
    // An empty id would leave just the collection's path, so no request is made for it. It still
    // counts towards the total of 2, and the save therefore reports failure although m2 was sent.
    EXPECT_TRUE(Logs().Has("[APIManager.UpdateMarkersAsync] Total request = 2"));
    ASSERT_TRUE(RunUntil([&] { return result.called; }, 1200));
    EXPECT_FALSE(result.success);
    const auto requests = mServer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/api/v2/markers/m2");
}

TEST_F(APIManagerTest, ACountThatIsNoNumberFailsTheSaveInsteadOfDroppingTheNewMarkers)
{
    StandPointData::MarkerMap none;
    SaveResult result;
    // Reading "two" as 0 would make this an empty save, which reports success, and the caller
    // would take its new markers for stored. The save logs the value and fails without sending a
    // request.
    Api().UpdateMarkers(Json{{"count", "two"}, {"panoramaId", "P1"}, {"markers", "[]"}}, {}, none, {},
                        Recorder(result));
    EXPECT_TRUE(Logs().Has(Quorvane::Engine::LogLevel::Error,
                           "[APIManager.UpdateMarkersAsync] Create count is not a decimal integer: \"two\""));
    ASSERT_TRUE(RunUntil([&] { return result.called; }, 1200));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(mServer.RequestCount(), 0u);
}

TEST_F(APIManagerTest, ThePanoramaRotationIsOneFormFieldNamedAfterThePanorama)
{
    std::optional<bool> stored;
    Api().UpdatePanoramaDefaultRotation("P9", R"({"panoramaRotation":{"x":1.0,"y":2.5,"z":0.0}})",
                                        [&](bool success) { stored = success; });
    ASSERT_TRUE(RunUntil([&] { return stored.has_value(); }, 600));
    EXPECT_TRUE(*stored);
    const auto requests = mServer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].target, "/api/v2/panoramas");
    EXPECT_EQ(requests[0].HeaderNames(),
              (std::vector<std::string>{"Host", "Accept", "Accept-Encoding", "Quorvane-Token",
                                        "Quorvane-Token-Type", "Quorvane-User-Id", "Content-Type",
                                        "Content-Length"}));
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    // The panorama id is the field name and the JSON text is the value, encoded so that { becomes
    // %7B and a colon %3A, while digits and dots stay as they are.
    EXPECT_EQ(requests[0].body,
              "P9=%7B%22panoramaRotation%22%3A%7B%22x%22%3A1.0%2C%22y%22%3A2.5%2C%22z%22%3A0.0%7D%7D");

    // A refused rotation reports false; without a callback nothing breaks.
    Api().Initialize(ServerInfo(mServer.BaseUrl() + "/missing"));
    std::optional<bool> refused;
    Api().UpdatePanoramaDefaultRotation("P9", "{}", [&](bool success) { refused = success; });
    Api().UpdatePanoramaDefaultRotation("P9", "{}", nullptr);
    // The stored rotation from above is still in the count, so two more requests make 3. The one
    // without a callback sets no flag, and the server's count is the sign that it went out.
    ASSERT_TRUE(RunUntil([&] { return refused.has_value() && mServer.RequestCount() == 3; }, 600));
    EXPECT_FALSE(*refused);
}

TEST_F(APIManagerTest, SendRequestTemplateReportsEachOutcome)
{
    int closedPort = 0;
    {
        // The inner scope ends the server's life, which leaves a port number where nothing listens
        // any more.
        TestHttpServer gone;
        closedPort = gone.Port();
    }
    struct Outcome
    {
        APIManager::APICustomCode code;
        bool success;
        std::string text;
    };
    std::vector<Outcome> outcomes;
    // Outcomes are stored in the order they arrive. The requests are therefore awaited one at a
    // time, which fixes which outcome stands at index 0 and which at index 1.
    const auto record = [&](APIManager::APICustomCode code, bool success, std::string text) {
        outcomes.push_back({code, success, std::move(text)});
    };

    // A missing finish callback is refused with an error line before a request is made.
    // UpdatePanoramaDefaultRotation, by contrast, does send its request when its own callback is
    // null.
    Api().SendRequestTemplate(mServer.BaseUrl() + "/api/v2/panoramas",
                              APIManager::APICustomCode::UpdateMarker, HttpMethod::Put, nullptr, nullptr);
    EXPECT_TRUE(Logs().Has(Quorvane::Engine::LogLevel::Error,
                           "[APIManager.SendRequestTemplate] Finish callback can't be null."));
    Api().SendRequestTemplate("http://127.0.0.1:" + std::to_string(closedPort) + "/api/v2/markers",
                              APIManager::APICustomCode::DeleteMarker, HttpMethod::Delete, nullptr, record);
    ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 1; }, 600));
    // Without a response the callback still runs: it gets the code given by the caller, which
    // tells requests apart, with success false and an empty text.
    EXPECT_EQ(outcomes[0].code, APIManager::APICustomCode::DeleteMarker);
    EXPECT_FALSE(outcomes[0].success);
    EXPECT_EQ(outcomes[0].text, "");
    EXPECT_TRUE(Logs().Has(Quorvane::Engine::LogLevel::Error,
                           "[APIManager.SendRequestTemplate] Response doesn't exist."));

    // An empty base URL makes every request fail.
    Api().Initialize(ServerInfo(""));
    // With an empty base the address is just /api/v2/markers, without scheme or host, and the
    // failure comes through the callback as for a closed port.
    Api().SendRequestTemplate(Api().GetServerUrl() + "/api/v2/markers",
                              APIManager::APICustomCode::CreateMarker, HttpMethod::Post, nullptr, record);
    ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 2; }, 600));
    EXPECT_FALSE(outcomes[1].success);
    // Extra frames give a request that was merely late the chance to show up before the count is
    // checked.
    RunFrames(3);
    EXPECT_EQ(mServer.RequestCount(), 0u);  // the request without finish callback was never sent
}

TEST_F(APIManagerTest, InitializeReadsANullMemberAsTheEmptyText)
{
    // The fixture has already called Initialize, so its lines are dropped before the count below.
    Logs().Clear();
    Api().Initialize(
        R"({"Quorvane-User-Id":null,"Quorvane-Token":"t3","Quorvane-Token-Type":null,"url":"http://127.0.0.1:1"})");
    EXPECT_EQ(Api().GetUserUID(), "");
    EXPECT_EQ(Api().GetTokenType(), "");
    // Null is not the same as missing: reading goes on after it, so url is still taken and no
    // error is logged.
    EXPECT_EQ(Api().GetServerUrl(), "http://127.0.0.1:1");
    EXPECT_EQ(Logs().CountPrefix("[APIManager.Initialize] "), 0);
}

TEST_F(APIManagerTest, InitializeKeepsWhatItReadBeforeAFailureAndNeverLogsTheToken)
{
    Api().Initialize(R"({"Quorvane-User-Id":"u2","Quorvane-Token":"t2"})");
    EXPECT_EQ(Api().GetUserUID(), "u2");
    EXPECT_EQ(Api().GetTokenType(), "Bearer");  // read after the failure: the old value stays
    EXPECT_EQ(Api().GetServerUrl(), mServer.BaseUrl());
    // url is missing as well, but reading stops at the first missing key, so just
    // Quorvane-Token-Type is named.
    EXPECT_TRUE(
        Logs().Has(Quorvane::Engine::LogLevel::Error,
                   "[APIManager.Initialize] Occur exception = The given key 'Quorvane-Token-Type' was not "
                   "present in the dictionary."));
    EXPECT_EQ(Logs().CountPrefix("[APIManager.Initialize] Stacktrace = "), 1);

    // Broken text that holds the token: the parser's message must not quote it.
    Api().Initialize(ServerInfo(mServer.BaseUrl()));
    Logs().Clear();
    // This text ends inside the token, and the next one lacks a comma right after it. Both make
    // the parser stop next to the token, where a message that quotes nearby input would include
    // it.
    Api().Initialize(R"({"Quorvane-User-Id":"user-7","Quorvane-Token":")" + std::string(kToken));
    Api().Initialize(R"({"Quorvane-Token":")" + std::string(kToken) + R"(" "url": 1})");
    EXPECT_EQ(Logs().CountPrefix("[APIManager.Initialize] Occur exception = "), 2);

    // A server that echoes the token back does not get it into the log either.
    mServer.On("GET", "/echo", [](const RecordedRequest& request) {
        // 418 is not a success status, and the body of an unsuccessful response is logged, so this
        // answer takes the token along the path to the log.
        return TestReply{418, "you sent " + request.Header("Quorvane-Token")};
    });
    Api().Initialize(ServerInfo(mServer.BaseUrl()));
    bool done = false;
    Api().SendRequestTemplate(
        mServer.BaseUrl() + "/echo", APIManager::APICustomCode::UpdateMarker, HttpMethod::Get, nullptr,
        [&](APIManager::APICustomCode, bool, const std::string& text) {
            EXPECT_EQ(text, std::string("you sent ") + kToken);  // the caller still gets it
            done = true;
        });
    ASSERT_TRUE(RunUntil([&] { return done; }, 600));
    // The token is masked in the log line alone; the text given to the callback above is
    // unchanged.
    EXPECT_TRUE(Logs().Has("[APIManager.SendRequestTemplate] Data = you sent ********"));
    ExpectNoTokenInLogs();
}

}  // namespace
