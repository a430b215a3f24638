/*
 * Runs real HTTP and HTTPS transfers from WebRequest to a test server in the same process. Send
 * starts a transfer, and the test then polls the session, directly or by stepping a Player, until
 * the request is done. Each such loop has a bound on frames or time, so a transfer that never ends
 * fails the test instead of hanging it. Settings such as the poll wait and the CA file belong to
 * the shared session and have to be set before the requests they should affect.
 */
#include "engine/net/NetworkSession.h"
#include "engine/runtime/Runtime.h"

#include <thread>

#include <gtest/gtest.h>

#include "engine/net/WebRequest.h"
#include "engine/runtime/Player.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/TestHttpServer.h"

namespace Quorvane::Engine {
namespace {

using Tests::RecordedRequest;
using Tests::TestCertificate;
using Tests::TestHttpServer;
using Tests::TestReply;

class NetworkSessionTest : public ::testing::Test
{
protected:
    // The transfers run in this runtime's session; made first, gone last.
    Runtime mRuntime;
    // With up to 2 ms of waiting per poll, the loops of 5000 frames give a transfer about ten
    // seconds at most without spinning.
    void SetUp() override { NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(2)); }

    // Returns the request even when the bound ran out first, so callers have to check IsDone
    // themselves.
    static std::shared_ptr<WebRequest> Fetch(const std::string& url)
    {
        auto request = WebRequest::Create(HttpMethod::Get, url);
        request->Send();
        for (int frame = 0; frame < 5000 && !request->IsDone(); ++frame)
        {
            NetworkSession::Instance().Poll();
        }
        return request;
    }
};

TEST_F(NetworkSessionTest, TlsVerifiesThePeerAgainstTheTrustedAuthorities)
{
    TestCertificate serverCertificate;
    TestCertificate otherCertificate;
    ASSERT_TRUE(serverCertificate.IsValid());
    ASSERT_TRUE(otherCertificate.IsValid());
    TestHttpServer server(
        TestHttpServer::Tls{serverCertificate.CertificateFile(), serverCertificate.KeyFile()});
    server.On("GET", "/secure", [](const RecordedRequest&) { return TestReply{200, "over tls"}; });

    // The server always presents the first certificate; only the trusted file changes. With an
    // empty file name the system store alone decides, and it does not know a certificate made for
    // this test.
    const struct
    {
        const char* what;
        std::string caFile;
        bool reaches;
    } cases[] = {
        {"trusted certificate", serverCertificate.CertificateFile(), true},
        {"certificate of someone else", otherCertificate.CertificateFile(), false},
        {"system store only", "", false},
    };
    for (const auto& c : cases)
    {
        // Set anew for each case before its request starts, or the previous case's authority would
        // still apply.
        NetworkSession::Instance().SetCaFile(c.caFile);
        const auto request = Fetch(server.BaseUrl() + "/secure");
        EXPECT_TRUE(request->IsDone()) << c.what;
        EXPECT_EQ(request->HasResponse(), c.reaches) << c.what << ": " << request->GetError();
        if (c.reaches)
        {
            EXPECT_EQ(request->GetStatusCode(), 200);
            EXPECT_EQ(request->GetBody(), "over tls");
        }
        else
        {
            EXPECT_EQ(request->GetState(), WebRequestState::Failed);
            // The text has to mention the certificate, so a refused connection or a timeout cannot
            // pass for a failed verification.
            EXPECT_NE(request->GetError().find("certificate"), std::string::npos) << request->GetError();
        }
    }
    // A failed handshake never reaches the handler.
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(NetworkSessionTest, SameOriginRequestsNeverFollowARedirectFromHttpsToHttp)
{
    TestCertificate certificate;
    ASSERT_TRUE(certificate.IsValid());
    TestHttpServer secure(TestHttpServer::Tls{certificate.CertificateFile(), certificate.KeyFile()});
    TestHttpServer plain;
    // This server would answer with 200, so following the redirect would show up both as a success
    // and in its request count.
    plain.On("PUT", "*", [](const RecordedRequest&) { return TestReply{200, "in the clear"}; });
    secure.On("PUT", "/api", [&plain](const RecordedRequest&) {
        // Status 307 keeps the method and the body, so a client that followed it would repeat the
        // whole PUT over plain HTTP.
        return TestReply{307, "", "text/plain", {{"Location", plain.BaseUrl() + "/api"}}};
    });
    NetworkSession::Instance().SetCaFile(certificate.CertificateFile());
    auto request = WebRequest::Create(HttpMethod::Put, secure.BaseUrl() + "/api");
    request->SetRedirectPolicy(RedirectPolicy::SameOrigin);
    request->SetRequestHeader("Quorvane-Token", "secret-token");
    request->SetRawBody("{}");
    request->Send();
    for (int frame = 0; frame < 5000 && !request->IsDone(); ++frame)
    {
        NetworkSession::Instance().Poll();
    }
    EXPECT_EQ(request->GetState(), WebRequestState::Failed);
    EXPECT_NE(request->GetError().find("Redirect refused"), std::string::npos) << request->GetError();
    // No request arrived at all, so neither the token header nor the body was sent unencrypted.
    EXPECT_EQ(plain.RequestCount(), 0u);
}

// Frames of a fixed clock until the request is done; -1 when it was not within the bound.
int FramesUntilDone(Player& player, const WebRequest& request, int maxFrames)
{
    // Steps before it checks, so a request that is already done still costs one frame and gives 1.
    for (int frame = 1; frame <= maxFrames; ++frame)
    {
        player.Step();
        if (request.IsDone())
        {
            return frame;
        }
    }
    return -1;
}

// The stall time runs on the player's clock: the player brings its own runtime and session.
TEST(NetworkSessionStallTest, TransfersThatStallOrDripFailAfterTheStallTime)
{
    TestHttpServer server;
    server.Hang("GET", "/silent");
    // Data keeps arriving here, yet the transfer must fail as well: a trickle of bytes is not
    // enough to hold off the stall time.
    server.On("GET", "/drip", [](const RecordedRequest&) {
        TestReply reply{200, std::string(100000, 'x')};
        reply.dripMilliseconds = 20;
        return reply;
    });
    server.On("GET", "/slow-but-moving", [](const RecordedRequest&) {
        TestReply reply{200, std::string(3000, 'y')};
        reply.dripMilliseconds = 0;
        return reply;
    });
    // Each Step advances this clock by 1/60 second however long it really takes, so stall times
    // can be counted in frames.
    Player player(std::make_unique<FixedClock>(1.0 / 60.0));
    NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(2));
    const int stallFrames = static_cast<int>(WebRequest::kDefaultStallSeconds * 60);
    for (const char* path : {"/silent", "/drip"})
    {
        auto request = WebRequest::Create(HttpMethod::Get, server.BaseUrl() + path);
        request->Send();
        // The upper bound is twenty times the stall time, to leave room for bytes that arrive
        // along the way. The check below sets the lower bound: giving up early is a failure too.
        const int frames = FramesUntilDone(player, *request, stallFrames * 20);
        EXPECT_GE(frames, stallFrames) << path;
        EXPECT_EQ(request->GetState(), WebRequestState::Failed) << path;
        EXPECT_NE(request->GetError().find("Transfer stalled"), std::string::npos) << request->GetError();
    }
    // Shorter stall times are the caller's choice; a transfer that answers is never cut short.
    auto quick = WebRequest::Create(HttpMethod::Get, server.BaseUrl() + "/silent");
    quick->SetStallSeconds(2.0);
    quick->Send();
    // Two seconds at 60 frames each make 120, so the shorter time must not fire before that frame.
    EXPECT_GE(FramesUntilDone(player, *quick, 5000), 120);
    auto answered = WebRequest::Create(HttpMethod::Get, server.BaseUrl() + "/slow-but-moving");
    answered->Send();
    EXPECT_GT(FramesUntilDone(player, *answered, 5000), 0);
    EXPECT_TRUE(answered->IsSuccess());
    NetworkSession::Instance().AbortAll();
}

TEST_F(NetworkSessionTest, PollNeverBlocksWithoutAWaitAndManyTransfersRunAtOnce)
{
    TestHttpServer server;
    server.Hang("GET", "/slow");
    // Echoes the path, so each body can be matched to its request. The hanging /slow route has to
    // win over this wildcard, as the test relies on that request staying open.
    server.On("GET", "*", [](const RecordedRequest& request) { return TestReply{200, request.target}; });
    // Replaces the 2 ms wait from SetUp.
    NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(0));

    auto slow = WebRequest::Create(HttpMethod::Get, server.BaseUrl() + "/slow");
    slow->Send();
    std::vector<std::shared_ptr<WebRequest>> fast;
    for (int i = 0; i < 12; ++i)
    {
        fast.push_back(WebRequest::Create(HttpMethod::Get, server.BaseUrl() + "/n" + std::to_string(i)));
        fast.back()->Send();
    }
    // The 12 quick requests and the hanging one count as active straight after Send, before the
    // first poll.
    EXPECT_EQ(NetworkSession::Instance().GetActiveCount(), 13u);
    const auto allFastDone = [&] {
        for (const auto& request : fast)
        {
            if (!request->IsDone())
            {
                return false;
            }
        }
        return true;
    };
    // Without a wait each poll returns at once; many polls are needed, and the hanging one
    // does not hold up the others. The bound is generous real time: the server runs on its own
    // threads, which a loaded machine may schedule late.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!allFastDone() && std::chrono::steady_clock::now() < deadline)
    {
        NetworkSession::Instance().Poll();
        // The polls do not wait, so this offers the processor to the server's threads.
        std::this_thread::yield();
    }
    // Stops here on failure, since the bodies below mean nothing for requests that have not
    // finished.
    ASSERT_TRUE(allFastDone());
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(fast[i]->GetBody(), "/n" + std::to_string(i));
    }
    EXPECT_FALSE(slow->IsDone());
    EXPECT_EQ(NetworkSession::Instance().GetActiveCount(), 1u);
    NetworkSession::Instance().AbortAll();
    // Ending a request on purpose gives Aborted, a different state from the Failed of a transfer
    // that went wrong.
    EXPECT_EQ(slow->GetState(), WebRequestState::Aborted);
}

TEST_F(NetworkSessionTest, CallbacksMayStartTheNextRequest)
{
    TestHttpServer server;
    server.On("GET", "*", [](const RecordedRequest& request) { return TestReply{200, request.target}; });
    std::vector<std::string> bodies;
    // The function refers to itself and to the bodies by reference, so both must outlive the
    // requests it starts.
    std::function<void(int)> chain = [&](int step) {
        auto request = WebRequest::Create(HttpMethod::Get, server.BaseUrl() + "/step" + std::to_string(step));
        // The step is captured by value because the parameter is gone by the time the callback
        // runs. The local request pointer is gone too, so something else has to keep the request
        // alive until then.
        request->SetOnComplete([&, step](WebRequest& done) {
            bodies.push_back(done.GetBody());
            if (step < 3)
            {
                // Runs while Poll is still delivering the finished request, so the session must
                // accept a new transfer at that moment. Step 3 starts none, which ends the chain.
                chain(step + 1);
            }
        });
        request->Send();
    };
    chain(1);
    for (int frame = 0; frame < 5000 && bodies.size() < 3; ++frame)
    {
        NetworkSession::Instance().Poll();
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"/step1", "/step2", "/step3"}));
}

}  // namespace
}  // namespace Quorvane::Engine
