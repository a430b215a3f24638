/*
 * Downloads through WebDownload from a small HTTP server and from a temp folder, and checks the
 * bytes, the error text and the decoded texture. The fixture replaces the process-wide texture
 * decoder with one that counts its calls and returns a TextAsset, so the tests can see how often
 * decoding ran without needing real pictures. A test starts a download, lets Wait drive both the
 * network session and the file reader, and only then judges the outcome.
 */
#include "engine/net/WebDownload.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/net/NetworkSession.h"
#include "engine/runtime/AssetDecoding.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TextAsset.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHttpServer.h"

namespace Quorvane::Engine {
namespace {

using Tests::RecordedRequest;
using Tests::TestReply;

class WebDownloadTest : public ::testing::Test
{
protected:
    // The transfers run in this runtime's session; made first, gone last.
    Runtime mRuntime;
    WebDownloadTest()
    {
        NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(2));
        // The lambda captures this, so it must not stay installed longer than the fixture lives;
        // the destructor puts nullptr in its place. It takes whatever bytes it gets, which is why
        // the short made-up JPEG strings below can count as textures.
        AssetDecoding::SetTextureDecoder([this](const std::string& name, std::span<const std::uint8_t> bytes,
                                                int) {
            ++mDecodes;
            return std::make_shared<TextAsset>(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        });
        mServer.On("GET", "/a.jpg", [](const RecordedRequest&) {
            return TestReply{200, "\xFF\xD8\xFF jpeg"};
        });
    }
    ~WebDownloadTest() override { AssetDecoding::SetTextureDecoder(nullptr); }

    // Server transfers move forward in Poll and local files on the reader's worker, so each round
    // serves both. It gives up after 5000 rounds instead of hanging, so callers still have to
    // check IsDone.
    static void Wait(const WebDownload& download)
    {
        // Local files are read by the runtime's file reader on its worker, in real time.
        for (int frame = 0; frame < 5000 && !download.IsDone(); ++frame)
        {
            NetworkSession::Instance().Poll();
            Runtime::Get().GetFileReader().WaitIdle(std::chrono::milliseconds(1));
        }
    }

    Tests::TestHttpServer mServer;
    Tests::TempFolder mFolder;
    int mDecodes = 0;
};

TEST_F(WebDownloadTest, DownloadsFromServersFileUrlsAndPlainPaths)
{
    const std::string path = mFolder.Write("thumb s.jpg", "\xFF\xD8\xFF local");
    // The plain path keeps its space, while the file URL spells it %20 and has to be decoded to
    // find "thumb s.jpg". Cutting the path at its last slash leaves the folder for the URL.
    const struct
    {
        std::string url;
        std::string bytes;
    } cases[] = {
        {mServer.BaseUrl() + "/a.jpg", "\xFF\xD8\xFF jpeg"},
        {path, "\xFF\xD8\xFF local"},
        {"file://" + path.substr(0, path.rfind('/')) + "/thumb%20s.jpg", "\xFF\xD8\xFF local"},
    };
    for (const auto& c : cases)
    {
        auto download = WebDownload::Start(c.url);
        EXPECT_EQ(download->GetError(), "");
        // Nothing before it is done (a local read may be done already: the worker is quick).
        if (download->GetTexture("early") != nullptr)
        {
            EXPECT_TRUE(download->IsDone()) << c.url;
            // Only a local read can be finished this early: a server answer needs a Poll, and none
            // has run since Start.
            EXPECT_NE(c.url, mServer.BaseUrl() + "/a.jpg");
        }
        Wait(*download);
        ASSERT_TRUE(download->IsDone()) << c.url;
        EXPECT_EQ(download->GetError(), "") << c.url;
        EXPECT_EQ(std::string(download->GetBytes().begin(), download->GetBytes().end()), c.bytes);
        auto texture = download->GetTexture("t");
        ASSERT_NE(texture, nullptr);
        // Asking again gives the same object, and the count stays at 1 even if the early call
        // above already did the decoding.
        EXPECT_EQ(download->GetTexture("t"), texture);
        EXPECT_EQ(download->GetDecodeCount(), 1);
    }
    EXPECT_EQ(mDecodes, 3);
}

TEST_F(WebDownloadTest, FailuresReportAnErrorAndNoTexture)
{
    // One URL the server has no handler for and one path with no file behind it, so both sources
    // are seen to fail.
    const std::string cases[] = {mServer.BaseUrl() + "/missing.jpg", (mFolder.Path() / "none.jpg").string()};
    for (const auto& url : cases)
    {
        auto download = WebDownload::Start(url);
        Wait(*download);
        EXPECT_TRUE(download->IsDone());
        EXPECT_FALSE(download->GetError().empty()) << url;
        EXPECT_EQ(download->GetTexture("x"), nullptr);
    }
    // A failed download must not even reach the decoder.
    EXPECT_EQ(mDecodes, 0);
}

TEST_F(WebDownloadTest, ALocalPhotoThatIsNoRegularFileFailsWithoutBlocking)
{
    const std::string fifo = (mFolder.Path() / "photo.jpg").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Reading the FIFO would wait for a writer that never comes and /dev/zero has no end, so both
    // must be refused by their file type before a read.
    for (const std::string& url : {fifo, "file://" + fifo, std::string("/dev/zero")})
    {
        auto download = WebDownload::Start(url);
        Wait(*download);
        ASSERT_TRUE(download->IsDone()) << url;
        EXPECT_NE(download->GetError().find("Not a regular file"), std::string::npos) << download->GetError();
        EXPECT_EQ(download->GetTexture("x"), nullptr);
    }
    EXPECT_EQ(mDecodes, 0);
}

}  // namespace
}  // namespace Quorvane::Engine
