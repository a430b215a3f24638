/*
 * Sends WebRequests to a local HTTP server and checks what goes over the wire, what comes back and
 * how failures are reported. A test registers replies on the server, builds a request, calls Send,
 * and then polls the shared NetworkSession until the request is done, since transfers and their
 * completion callbacks advance in Poll. The fixture's runtime supplies that session, and TearDown
 * aborts leftover transfers before the server goes away. Redirect policy, file URL permission,
 * header checks and the body limit are tested through the final state, the error text and the
 * server's own record of requests.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/net/NetworkSession.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/TestHttpServer.h"

namespace Quorvane::Engine {
namespace {

using Tests::RecordedRequest;
using Tests::TestHttpServer;
using Tests::TestReply;

// Polls the session like the frame loop does until the request is done (bounded).
void PollUntilDone(const WebRequest& request)
{
    // The cap turns a stuck transfer into a failed check instead of an endless loop. Nothing is
    // reported here, so callers check the state afterwards.
    for (int frame = 0; frame < 5000 && !request.IsDone(); ++frame)
    {
        NetworkSession::Instance().Poll();
    }
}

class WebRequestTest : public ::testing::Test
{
protected:
    // The transfers run in this runtime's session; made first, gone last.
    Runtime mRuntime;
    void SetUp() override { NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(2)); }
    void TearDown() override
    {
        // Runs while the runtime and the server are still alive, so no transfer left by a failed
        // test carries over into their destruction. The poll wait is session state and goes back
        // to zero as well.
        NetworkSession::Instance().AbortAll();
        NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(0));
    }

    // Writes the content to a folder named after gtest's random seed and notes the path for
    // removal. The temporary stream closes at the end of its statement, so the file is complete
    // before its path is returned. Names must differ within a test, or the later content replaces
    // the earlier.
    std::filesystem::path TempFile(const std::string& name, const std::string& content)
    {
        const auto folder =
            std::filesystem::temp_directory_path() /
            ("quorvane-net-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(folder);
        auto path = folder / name;
        std::ofstream(path, std::ios::binary) << content;
        mFiles.push_back(path);
        return path;
    }

    void TearDownFiles()
    {
        // Removing a path that no longer exists is no error for std::filesystem::remove, so a test
        // may delete its own files first.
        for (const auto& path : mFiles)
        {
            std::filesystem::remove(path);
        }
    }

    // The destructor body runs before the members are destroyed, so mFiles can still be read here.
    ~WebRequestTest() override { TearDownFiles(); }

    TestHttpServer mServer;
    std::vector<std::filesystem::path> mFiles;
};

TEST_F(WebRequestTest, EachMethodGoesOnTheWireAsBuilt)
{
    mServer.On("GET", "*", [](const RecordedRequest&) { return TestReply{200, "got"}; });
    mServer.On("POST", "*", [](const RecordedRequest&) { return TestReply{201, "made"}; });
    mServer.On("PUT", "*", [](const RecordedRequest&) { return TestReply{200, "put"}; });
    mServer.On("DELETE", "*", [](const RecordedRequest&) { return TestReply{204, ""}; });

    auto get = WebRequest::Create(HttpMethod::Get, mServer.BaseUrl() + "/items?page=2");
    get->SetRequestHeader("X-First", "1");
    get->SetRequestHeader("X-Second", "2");
    get->SetRequestHeader("x-first", "one");  // replaces in place, keeps the position

    auto post = WebRequest::Create(HttpMethod::Post, mServer.BaseUrl() + "/api/v2/markers");
    // Fields are joined in the order they were added and form-encoded: [{"k":"a b"}] becomes
    // %5B%7B%22k%22%3A%22a+b%22%7D%5D, with the space as a plus sign.
    post->AddFormField("panoramaId", "P1");
    post->AddFormField("markers", R"([{"k":"a b"}])");
    post->SetRequestHeader("A-Header", "x");

    auto put = WebRequest::Create(HttpMethod::Put, mServer.BaseUrl() + "/api/v2/markers");
    // A Content-Type set by the caller keeps its place among the caller's headers, here before
    // Z-Last. The POST above sets none, so its form type is added after A-Header.
    put->SetRequestHeader("Content-Type", "application/json");
    put->SetRequestHeader("Z-Last", "z");
    put->SetRawBody(R"({"id":{"k":1}})");

    auto del = WebRequest::Create(HttpMethod::Delete, mServer.BaseUrl() + "/api/v2/markers/abc");

    // Each request finishes before the next is sent, so the server records them in the same order
    // as the expected table below. The DELETE's empty 204 reply must count as a response too.
    for (auto* request : {get.get(), post.get(), put.get(), del.get()})
    {
        request->Send();
        PollUntilDone(*request);
        ASSERT_TRUE(request->HasResponse()) << request->GetUrl() << ": " << request->GetError();
    }

    const auto requests = mServer.Requests();
    ASSERT_EQ(requests.size(), 4u);
    const struct
    {
        const char* method;
        const char* target;
        // The whole list is compared, so a changed order fails and so does an extra header. GET
        // and DELETE have no body and therefore carry no Content-Length.
        std::vector<std::string> headerNames;
        const char* body;
    } expected[] = {
        {"GET", "/items?page=2", {"Host", "Accept", "Accept-Encoding", "X-First", "X-Second"}, ""},
        {"POST",
         "/api/v2/markers",
         {"Host", "Accept", "Accept-Encoding", "A-Header", "Content-Type", "Content-Length"},
         "panoramaId=P1&markers=%5B%7B%22k%22%3A%22a+b%22%7D%5D"},
        {"PUT",
         "/api/v2/markers",
         {"Host", "Accept", "Accept-Encoding", "Content-Type", "Z-Last", "Content-Length"},
         R"({"id":{"k":1}})"},
        {"DELETE", "/api/v2/markers/abc", {"Host", "Accept", "Accept-Encoding"}, ""},
    };
    for (size_t i = 0; i < requests.size(); ++i)
    {
        EXPECT_EQ(requests[i].method, expected[i].method);
        EXPECT_EQ(requests[i].target, expected[i].target);
        EXPECT_EQ(requests[i].HeaderNames(), expected[i].headerNames) << expected[i].method;
        EXPECT_EQ(requests[i].body, expected[i].body);
    }
    // The value set last wins although its name was written in lower case: header names match
    // without regard to case.
    EXPECT_EQ(requests[0].Header("X-First"), "one");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[2].Header("Content-Type"), "application/json");
}

TEST_F(WebRequestTest, ResponsesReportStatusMessageBodyAndError)
{
    mServer.On("GET", "/ok", [](const RecordedRequest&) { return TestReply{200, "hello"}; });
    mServer.On("GET", "/created", [](const RecordedRequest&) { return TestReply{201, "[]"}; });
    mServer.On("GET", "/missing", [](const RecordedRequest&) { return TestReply{404, "nope"}; });
    mServer.On("GET", "/broken", [](const RecordedRequest&) { return TestReply{500, "oops"}; });

    // A 404 or 500 is still a response: status, message and body stay readable. Only IsSuccess
    // turns false and the error is filled, built as "HTTP 404 Not Found" from the status and its
    // message.
    const struct
    {
        const char* path;
        long status;
        const char* message;
        const char* body;
        bool success;
        const char* error;
    } cases[] = {
        {"/ok", 200, "OK", "hello", true, ""},
        {"/created", 201, "Created", "[]", true, ""},
        {"/missing", 404, "Not Found", "nope", false, "HTTP 404 Not Found"},
        {"/broken", 500, "Internal Server Error", "oops", false, "HTTP 500 Internal Server Error"},
    };
    for (const auto& c : cases)
    {
        auto request = WebRequest::Create(HttpMethod::Get, mServer.BaseUrl() + c.path);
        request->Send();
        PollUntilDone(*request);
        EXPECT_TRUE(request->IsDone());
        EXPECT_TRUE(request->HasResponse()) << c.path;
        EXPECT_EQ(request->GetStatusCode(), c.status);
        EXPECT_EQ(request->GetStatusMessage(), c.message);
        EXPECT_EQ(request->GetBody(), c.body);
        EXPECT_EQ(request->IsSuccess(), c.success) << c.path;
        EXPECT_EQ(request->GetError(), c.error);
        // Progress reaches 1 for the error statuses as well, so it tells that the transfer ended
        // and not that it succeeded.
        EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    }
}

TEST_F(WebRequestTest, TransfersWithoutAResponseFailWithAnError)
{
    // A port that was just free and is closed again refuses the connection.
    int closedPort = 0;
    {
        TestHttpServer gone;
        closedPort = gone.Port();
    }
    const auto missingFile = std::filesystem::temp_directory_path() / "quorvane-no-such-file.jpg";
    // Each case ends without an HTTP status for a different reason: a refused connection, a scheme
    // that is not supported, text that is no URL, an empty string, and a missing file named once
    // by URL and once by bare path.
    const std::string cases[] = {
        "http://127.0.0.1:" + std::to_string(closedPort) + "/x",
        "ftp://127.0.0.1/x",
        "not a url",
        "",
        "file://" + missingFile.string(),
        missingFile.string(),
    };
    for (const auto& url : cases)
    {
        auto request = WebRequest::Create(HttpMethod::Get, url);
        // With file URLs allowed, the missing file cannot fail merely for lack of permission.
        request->SetAllowFileUrls(true);
        request->Send();
        PollUntilDone(*request);
        EXPECT_TRUE(request->IsDone()) << url;
        // Failed here means that no response came at all, unlike a 404, which has one. The status
        // code then stays 0.
        EXPECT_EQ(request->GetState(), WebRequestState::Failed) << url;
        EXPECT_FALSE(request->HasResponse());
        EXPECT_FALSE(request->IsSuccess());
        EXPECT_FALSE(request->GetError().empty()) << url;
        EXPECT_EQ(request->GetStatusCode(), 0);
    }
}

TEST_F(WebRequestTest, FileUrlsReadLocalFilesOnlyWhenAllowed)
{
    static constexpr char kBytes[] = "\x89PNG\r\n\x1a\n binary \0 bytes";
    // The explicit length keeps the bytes behind the inner zero, where a plain C string would end;
    // the minus one drops the literal's own terminator.
    const std::string content(kBytes, sizeof(kBytes) - 1);  // the inner zero byte included
    // The space and the # have to be escaped in the URL. A bare # would start a fragment and cut
    // the path off after "photo ".
    const auto path = TempFile("photo #1.png", content);
    const std::string url = UrlCoding::FileUrlFromPath(path.string());

    auto allowed = WebRequest::Create(HttpMethod::Get, url);
    allowed->SetAllowFileUrls(true);
    allowed->Send();
    PollUntilDone(*allowed);
    EXPECT_TRUE(allowed->HasResponse()) << allowed->GetError();
    EXPECT_TRUE(allowed->IsSuccess());
    EXPECT_EQ(allowed->GetBody(), content);
    EXPECT_EQ(allowed->GetError(), "");

    // The same URL without the permission: refusing local files is the default, and nothing of the
    // file may show up in the body.
    auto refused = WebRequest::Create(HttpMethod::Get, url);
    refused->Send();
    PollUntilDone(*refused);
    EXPECT_EQ(refused->GetState(), WebRequestState::Failed);
    EXPECT_TRUE(refused->GetBody().empty());
}

TEST_F(WebRequestTest, HeadersThatCouldSmuggleMoreHeadersFailTheRequestUnsent)
{
    // The server would answer any GET, so the request count of zero at the end shows that nothing
    // was sent, not that nothing was served.
    mServer.On("GET", "*", [](const RecordedRequest&) { return TestReply{200, ""}; });
    // Line breaks in a value or a name could start a new header line, a colon would move the
    // border between name and value, and an empty name is no header. The last value needs its
    // explicit length of 3, or the string would stop at the zero byte.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"Evil", "x\r\nX-Injected: yes"},
        {"Token", "abc\n"},
        {"Bad\nName", "v"},
        {"Colon:Name", "v"},
        {"", "v"},
        {"Nul", std::string("a\0b", 3)},
    };
    for (const auto& [name, value] : bad)
    {
        auto request = WebRequest::Create(HttpMethod::Get, mServer.BaseUrl() + "/h");
        int calls = 0;
        request->SetOnComplete([&](WebRequest&) { ++calls; });
        request->SetRequestHeader("Good", "1");
        request->SetRequestHeader(name, value);
        // The bad header is not stored, so only "Good" is left. The request still remembers the
        // refusal, and that is what makes it fail after Send.
        EXPECT_EQ(request->GetRequestHeaders().size(), 1u);
        request->Send();
        // Never inside the sender's call.
        EXPECT_EQ(calls, 0);
        // The failure is delivered by a later Poll, just like a normal completion, so code that
        // sends a request need not expect its callback to run before Send returns.
        PollUntilDone(*request);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(request->GetState(), WebRequestState::Failed) << name;
        EXPECT_NE(request->GetError().find("Header refused"), std::string::npos) << request->GetError();
    }
    EXPECT_EQ(mServer.RequestCount(), 0u);
    // Requests that fail unsent must leave the session's active list too.
    EXPECT_EQ(NetworkSession::Instance().GetActiveCount(), 0u);
}

TEST_F(WebRequestTest, RedirectsAreFollowedButNeverOntoLocalFiles)
{
    const auto secret = TempFile("secret.txt", "local secret");
    mServer.On("GET", "/ok", [](const RecordedRequest&) { return TestReply{200, "landed"}; });
    mServer.On("GET", "/hop", [](const RecordedRequest&) {
        return TestReply{302, "", "text/plain", {{"Location", "/ok"}}};
    });
    // The redirect points at a file that really exists, so the request can only fail because the
    // hop is refused and not because the file is missing.
    mServer.On("GET", "/to-file", [&secret](const RecordedRequest&) {
        return TestReply{302, "", "text/plain", {{"Location", UrlCoding::FileUrlFromPath(secret.string())}}};
    });

    auto hop = WebRequest::Create(HttpMethod::Get, mServer.BaseUrl() + "/hop");
    hop->Send();
    PollUntilDone(*hop);
    // Status, message and body belong to the last hop; the 302 in between is not visible to the
    // caller.
    EXPECT_EQ(hop->GetStatusCode(), 200);
    EXPECT_EQ(hop->GetStatusMessage(), "OK");
    EXPECT_EQ(hop->GetBody(), "landed");

    auto toFile = WebRequest::Create(HttpMethod::Get, mServer.BaseUrl() + "/to-file");
    toFile->SetAllowFileUrls(true);  // even then a redirect never reaches a local file
    toFile->Send();
    PollUntilDone(*toFile);
    EXPECT_EQ(toFile->GetState(), WebRequestState::Failed);
    // Looks for the file's text instead of an empty body, since what matters is that no local
    // content gets through.
    EXPECT_EQ(toFile->GetBody().find("local secret"), std::string::npos);
    EXPECT_FALSE(toFile->GetError().empty());
}

TEST_F(WebRequestTest, SameOriginRequestsNeverFollowARedirectElsewhere)
{
    // Has its own port and therefore another origin, even on the same host. It answers every GET
    // and POST, so a redirect followed by mistake would show up as a success and in its request
    // count.
    TestHttpServer other;
    other.On("POST", "*", [](const RecordedRequest&) { return TestReply{200, "stolen"}; });
    other.On("GET", "*", [](const RecordedRequest&) { return TestReply{200, "stolen"}; });
    // The 307 and 308 statuses keep the method and the body, so a client that follows them repeats
    // the whole POST at the new address. That is why crossing to another origin matters here: the
    // token header and the JSON could travel along.
    mServer.On("POST", "/same", [](const RecordedRequest&) {
        return TestReply{307, "", "text/plain", {{"Location", "/landed"}}};
    });
    mServer.On("POST", "/landed", [](const RecordedRequest& r) {
        return TestReply{200, "landed " + r.body};
    });
    mServer.On("POST", "/away", [&other](const RecordedRequest&) {
        return TestReply{307, "", "text/plain", {{"Location", other.BaseUrl() + "/api"}}};
    });
    // A Location that starts with two slashes takes its scheme from the current request but names
    // a new host and port. It must not be mistaken for a path on the same server.
    mServer.On("POST", "/scheme-relative", [&other](const RecordedRequest&) {
        return TestReply{
            308, "", "text/plain", {{"Location", "//localhost:" + std::to_string(other.Port()) + "/api"}}};
    });
    mServer.On("GET", "/download", [&other](const RecordedRequest&) {
        return TestReply{302, "", "text/plain", {{"Location", other.BaseUrl() + "/picture"}}};
    });
    // Sends one POST with a token header and a JSON body under the given policy and returns it
    // finished, so the checks below can read the result straight away.
    auto post = [&](const std::string& path, RedirectPolicy policy) {
        auto request = WebRequest::Create(HttpMethod::Post, mServer.BaseUrl() + path);
        request->SetRedirectPolicy(policy);
        request->SetRequestHeader("Quorvane-Token", "secret-token");
        request->SetRawBody("{\"a\":1}");
        request->Send();
        PollUntilDone(*request);
        return request;
    };
    auto same = post("/same", RedirectPolicy::SameOrigin);
    EXPECT_EQ(same->GetStatusCode(), 200);
    // The handler echoes the body it received, so this text shows that the JSON was sent again
    // after the redirect.
    EXPECT_EQ(same->GetBody(), "landed {\"a\":1}");
    for (const char* path : {"/away", "/scheme-relative"})
    {
        auto away = post(path, RedirectPolicy::SameOrigin);
        EXPECT_EQ(away->GetState(), WebRequestState::Failed) << path;
        EXPECT_FALSE(away->IsSuccess());
        EXPECT_NE(away->GetError().find("Redirect refused"), std::string::npos) << away->GetError();
    }
    // Has to be checked before the download below, which does reach the other server and raises
    // its count.
    EXPECT_EQ(other.RequestCount(), 0u);
    // Downloads follow redirects anywhere (over http and https).
    auto download = WebRequest::Create(HttpMethod::Get, mServer.BaseUrl() + "/download");
    download->Send();
    PollUntilDone(*download);
    // This is simply the other server's reply. Getting it shows that a request with no policy set
    // may cross to another origin.
    EXPECT_EQ(download->GetBody(), "stolen");
}

TEST_F(WebRequestTest, CompletionCallbackRunsOnceInsidePollEvenWhenTheSenderLetGo)
{
    mServer.On("GET", "/ok", [](const RecordedRequest&) { return TestReply{200, "fine"}; });
    int calls = 0;
    std::string seenBody;
    // True only while the loop below is inside Poll, so a callback run from Send or from anywhere
    // else fails the check within it.
    bool insidePoll = false;
    {
        // The local handle ends with this block, before any Poll. The session has to keep the
        // request alive until its callback has run, and the callback's captures therefore live
        // outside the block.
        auto request = WebRequest::Create(HttpMethod::Get, mServer.BaseUrl() + "/ok");
        request->SetOnComplete([&](WebRequest& done) {
            ++calls;
            seenBody = done.GetBody();
            EXPECT_TRUE(insidePoll);
        });
        request->Send();
        request->Send();  // a second send does nothing
    }
    // Cannot use PollUntilDone, because no handle to the request is left; the callback's counter
    // ends the loop instead.
    for (int frame = 0; frame < 5000 && calls == 0; ++frame)
    {
        insidePoll = true;
        NetworkSession::Instance().Poll();
        insidePoll = false;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenBody, "fine");
    // With no transfer left active, the repeated Send has not left a second one running.
    EXPECT_EQ(NetworkSession::Instance().GetActiveCount(), 0u);
}

TEST_F(WebRequestTest, AbortEndsAHangingRequestAndCallsBackOnce)
{
    mServer.Hang("GET", "/never");
    auto request = WebRequest::Create(HttpMethod::Get, mServer.BaseUrl() + "/never");
    int calls = 0;
    request->SetOnComplete([&](WebRequest&) { ++calls; });
    request->Send();
    // Polls until the server has seen the request, so that Abort meets a transfer under way and
    // not one that has yet to leave.
    for (int frame = 0; frame < 5000 && mServer.RequestCount() == 0; ++frame)
    {
        NetworkSession::Instance().Poll();
    }
    EXPECT_FALSE(request->IsDone());
    request->Abort();
    // A second Abort changes nothing. No Poll runs between here and the count of 1 below, so for
    // an abort the callback runs inside the call itself, unlike a normal completion.
    request->Abort();
    EXPECT_EQ(request->GetState(), WebRequestState::Aborted);
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->HasResponse());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(NetworkSession::Instance().GetActiveCount(), 0u);
}

TEST_F(WebRequestTest, BodiesAboveTheLimitFailInsteadOfFillingMemory)
{
    // The body has 64 * 1024 = 65536 bytes, far above the 1024 allowed below.
    mServer.On("GET", "/big", [](const RecordedRequest&) {
        return TestReply{200, std::string(std::size_t{64} * 1024, 'x')};
    });
    auto request = WebRequest::Create(HttpMethod::Get, mServer.BaseUrl() + "/big");
    request->SetMaxBodyBytes(1024);
    request->Send();
    PollUntilDone(*request);
    // Going over the limit fails the whole request although the server answered 200. The part
    // already received is dropped, so callers never see a cut-off body.
    EXPECT_EQ(request->GetState(), WebRequestState::Failed);
    EXPECT_EQ(request->GetError(), "Response body is larger than 1024 bytes");
    EXPECT_TRUE(request->GetBody().empty());
}

}  // namespace
}  // namespace Quorvane::Engine
