/*
 * Sends requests as JSON text through a MainModel and checks what it opens, what its queries
 * answer, which images it asks for and what it logs. Most tests follow one path: they take a base
 * request, edit it, pass it to Open, and then read the returned UID, path and markers together
 * with the model, mServices and the log. An empty path is the sign that the model fell back
 * instead of opening a picture. mServices->mImageFrames sets how many frames a fake image takes,
 * while -1 goes with real downloads from a local HTTP server. Tests about order and timing rely on
 * running the frames themselves.
 */
#include "module/core/MainModel.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/graphics/GraphicsStats.h"
#include "engine/graphics/Texture2D.h"
#include "engine/net/NetworkSession.h"
#include "module/core/commands/NotifyModuleRefreshProfileCommand.h"
#include "module/core/commands/NotifyModuleScanCommand.h"
#include "module/resources/ResourcesManager.h"
#include "tests/module/core/MainModelTestFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHttpServer.h"

using Quorvane::Engine::Json;
using Quorvane::Engine::LogLevel;
using Quorvane::Engine::Vector3;
using Quorvane::Module::StandPoint::StandPointData;
using Quorvane::Testing::MainModelFixture;

namespace {

using Strings = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests a suite name of their own, apart from the fuzz
// test that shares the same base.
class MainModelTest : public MainModelFixture
{
};

// The reference run: the IDs, marker lists and settings checked here are the ones later tests
// expect to find again after a failed, superseded or photo-only request.
TEST_F(MainModelTest, PreviewLoadsTheBuildingAndOpensTheCurrentPanoramaWithItsMarkers)
{
    Opened opened = Open(Request("preview.json"));

    EXPECT_EQ(opened.uid, "PnLiving01");
    EXPECT_EQ(opened.path, PanoramaFile("PnLiving01"));
    EXPECT_TRUE(std::filesystem::exists(opened.path));
    // The markers handed over are the model's own instances.
    ASSERT_EQ(opened.markers.size(), 3u);
    // Comparing vectors of shared pointers compares the pointers, so equal-looking copies would
    // fail here. The next line does the same for the list: a loaded panorama hands out one list,
    // not a new one per call.
    EXPECT_EQ(opened.markers, *mModel->GetMarkers("PnLiving01"));
    EXPECT_EQ(mModel->GetMarkers("PnLiving01"), mModel->GetMarkers("PnLiving01"));

    EXPECT_EQ(mModel->CurrentBuildingUID(), "Bq7LmK2xPa");
    EXPECT_EQ(mModel->GetBuildingInfo("Bq7LmK2xPa")->GetName(),
              std::optional<std::string>("Harbour View Residence"));
    EXPECT_EQ(PanoramaIds(), (Strings{"PnLiving01", "PnCourt02", "PnStreet03"}));
    EXPECT_EQ(MarkerIds("PnLiving01"), (Strings{"MkA1", "MkA2", "MkA3"}));
    EXPECT_EQ(MarkerIds("PnCourt02"), (Strings{"MkB1", "MkB2"}));
    EXPECT_EQ(MarkerIds("PnStreet03"), (Strings{"MkC1", "MkC2", "MkC3"}));

    const MainModel::UISetting& setting = mModel->GetUISetting();
    EXPECT_EQ(setting.Entry, MainModel::EntryPoint::Preview);
    EXPECT_FALSE(setting.IsShowTopLogoWhenOffline);
    EXPECT_TRUE(setting.IsShowMarkerEditorButton);
    EXPECT_TRUE(mModel->IsPreview());
    EXPECT_TRUE(mModel->IsShowBuildingLogo());
    EXPECT_TRUE(mModel->IsShowTopLogo("PnLiving01"));
    EXPECT_FALSE(mModel->IsShowTopLogo("PnCourt02"));
    EXPECT_EQ(mModel->GetUserUID(), "UsR4n8Tq");
    EXPECT_TRUE(mModel->IsCustomBranding());
    EXPECT_TRUE(mModel->IsInAPPEdit());
    EXPECT_TRUE(mModel->IsShowFloorPlanWaterMark());
    EXPECT_EQ(mModel->GetPanoramaRotation("PnCourt02"), Vector3(0.0f, -120.0f, 0.0f));
    EXPECT_FALSE(mModel->IsLoading());

    // The spinner went on once, with no text; the REST client got the server information.
    EXPECT_EQ(mServices->mLoadingCircle, (std::vector<std::pair<bool, std::string>>{{true, ""}}));
    ASSERT_EQ(mServices->mServerInfo.size(), 1u);
    // The REST client needs the real token, so it arrives here in full. Only the log hides it,
    // which the last check of this test covers.
    EXPECT_EQ(Json::parse(mServices->mServerInfo[0])["Quorvane-Token"], kToken);

    // Matching by prefix keeps the logged data out of the expectation, and a count of exactly one
    // also catches a part that is logged twice.
    EXPECT_EQ(Logs().CountPrefix("[MainModel.ProcessRawJSON] {"), 1);
    EXPECT_EQ(Logs().CountPrefix(
                  "[MainModel.ProcessJSONDataFromNative] Building data = {\"objectId\":\"Bq7LmK2xPa\""),
              1);
    EXPECT_EQ(Logs().CountPrefix("[MainModel.ProcessJSONDataFromNative] Panorama data = [{"), 1);
    EXPECT_EQ(Logs().CountPrefix("[MainModel.ProcessJSONDataFromNative] Marker data = [{"), 1);
    EXPECT_FALSE(AnyLogHas("9f3c2a7be41d4c0f8a6e5b1d2c3f4a5b"));
}

// The expected cover is PnCourt02, which stands second in the request, so taking the first
// panorama of the list would fail.
TEST_F(MainModelTest, BuildingCoverIsTheFirstPanoramaWithTheSmallestIndex)
{
    std::vector<std::pair<std::string, std::string>> covers;
    auto collect = [&](std::pair<std::string, std::string> cover) { covers.push_back(std::move(cover)); };
    // Asked before any load, the callback still runs and gets the building's UID with an empty
    // URL.
    mModel->GetBuildingCoverUrl("Bq7LmK2xPa", collect);
    Open(Request("preview.json"));
    mModel->GetBuildingCoverUrl("Bq7LmK2xPa", collect);
    // A null callback has to be accepted; it adds nothing, so covers stays at two.
    mModel->GetBuildingCoverUrl("Bq7LmK2xPa", nullptr);

    ASSERT_EQ(covers.size(), 2u);
    EXPECT_EQ(covers[0], (std::pair<std::string, std::string>{"Bq7LmK2xPa", ""}));
    EXPECT_EQ(covers[1],
              (std::pair<std::string, std::string>{"Bq7LmK2xPa", mServer + "/thumbnails/PnCourt02.jpg"}));
}

TEST_F(MainModelTest, ImagesAreFetchedOneAtATimeAndEachRecordEntersTheMapsAfterItsImage)
{
    // With several frames per image, a second request started before the first had ended would
    // show up in the recorded counts below.
    mServices->mImageFrames = 3;
    Open(Request("preview.json"));

    // Three thumbnails, then the five marker photos (three distinct URLs) in list order; each
    // asked for when exactly the records before it were in the maps.
    std::vector<std::string> urls;
    for (const auto& load : mServices->mLoads)
    {
        // Cuts off the server address so that only the path is compared; every URL in the base
        // request has to start with mServer for this to hold.
        urls.push_back(load.url.substr(mServer.size()));
    }
    EXPECT_EQ(urls, (Strings{"/thumbnails/PnLiving01.jpg", "/thumbnails/PnCourt02.jpg",
                             "/thumbnails/PnStreet03.jpg", "/photos/sofa.jpg", "/photos/lamp.jpg",
                             "/photos/sofa.jpg", "/photos/lamp.jpg", "/photos/bench.jpg"}));
    std::vector<std::size_t> panoramas;
    std::vector<std::size_t> markers;
    for (const auto& load : mServices->mLoads)
    {
        panoramas.push_back(load.panoramasLoaded);
        markers.push_back(load.markersLoaded);
    }
    // Each thumbnail is asked for before its own panorama is counted, hence 0, 1, 2. By the first
    // photo all three panoramas are in, and the number stays at 3.
    EXPECT_EQ(panoramas, (std::vector<std::size_t>{0, 1, 2, 3, 3, 3, 3, 3}));
    // Markers without a photo (MkA1, MkB1, MkC1) go in at once, the others after their photo.
    EXPECT_EQ(markers, (std::vector<std::size_t>{0, 0, 0, 1, 2, 4, 6, 7}));
    // Decoded into the cache once the preview's picture is on screen, one a frame.
    RunFrames(10);
    for (const auto& [url, request] : mServices->mFakes)
    {
        // mFakes holds pointers to the base class and the cast is unchecked, so it relies on
        // mServices putting nothing but FakeImageRequest in there. At least one is asked for,
        // since a photo used by two markers may be decoded twice.
        EXPECT_GE(static_cast<Quorvane::Testing::FakeImageRequest&>(*request).mCacheCount, 1) << url;
    }
}

// The preview shows none of the images it fetched: none is decoded on the road to its picture,
// and then one a frame, once the sky shows the picture or the loading indicator's second is over.
TEST_F(MainModelTest, FetchedImagesAreDecodedOnlyOnceThePictureIsOnScreenOneAFrame)
{
    using Quorvane::Testing::FakeImageRequest;
    // Adds up decodings, not images: a photo fetched twice counts twice, which is how six entries
    // in mFakes reach eight.
    auto decodes = [&] {
        int count = 0;
        for (const auto& [url, request] : mServices->mFakes)
        {
            count += static_cast<FakeImageRequest&>(*request).mCacheCount;
        }
        return count;
    };
    // Both ways to start the decoding are tried: the picture appearing, and the second running out
    // without it.
    for (bool shows : {true, false})
    {
        SCOPED_TRACE(shows ? "the picture shows" : "the picture never shows");
        // The second pass needs new fakes, because the old ones keep their counts and the check
        // for zero decodings would fail at once.
        mServices->mFakes.clear();
        mServices->mShownAsked.clear();
        mServices->mImageFrames = 1;
        mServices->mPictureShown = false;
        Opened opened = Open(Request("preview.json"));
        EXPECT_EQ(decodes(), 0);
        // These frames have to stay within the one second after which decoding starts anyway; a
        // longer wait here would break the next check.
        RunFrames(20);
        EXPECT_EQ(decodes(), 0);
        ASSERT_FALSE(mServices->mShownAsked.empty());
        // The model has to wait for the very picture it opened, not for just any picture on the
        // sky.
        EXPECT_EQ(mServices->mShownAsked.back(), opened.path);
        mServices->mPictureShown = shows;
        // Eight fetches (two photos twice), the first in the frame after the picture shows.
        std::vector<int> perFrame;
        // With the picture shown, 12 frames hold the one in which this is noticed and the eight
        // decodings. Without it, the rest of the second has to pass first, so 60 are run.
        for (int frame = 0; frame < (shows ? 12 : 60); ++frame)
        {
            int before = decodes();
            RunFrames(1);
            perFrame.push_back(decodes() - before);
        }
        EXPECT_EQ(decodes(), 8);
        // Eight decodings in total with at most one per frame means they are spread over eight
        // different frames, so no single frame pays for several images.
        EXPECT_LE(*std::max_element(perFrame.begin(), perFrame.end()), 1);
        if (shows)
        {
            EXPECT_EQ(perFrame[0], 0);
        }
        for (const auto& [url, request] : mServices->mFakes)
        {
            EXPECT_GE(static_cast<FakeImageRequest&>(*request).mCacheCount, 1) << url;
        }
    }
}

// A request that arrives before the last one's images were decoded takes over: nothing of the
// last one is decoded later (whoever shows such an image decodes it when taking it).
TEST_F(MainModelTest, ANewRequestStopsTheDecodingOfTheLastOnesImages)
{
    mServices->mImageFrames = 1;
    // Keeps the first preview's decoding pending, so that the next request finds it still undone.
    mServices->mPictureShown = false;
    Open(Request("preview.json"));
    // This copy shares ownership of the requests, so they can still be inspected after mFakes is
    // cleared and the model has moved on.
    std::map<std::string, std::shared_ptr<Quorvane::Module::ImageRequest>> first = mServices->mFakes;
    mServices->mFakes.clear();
    Open(Request("create.json"));
    mServices->mPictureShown = true;
    // The picture counts as shown and two seconds go by, so both triggers for decoding have had
    // their chance before the counts are read.
    RunSeconds(2.0);
    for (const auto& [url, request] : first)
    {
        EXPECT_EQ(static_cast<Quorvane::Testing::FakeImageRequest&>(*request).mCacheCount, 0) << url;
    }
}

TEST_F(MainModelTest, AnImageAlreadyCachedCostsNoFrame)
{
    // Six distinct images of three frames each, one frame for the building, and nothing for the
    // two photos asked for again.
    mServices->mImageFrames = 3;
    long long start = Quorvane::Engine::Time::FrameCount();
    Opened first = Open(Request("preview.json"));
    long long firstFrames = first.frame - start;

    // Every image of a second identical request is cached already: only the building's frame.
    start = Quorvane::Engine::Time::FrameCount();
    Opened second = Open(Request("preview.json"));
    long long secondFrames = second.frame - start;

    // The two runs differ by exactly the six image waits of 3 frames, so 18. If the cached run
    // takes 3 frames, the first one takes 21. Repeated photos must not add to this.
    EXPECT_EQ(secondFrames + 6LL * 3, firstFrames);
    // The frame the request arrives in, the building's frame, and the frame whose drain delivers
    // the commands the loading queued.
    EXPECT_LE(secondFrames, 3);
    // mLoads covers both requests, so the set also shows that the second one asked for no address
    // that the first had not.
    std::set<std::string> distinct;
    for (const auto& load : mServices->mLoads)
    {
        distinct.insert(load.url);
    }
    EXPECT_EQ(distinct.size(), 6u);
}

TEST_F(MainModelTest, DownloadsEachDistinctImageOnceAndKeepsRecordsWhoseImageFailed)
{
    Quorvane::Tests::TestHttpServer server;
    server.On("GET", "*", [](const Quorvane::Tests::RecordedRequest& request) {
        // rfind with position 0 only tests the start of the target, so this answers 404 for
        // everything below /missing/ and an image for the rest.
        if (request.target.rfind("/missing/", 0) == 0)
        {
            return Quorvane::Tests::TestReply{404, "no such thumbnail"};
        }
        return Quorvane::Tests::TestReply{200, "\xFF\xD8\xFF\xD9", "image/jpeg"};
    });
    mServer = server.BaseUrl();
    // NetworkSession is a single shared instance, so this setting would outlive the test; it is
    // put back to zero once the downloads are done.
    Quorvane::Engine::NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(2));
    mServices->mImageFrames = -1;

    Opened opened = Open(Request("preview.json"));
    EXPECT_EQ(opened.uid, "PnLiving01");
    // Eight image uses, but the sofa and lamp photos are each needed by two markers, so only six
    // requests may reach the server.
    EXPECT_EQ(server.RequestCount(), 6u);

    // Failing thumbnails and photos: every record is still there.
    opened = Open(Request("broken/thumbnails-fail.json"));
    Quorvane::Engine::NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(0));
    EXPECT_EQ(opened.uid, "PnLiving01");
    EXPECT_EQ(opened.path, PanoramaFile("PnLiving01"));
    EXPECT_EQ(PanoramaIds(), (Strings{"PnLiving01", "PnCourt02", "PnStreet03"}));
    EXPECT_EQ(MarkerIds("PnLiving01"), (Strings{"MkA1", "MkA2", "MkA3"}));
    EXPECT_EQ(server.RequestCount(), 6u + 3u);
}

TEST_F(MainModelTest, CreateAndAppendPreviewTheNewPhotoAndKeepThePanoramas)
{
    Open(Request("preview.json"));
    // Keeps the list pointer itself. Finding the same one after the create shows that the stored
    // markers were left alone, not rebuilt with equal contents.
    auto livingMarkers = mModel->GetMarkers("PnLiving01");

    Opened created = Open(Request("create.json"));
    // A new photo is not a loaded panorama, so it opens by path alone, with no UID and no markers.
    EXPECT_EQ(created.uid, "");
    EXPECT_EQ(created.path, DevicePath() + "/Quorvane/NewPhoto/20261223-101500.jpg");
    EXPECT_TRUE(created.markers.empty());
    EXPECT_EQ(mModel->GetUISetting().Entry, MainModel::EntryPoint::Create);
    EXPECT_TRUE(mModel->GetUISetting().IsShowTopLogoWhenOffline);
    EXPECT_FALSE(mModel->GetUISetting().IsShowMarkerEditorButton);
    EXPECT_FALSE(mModel->IsShowBuildingLogo());
    EXPECT_FALSE(mModel->IsCustomBranding());
    EXPECT_FALSE(mModel->IsShowFloorPlanWaterMark());
    // This UID belongs to no panorama and the answer is still true, so in the create flow the
    // request's own logo setting decides.
    EXPECT_TRUE(mModel->IsShowTopLogo("not-loaded"));
    EXPECT_EQ(PanoramaIds(), (Strings{"PnLiving01", "PnCourt02", "PnStreet03"}));
    EXPECT_EQ(mModel->GetMarkers("PnLiving01"), livingMarkers);

    Opened appended = Open(Request("append.json"));
    EXPECT_EQ(appended.path, DevicePath() + "/Quorvane/NewPhoto/20261223-103000.jpg");
    EXPECT_TRUE(appended.markers.empty());
    EXPECT_EQ(mModel->GetUISetting().Entry, MainModel::EntryPoint::Append);
    EXPECT_FALSE(mModel->GetUISetting().IsShowTopLogoWhenOffline);
    EXPECT_TRUE(mModel->IsShowBuildingLogo());
    EXPECT_TRUE(mModel->IsCustomBranding());
    EXPECT_FALSE(mModel->IsInAPPEdit());
    EXPECT_EQ(mModel->CurrentBuildingUID(), "Bq7LmK2xPa");
    // The append brings building data for the same building, and its share code is readable
    // afterwards although no panorama or marker was loaded.
    EXPECT_EQ(mModel->GetCurrentBuilding()->ShareCode(), std::optional<std::string>("HVR-2291"));
    EXPECT_EQ(PanoramaIds(), (Strings{"PnLiving01", "PnCourt02", "PnStreet03"}));
    // No image is fetched for either.
    EXPECT_EQ(mServices->mLoads.size(), 8u);
}

TEST_F(MainModelTest, TextThatIsNotARequestObjectFallsBackWithItsLogLine)
{
    struct Case
    {
        std::string text;
        std::string log;
        // Counts every line of ProcessRawJSON, not just the failure. Two means the raw text plus a
        // failure line; one means the text was accepted there and the missing key was reported by
        // Utility instead.
        int rawJsonLines;
    };
    std::vector<Case> cases = {
        {Request("broken/not-json.txt"),
         "[MainModel.ProcessRawJSON] Occur exception when parsing data. message = ", 2},
        {Request("broken/not-object.json"),
         "[MainModel.ProcessRawJSON] Occur exception when parsing data. message = ", 2},
        {"null", "[MainModel.ProcessRawJSON] Current JSON is invalid", 2},
        {"", "[MainModel.ProcessRawJSON] Current JSON is invalid", 2},
        {"{\"currentPanoId\": \"PnLiving01\"}",
         "[Utility.IsContainsKey] Current data map doesn't contain key = flow", 1},
    };
    // Only the cut-off request has a token to hide, so the flag collects over all cases and is
    // checked once after the loop.
    bool maskedCutOffRequest = false;
    for (const Case& c : cases)
    {
        Logs().Clear();
        Opened opened = Open(c.text);
        EXPECT_EQ(opened.uid, "") << c.text;
        EXPECT_EQ(opened.path, "") << c.text;
        EXPECT_TRUE(opened.markers.empty()) << c.text;
        EXPECT_EQ(Logs().CountPrefix(c.log), 1) << c.text;
        EXPECT_EQ(Logs().CountPrefix("[MainModel.ProcessRawJSON] "), c.rawJsonLines) << c.text;
        EXPECT_FALSE(AnyLogHas("9f3c2a7be41d4c0f8a6e5b1d2c3f4a5b")) << c.text;
        // The cut-off request is logged as it came, with the token hidden.
        maskedCutOffRequest = maskedCutOffRequest || AnyLogHas("\"Quorvane-Token\": \"***\", \"url\"");
    }
    EXPECT_TRUE(maskedCutOffRequest);
    // None of these got far enough to turn the spinner on, and the entry point below still has its
    // initial value, so no setting was taken from them.
    EXPECT_TRUE(mServices->mLoadingCircle.empty());
    EXPECT_EQ(mModel->GetUISetting().Entry, MainModel::EntryPoint::Init);
}

TEST_F(MainModelTest, DeeplyNestedRequestsAndProfilesFallBackWithTheParseFailureLine)
{
    std::string deep;
    for (int i = 0; i < 10000; ++i)
    {
        deep += "[";
    }
    deep += std::string(10000, ']');
    Json request = RequestJson("preview.json");
    std::string text = request.dump();
    // Goes in before the closing brace of the dumped object, as one more member. The rest of the
    // request stays valid, which leaves the nesting as the only reason to fail.
    text.insert(text.size() - 1, ",\"extra\":" + deep);
    Opened opened = Open(text);
    EXPECT_EQ(opened.path, "");
    EXPECT_EQ(
        Logs().CountPrefix("[MainModel.ProcessRawJSON] Occur exception when parsing data. message = JSON "
                           "nests deeper than 64 levels"),
        1);
    // The same inside a string-held value, decoded later by the record reader.
    request["buildingsData"] = "{\"objectId\":\"B1\",\"x\":" + deep + "}";
    EXPECT_EQ(Open(request.dump()).path, "");
    // A profile refresh (the scan entry) keeps the profile it had.
    const std::string before = mModel->GetUserUID();
    mBus->QueueEvent(std::make_shared<NotifyModuleScanCommand>("{\"profile\":" + deep + "}"));
    RunFrames(2);
    EXPECT_EQ(mModel->GetUserUID(), before);
    // Two in total: the first request and this profile. The nesting inside the string also falls
    // back, but it fails later, while the building is read, and does not add a line of this kind.
    EXPECT_EQ(
        Logs().CountPrefix("[MainModel.ProcessRawJSON] Occur exception when parsing data. message = JSON "
                           "nests deeper than 64 levels"),
        2);
}

TEST_F(MainModelTest, EveryMissingKeyFallsBackAfterLoggingIt)
{
    Json table = Json::parse(Request("broken/missing-keys.json"));
    // Each case names a base request and the one key to take out of it. The log is cleared per
    // case, so the line found belongs to this key and not to an earlier one.
    for (const Json& c : table["cases"])
    {
        Json request = RequestJson(c["base"].get<std::string>());
        std::string key = c["remove"].get<std::string>();
        request.erase(key);
        Logs().Clear();
        Opened opened = Open(request.dump());
        EXPECT_EQ(opened.uid, "") << key;
        EXPECT_EQ(opened.path, "") << c.dump();
        EXPECT_TRUE(opened.markers.empty());
        EXPECT_TRUE(Logs().Has(LogLevel::Error,
                               "[Utility.IsContainsKey] Current data map doesn't contain key = " + key))
            << c.dump();
    }
    // One model went through all the cases, so these checks hold for them together: a request that
    // lacks a key leaves no building, panorama or setting behind.
    EXPECT_EQ(mModel->GetUISetting().Entry, MainModel::EntryPoint::Init);
    EXPECT_TRUE(mModel->GetPanoramaInfos().empty());
    EXPECT_EQ(mModel->CurrentBuildingUID(), "");
}

TEST_F(MainModelTest, CapitalCreateRunsThePreviewFlow)
{
    Json request = RequestJson("create.json");
    // The flow name is compared with its case. "Create" is not taken as a create, so the request
    // runs as a preview and fails on currentPanoId, which a create request does not carry.
    request["flow"] = "Create";
    Opened opened = Open(request.dump());
    EXPECT_EQ(opened.path, "");
    EXPECT_TRUE(Logs().Has("[Utility.IsContainsKey] Current data map doesn't contain key = currentPanoId"));
}

// The table holds the expected result for each case, because a wrong type need not mean a
// fallback. One model takes all of them in turn, so a case also shows that the one before did no
// lasting harm.
TEST_F(MainModelTest, WrongTypesInEveryMemberNeverStopTheModule)
{
    Json table = Json::parse(Request("broken/wrong-types.json"));
    for (const Json& c : table["cases"])
    {
        Json request = RequestJson(c["base"].get<std::string>());
        request[c["member"].get<std::string>()] = c["value"];
        Opened opened = Open(request.dump());
        const Json& expect = c["expect"];
        std::string path = expect["path"].get<std::string>();
        EXPECT_EQ(opened.uid, expect["panoUID"].get<std::string>()) << c.dump();
        // The table's paths are relative to the device folder. An empty one stands for a fallback
        // and must stay empty, so it gets no prefix.
        EXPECT_EQ(opened.path, path.empty() ? "" : DevicePath() + path) << c.dump();
        EXPECT_EQ(opened.markers.size(), expect["markers"].get<std::size_t>()) << c.dump();
        EXPECT_FALSE(mModel->IsLoading()) << c.dump();
    }
}

TEST_F(MainModelTest, ACreateWhosePhotoIsMissingOrOutsideTheDataFolderFallsBack)
{
    Opened opened = Open(Request("broken/create-missing-file.json"));
    EXPECT_EQ(opened.path, "");
    EXPECT_TRUE(Logs().Has("[MainModel.OnReceivePreprocessDataCommand] File [" + DevicePath() +
                           "/Quorvane/NewPhoto/20261223-111111.jpg] not exist."));

    // The path has to lead to a file that exists. A missing file is reported as missing before its
    // place is looked at, and the expected message would never appear.
    opened = Open(Request("broken/create-path-escapes.json"));
    EXPECT_EQ(opened.path, "");
    EXPECT_TRUE(
        Logs().Has("[MainModel.OnReceivePreprocessDataCommand] Path [/Quorvane/../../preview.json] leaves "
                   "the data folder."));
    EXPECT_EQ(mModel->GetUISetting().Entry, MainModel::EntryPoint::Init);
}

TEST_F(MainModelTest, APhotoPathMustStayInsideTheDataFolderOnceResolved)
{
    Quorvane::Tests::TempFolder folder;
    folder.Write("data/Quorvane/ok.jpg", "jpeg");
    // The folder sits beside data and its name begins with the same letters, so a check that only
    // compares the start of the path text would let it through.
    folder.Write("data-private/secret.jpg", "private");
    namespace fs = std::filesystem;
    // Three links for three cases: a file link that points out, a folder link that points out, and
    // a folder link that stays within data.
    fs::create_symlink(folder.Path() / "data-private/secret.jpg", folder.Path() / "data/Quorvane/link.jpg");
    fs::create_directory_symlink(folder.Path() / "data-private", folder.Path() / "data/Quorvane/out");
    fs::create_directory_symlink(folder.Path() / "data/Quorvane", folder.Path() / "data/inside");
    const std::string data = (folder.Path() / "data").string();
    // From here on photo paths are resolved against this folder, which is why the expectations
    // below use data and not DevicePath().
    Quorvane::Engine::Application::SetPersistentDataPath(data);
    struct Case
    {
        std::string path;
        bool opens;
    };
    // The request's path is appended to the folder as plain text, so the first case becomes
    // ".../data-private/secret.jpg". In the fourth, out leads to data-private and ".." goes up
    // from there, which reaches the secret; shortening the text first would give
    // data/Quorvane/data-private/secret.jpg, which does not exist.
    const std::vector<Case> cases = {
        {"-private/secret.jpg", false},  // glued to the folder's name: next to it
        {"/Quorvane/link.jpg", false},   // a link inside that points out
        {"/Quorvane/out/secret.jpg", false},
        {"/Quorvane/./out/../data-private/secret.jpg", false},  // the link's ".." leads out
        {"/", false},
        {"/Quorvane/ok.jpg", true},
        {"/inside/ok.jpg", true},  // a link that stays inside is fine
    };
    for (const Case& c : cases)
    {
        Logs().Clear();
        Json request = {
            {"flow", "create"}, {"path", c.path}, {"isTopLogo", false}, {"profile", Json::object()}};
        Opened opened = Open(request.dump());
        // A photo that passes is opened under the path as the request spelled it, not under the
        // resolved one; "/inside/ok.jpg" keeps its link.
        EXPECT_EQ(opened.path, c.opens ? data + c.path : "") << c.path;
        // Compares in both directions: a refused path must leave this line and an accepted one
        // must not.
        EXPECT_EQ(Logs().Has("[MainModel.OnReceivePreprocessDataCommand] Path [" + c.path +
                             "] leaves the data folder."),
                  !c.opens)
            << c.path;
    }
}

TEST_F(MainModelTest, AMissingPhotoIsReportedAsMissingWhereverThePathPoints)
{
    Quorvane::Tests::TempFolder folder;
    folder.Write("data/Quorvane/ok.jpg", "jpeg");
    const std::string data = (folder.Path() / "data").string();
    Quorvane::Engine::Application::SetPersistentDataPath(data);
    // Nothing exists at any of these, so nothing outside the folder is read either way.
    const std::vector<std::string> paths = {
        "/Quorvane/missing.jpg",
        "missing.jpg",  // no leading "/": glued to the folder's name
        "/../missing.jpg",
        "/Quorvane/../../elsewhere/missing.jpg",
    };
    for (const std::string& path : paths)
    {
        Logs().Clear();
        Json request = {
            {"flow", "create"}, {"path", path}, {"isTopLogo", false}, {"profile", Json::object()}};
        Opened opened = Open(request.dump());
        EXPECT_EQ(opened.path, "") << path;
        // The logged name is the folder and the path joined without a separator, so "missing.jpg"
        // shows up as ".../datamissing.jpg".
        EXPECT_TRUE(
            Logs().Has("[MainModel.OnReceivePreprocessDataCommand] File [" + data + path + "] not exist."))
            << path;
        // Existence is checked first, so a path that is both missing and outside gets only the one
        // message.
        EXPECT_FALSE(Logs().Has("[MainModel.OnReceivePreprocessDataCommand] Path [" + path +
                                "] leaves the data folder."))
            << path;
    }
}

TEST_F(MainModelTest, RepeatedAndIncompletePanoramasAndMarkers)
{
    Open(Request("broken/duplicate-panorama-ids.json"));
    // The retaken courtyard replaces the first one in its place.
    EXPECT_EQ(PanoramaIds(), (Strings{"PnLiving01", "PnCourt02", "PnStreet03"}));
    EXPECT_EQ(mModel->GetPanoramaInfo("PnCourt02")->GetName(),
              std::optional<std::string>("Courtyard (retaken)"));
    // Null entries and entries without a UID are skipped one by one, each with its own line, and
    // the panoramas around them still load.
    EXPECT_EQ(Logs().Count("[MainModel.ProcessPanorama] Current panorama data is a null"), 1);
    EXPECT_EQ(Logs().Count("[MainModel.ProcessPanorama] Current panorama UID is empty or null"), 2);

    Opened opened = Open(Request("broken/markers-without-panorama.json"));
    EXPECT_EQ(opened.markers.size(), 3u);
    EXPECT_EQ(MarkerIds("PnLiving01"), (Strings{"MkA1", "MkA2", "MkA3"}));
    // The same rule for markers: four bad entries are logged and passed over, while the three good
    // ones of PnLiving01 arrive complete.
    EXPECT_EQ(Logs().Count("[MainModel.ProcessMarker] Current marker UID is empty or null"), 3);
    EXPECT_EQ(Logs().Count("[MainModel.ProcessMarker] Current marker data is a null"), 1);
    // The marker without a panorama fetched no photo.
    for (const auto& load : mServices->mLoads)
    {
        EXPECT_EQ(load.url.find("orphan"), std::string::npos);
    }
}

TEST_F(MainModelTest, ARequestArrivingWhileTheFirstLoadsSupersedesIt)
{
    mServices->mImageFrames = 5;
    Open(Request("preview.json"));
    // Holds on to the instance, so that the later check can tell an untouched panorama from one
    // that was loaded again with the same contents.
    auto living = mModel->GetPanoramaInfo("PnLiving01");

    // A second preview of another building starts loading; a create arrives in the middle.
    Json other = RequestJson("preview.json");
    other["buildingsData"]["objectId"] = "BzOther99";
    // In nlohmann's Json a braced list of key and value pairs becomes an object, so this is an
    // array of two panorama objects.
    other["panoramasData"] =
        Json::array({{{"objectId", "PnAttic09"}, {"thumbnail", mServer + "/t/attic.jpg"}},
                     {{"objectId", "PnCellar10"}, {"thumbnail", mServer + "/t/cellar.jpg"}}});
    other["markersData"] = Json::array();
    other["currentPanoId"] = "PnAttic09";
    Send(other.dump());
    // Three frames are fewer than the five a single image takes, so the load is certain to be
    // stuck on its first thumbnail when the create arrives.
    RunFrames(3);
    EXPECT_TRUE(mModel->IsLoading());
    // The new building is already current while its images load. That is why giving up the load
    // has to put the old one back, as checked below.
    EXPECT_EQ(mModel->CurrentBuildingUID(), "BzOther99");
    Opened created = Open(Request("create.json"));

    EXPECT_EQ(created.path, DevicePath() + "/Quorvane/NewPhoto/20261223-101500.jpg");
    // The two abandoned thumbnails would need about ten frames, so after 60 a load that had
    // survived would have opened its panorama.
    RunFrames(60);
    // The abandoned preview never opened, and the model is as the first preview left it.
    EXPECT_EQ(mOpened.size(), 2u);
    EXPECT_EQ(mModel->CurrentBuildingUID(), "Bq7LmK2xPa");
    EXPECT_EQ(PanoramaIds(), (Strings{"PnLiving01", "PnCourt02", "PnStreet03"}));
    EXPECT_EQ(mModel->GetPanoramaInfo("PnLiving01"), living);
    EXPECT_EQ(MarkerIds("PnCourt02"), (Strings{"MkB1", "MkB2"}));
    EXPECT_TRUE(
        Logs().Has("[MainModel.OnReceivePreprocessDataCommand] A new request arrived while the previous "
                   "one was loading; the previous one is abandoned."));

    // Two previews back to back: only the second one's panoramas end in the maps.
    Send(other.dump());
    RunFrames(3);
    EXPECT_TRUE(mModel->IsLoading());
    Opened last = Open(Request("preview.json"));
    EXPECT_EQ(last.uid, "PnLiving01");
    RunFrames(60);
    EXPECT_EQ(PanoramaIds(), (Strings{"PnLiving01", "PnCourt02", "PnStreet03"}));
    EXPECT_EQ(mOpened.size(), 3u);
}

TEST_F(MainModelTest, APreviewWhoseDataDoesNotDecodeLeavesTheModelAsItWas)
{
    Open(Request("preview.json"));
    Json broken = RequestJson("preview.json");
    // Building and user get new IDs while only the marker is undecodable, with a number where a
    // position object belongs. If the model took over the parts that did decode, those IDs would
    // show it.
    broken["buildingsData"]["objectId"] = "BzOther99";
    broken["profile"]["objectId"] = "UsOther";
    broken["markersData"] =
        "[{\"objectId\": \"MkZ\", \"currentPanoramaId\": \"PnLiving01\", \"position\": 5}]";
    Opened opened = Open(broken.dump());

    EXPECT_EQ(opened.path, "");
    EXPECT_EQ(Logs().CountPrefix("[MainModel.ProcessMarker] Occur exception when decoding data. message = "),
              1);
    // All four parts are compared with the first preview, because a request is taken over as a
    // whole or not at all.
    EXPECT_EQ(mModel->CurrentBuildingUID(), "Bq7LmK2xPa");
    EXPECT_EQ(mModel->GetUserUID(), "UsR4n8Tq");
    EXPECT_EQ(PanoramaIds(), (Strings{"PnLiving01", "PnCourt02", "PnStreet03"}));
    EXPECT_EQ(MarkerIds("PnLiving01"), (Strings{"MkA1", "MkA2", "MkA3"}));
}

TEST_F(MainModelTest, QueriesBeforeAnythingIsLoaded)
{
    EXPECT_EQ(mModel->CurrentBuildingUID(), "");
    // The current building is never null, even with nothing loaded, while a lookup by UID returns
    // null for one that is not there.
    EXPECT_NE(mModel->GetCurrentBuilding(), nullptr);
    EXPECT_EQ(mModel->GetBuildingInfo("Bq7LmK2xPa"), nullptr);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "[CollectionUtility.GetValue] Dictionary is null"));
    EXPECT_TRUE(mModel->GetPanoramaInfos().empty());
    EXPECT_EQ(mModel->GetPanoramaInfo("PnLiving01"), nullptr);
    EXPECT_EQ(mModel->GetPanoramaPath("PnLiving01"), "");
    EXPECT_EQ(mModel->GetPanoramaRotation("PnLiving01"), Vector3());
    EXPECT_EQ(mModel->GetUserUID(), "");
    EXPECT_FALSE(mModel->IsPreview());
    EXPECT_FALSE(mModel->IsShowInAPPEditorFunctionButton());
    // The watermark is the one setting here that is on without a profile: the profile's flag hides
    // it, so a missing flag means it shows.
    EXPECT_TRUE(mModel->IsShowFloorPlanWaterMark());
    bool called = false;
    // The callback form reports a missing panorama by passing null. It does so within the call,
    // since called is read without running a frame.
    mModel->GetPanoramaInfo("PnLiving01",
                            [&](const MainModel::PanoramaPtr& panorama) { called = panorama == nullptr; });
    EXPECT_TRUE(called);

    // A panorama without markers gets a new empty list every time; filling it changes nothing.
    auto list = mModel->GetMarkers("PnLiving01");
    list->push_back(std::make_shared<StandPointData>());
    EXPECT_TRUE(mModel->GetMarkers("PnLiving01")->empty());
    EXPECT_NE(mModel->GetMarkers("PnLiving01"), mModel->GetMarkers("PnLiving01"));
    EXPECT_TRUE(mModel->GetMarkersDeepClone("PnLiving01")->empty());
}

TEST_F(MainModelTest, PathsAndFolderNames)
{
    struct Case
    {
        std::string raw;
        std::string uid;
    };
    // The name starts after the last slash and ends at the last dot, so "/a/Pn.v2.jpg" keeps its
    // inner dot and gives Pn.v2. With no dot the whole name is used, and with nothing after the
    // slash the UID is empty.
    for (const Case& c : std::vector<Case>{{"/a/b/PnLiving01.jpg", "PnLiving01"},
                                           {"PnCourt02.jpg", "PnCourt02"},
                                           {"/a/Pn.v2.jpg", "Pn.v2"},
                                           {"/a/b/NoExtension", "NoExtension"},
                                           {"/a/.jpg", ""},  // the extension is all the name
                                           {"/a/Pn.", "Pn"},
                                           {"/a/b/", ""},
                                           {"", ""}})
    {
        EXPECT_EQ(MainModel::GetPanoramaUID(c.raw), c.uid) << c.raw;
    }
    // Only both flags together give the folder without the leading dot.
    EXPECT_STREQ(MainModel::GetFolderListName(false, false), ".FolderList/");
    EXPECT_STREQ(MainModel::GetFolderListName(false, true), ".FolderList/");
    EXPECT_STREQ(MainModel::GetFolderListName(true, false), ".FolderList/");
    EXPECT_STREQ(MainModel::GetFolderListName(true, true), "FolderList/");
    EXPECT_EQ(MainModel::GetPanoramaRootPath(), DevicePath() + "/Quorvane/.FolderList/");
    // The editor flag alone does not change the root path here. It is set through a static call,
    // so it has to be switched back for whatever runs next.
    Quorvane::Engine::Application::SetEditor(true);
    EXPECT_EQ(MainModel::GetPanoramaRootPath(), DevicePath() + "/Quorvane/.FolderList/");
    Quorvane::Engine::Application::SetEditor(false);

    // UIDs from the host's data never turn into paths that leave the folder list.
    Json request = RequestJson("preview.json");
    request["panoramasData"][0]["objectId"] = "../../../PnLiving01";
    request["currentPanoId"] = "../../../PnLiving01";
    Opened opened = Open(request.dump());
    // The UID is passed on unchanged, and only the path made from it is refused. The other
    // panoramas of the same request still get their paths.
    EXPECT_EQ(opened.uid, "../../../PnLiving01");
    EXPECT_EQ(opened.path, "");
    EXPECT_EQ(mModel->GetPanoramaPath("PnCourt02"), PanoramaFile("PnCourt02"));
    EXPECT_EQ(mModel->GetPanoramaPath("PnNotLoaded"), "");
}

TEST_F(MainModelTest, CopiesShareNothingWithTheModel)
{
    Open(Request("preview.json"));
    auto clone = mModel->GetMarkersDeepClone("PnLiving01");
    auto stored = mModel->GetMarkers("PnLiving01");
    ASSERT_EQ(clone->size(), stored->size());
    for (std::size_t i = 0; i < clone->size(); ++i)
    {
        // Two checks per marker: a different object, with equal contents. Either one alone would
        // let a shared marker or an incomplete copy pass.
        EXPECT_NE((*clone)[i], (*stored)[i]);
        EXPECT_EQ(*(*clone)[i], *(*stored)[i]);
    }
    (*clone)[0]->UpdatePosition(Vector3(0.0f, 0.0f, -5.0f));
    // Only the copy was moved, so the two differ now; had they shared the position, they would
    // still be equal.
    EXPECT_NE(*(*clone)[0], *(*stored)[0]);

    auto building = mModel->GetCurrentBuilding();
    // The same rule for the building: GetCurrentBuilding hands out a copy, while GetBuildingInfo
    // gives the stored one.
    EXPECT_NE(building, mModel->GetBuildingInfo("Bq7LmK2xPa"));
    EXPECT_EQ(*building, *mModel->GetBuildingInfo("Bq7LmK2xPa"));
}

TEST_F(MainModelTest, UpdatesMergeSavedMarkersAndRotations)
{
    // Nothing is loaded yet, so there is no map to update; the call has to log this and cope with
    // both lists being null.
    mModel->UpdateMarkers("PnLiving01", nullptr, nullptr);
    EXPECT_TRUE(Logs().Has("[MainModel.UpdateMarkers] Target map doesn't exist."));
    Open(Request("preview.json"));

    // One saved marker is already in the model and one is new, and of the two deleted ones only
    // MkA3 exists. This covers update, add, delete and a delete that finds nothing in a single
    // call.
    auto saved = StandPointData::DecodeList(
        "[{\"objectId\":\"MkA1\",\"currentPanoramaId\":\"PnLiving01\",\"nextPanoramaId\":\"PnStreet03\","
        "\"position\":{\"x\":0,\"y\":0,\"z\":-5},\"nextRotation\":{\"x\":0,\"y\":45,\"z\":0},\"iconType\":"
        "\"rightArrow\","
        "\"type\":\"point\",\"name\":\"ignored\"},"
        "{\"objectId\":\"MkNew\",\"currentPanoramaId\":\"PnLiving01\",\"type\":\"memo\"}]");
    auto deleted = StandPointData::DecodeList("[{\"objectId\":\"MkA3\"},{\"objectId\":\"MkGone\"}]");
    auto original = (*mModel->GetMarkers("PnLiving01"))[0];
    mModel->UpdateMarkers("PnLiving01", &saved, &deleted);

    EXPECT_TRUE(Logs().Has("[MainModel.UpdateMarkers] Add marker count = 1, update count = 1"));
    EXPECT_EQ(MarkerIds("PnLiving01"), (Strings{"MkA1", "MkA2", "MkNew"}));
    auto updated = (*mModel->GetMarkers("PnLiving01"))[0];
    // The existing marker is changed in place, so whoever already holds it sees the new values.
    EXPECT_EQ(updated, original);
    EXPECT_EQ(updated->NextPanoID(), std::optional<std::string>("PnStreet03"));
    EXPECT_EQ(updated->IconType(), std::optional<std::string>("rightArrow"));
    // The saved position (0, 0, -5) comes out as (0, 0, -209): the same direction, at a distance
    // of 209.
    EXPECT_EQ(updated->Position(), Vector3(0.0f, 0.0f, -209.0f));
    EXPECT_EQ(updated->NextPanoRotation(), Vector3(0.0f, 45.0f, 0.0f));
    EXPECT_EQ(updated->TagTitle(), std::nullopt);
    // A new marker is not copied. The model keeps the very instance from the saved list, so
    // changing it later through that list changes the model too.
    EXPECT_EQ((*mModel->GetMarkers("PnLiving01"))[2], saved[1]);

    // PnNew has no list yet, so one is created and both saved markers count as new. A null list of
    // deletions is allowed.
    mModel->UpdateMarkers("PnNew", &saved, nullptr);
    EXPECT_EQ(MarkerIds("PnNew"), (Strings{"MkA1", "MkNew"}));

    mModel->UpdatePanoramaDefaultRotation("PnCourt02", Vector3(5.0f, 15.0f, 0.0f));
    EXPECT_EQ(mModel->GetPanoramaRotation("PnCourt02"), Vector3(5.0f, 15.0f, 0.0f));
    // An unknown panorama is only logged; no entry is created for it, unlike with markers.
    mModel->UpdatePanoramaDefaultRotation("PnNope", Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(Logs().Has("[MainModel.UpdatePanoramaDefaultRotation] Can't find panorama [PnNope]"));
}

TEST_F(MainModelTest, ScanAndRefreshReplaceTheProfileOnlyWhenItDecodes)
{
    auto refresh = [&](const std::string& text) {
        // The command is queued, not handled on the spot, so the profile changes only after a
        // frame has run.
        mBus->QueueEvent(std::make_shared<NotifyModuleRefreshProfileCommand>(text));
        RunFrames(1);
    };
    std::string profile =
        "{\"profile\":{\"objectId\":\"UsScan1\",\"permission\":{\"deviceSetting\":{},\"customSetting\":"
        "{\"customBranding\":true,\"inAppEdit\":false,\"floorplanWatermarkHide\":true}}}}";
    mBus->QueueEvent(std::make_shared<NotifyModuleScanCommand>(profile));
    RunFrames(1);
    // The scan command ends in the same handler as the refresh, as the name in this line shows, so
    // both follow the same rules.
    EXPECT_TRUE(Logs().Has("[MainModel.OnReceiveRefreshProfileCommand] " + profile));
    EXPECT_EQ(mModel->GetUserUID(), "UsScan1");
    EXPECT_TRUE(mModel->IsCustomBranding());
    EXPECT_FALSE(mModel->IsShowFloorPlanWaterMark());

    // Four ways to fail: no JSON at all, no profile member, a profile of the wrong type, and a
    // document that is not an object. None may clear or half replace the profile from the scan.
    for (const std::string& text : Strings{"not json", "{\"user\":{}}", "{\"profile\": 7}", "[]"})
    {
        refresh(text);
        EXPECT_EQ(mModel->GetUserUID(), "UsScan1") << text;
        EXPECT_TRUE(mModel->IsCustomBranding()) << text;
    }
    refresh("{\"profile\":\"{\\\"objectId\\\":\\\"UsScan2\\\"}\"}");
    EXPECT_EQ(mModel->GetUserUID(), "UsScan2");
    // This profile has no permissions, and custom branding is off again. A profile that decodes
    // replaces the old one whole and is not merged into it.
    EXPECT_FALSE(mModel->IsCustomBranding());
    // Nothing was opened by the profile entries.
    EXPECT_TRUE(mOpened.empty());
}

TEST_F(MainModelTest, TheAccessTokenNeverReachesALogLine)
{
    Json request = RequestJson("preview.json");
    // serverInfo carried as JSON text, as the host may send it.
    request["serverInfo"] = request["serverInfo"].dump();
    Open(request.dump());
    Json truncated = request;
    std::string cut = truncated.dump();
    // Cuts the text ten characters into the token, so the member is never closed and the text does
    // not parse. The log must hide even this remainder.
    Open(cut.substr(0, cut.find(kToken) + 10));
    mBus->QueueEvent(std::make_shared<NotifyModuleRefreshProfileCommand>(request.dump()));
    RunFrames(1);
    EXPECT_FALSE(AnyLogHas("9f3c2a7be41d4c0f8a6e5b1d2c3f4a5b"));
    // After the cut only the beginning of the token is left, which the search for the full value
    // above cannot find, so this looks for a shorter piece.
    EXPECT_FALSE(AnyLogHas("r:9f3c2a"));
    EXPECT_TRUE(AnyLogHas("\\\"Quorvane-Token\\\":\\\"***\\\""));
    // The neighbour whose name merely starts the same keeps its value, so the masking has to match
    // the whole member name.
    EXPECT_TRUE(AnyLogHas("\\\"Quorvane-Token-Type\\\":\\\"Bearer\\\""));
}

// A day of listings: 200 previews over 5 buildings, each with its own thumbnails and marker
// photos, really downloaded. Once every building was seen, the image caches and the pixels they
// hold must not grow: what the previous building loaded goes when the next one is previewed.
TEST_F(MainModelTest, PreviewingManyBuildingsKeepsTheImageCacheFlat)
{
    // The images are really decoded in this test, so the server has to send a valid PNG and not
    // just a few bytes.
    Quorvane::Engine::Texture2D picture(16, 16, Quorvane::Engine::TextureFormat::RGB24, false);
    std::vector<std::uint8_t> bytes = picture.EncodeToPNG();
    std::string png(bytes.begin(), bytes.end());
    Quorvane::Tests::TestHttpServer server;
    server.On("GET", "*", [png](const Quorvane::Tests::RecordedRequest&) {
        return Quorvane::Tests::TestReply{200, png, "image/png"};
    });
    mServer = server.BaseUrl();
    Quorvane::Engine::NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(1));
    mServices->mImageFrames = -1;
    // Building n: its own id and its own image addresses.
    auto building = [&](int n) {
        std::string request = Request("preview.json");
        std::string id = "Bq7LmK2xP" + std::to_string(n);
        for (auto [from, to] : {std::pair<std::string, std::string>{"Bq7LmK2xPa", id},
                                {mServer + "/", mServer + "/" + id + "/"}})
        {
            // The search continues after the inserted text. The new address begins with the old
            // one, so searching again from the same place would find it forever.
            for (std::size_t at = 0; (at = request.find(from, at)) != std::string::npos; at += to.size())
            {
                request.replace(at, from.size(), to);
            }
        }
        return request;
    };
    using Quorvane::Engine::GraphicsStats;
    using Quorvane::Module::ResourcesManagement::ResourcesManager;
    struct Held
    {
        std::size_t handlers, cached;
        std::int64_t textures, gpu, cpu;
        // The defaulted comparison covers all five members, so a change in any one of them fails
        // the check in the loop.
        bool operator==(const Held&) const = default;
    };
    auto held = [] {
        ResourcesManager* cache = ResourcesManager::Instance();
        return Held{cache->GetHandlerCount(), cache->GetCachedCount(), GraphicsStats::LiveTextures(),
                    GraphicsStats::GpuBytes(), GraphicsStats::CpuBytes()};
    };
    std::vector<Held> firstRound;
    for (int i = 0; i < 200; ++i)
    {
        // The five buildings take turns, so each preview follows one of a different building, and
        // each comes up 40 times in the 200 requests.
        Opened opened = Open(building(i % 5));
        ASSERT_EQ(opened.uid, "PnLiving01") << "request " << i;
        RunFrames(10);  // the images are decoded once the picture is on screen
        Held now = held();
        // Without this, a cache that never kept anything would pass as perfectly flat.
        ASSERT_GT(now.cached, 0u);
        if (i < 5)
        {
            firstRound.push_back(now);
            continue;
        }
        // Compared with the first visit to the same building: request 137 with building 2, as 137
        // % 5 is 2. The values have to be equal, so a slow leak shows on the first repeat and not
        // only after many rounds.
        ASSERT_EQ(now, firstRound[i % 5]) << "request " << i << ": " << now.handlers << " handlers, "
                                          << now.cached << " cached, " << now.textures << " textures";
    }
    Quorvane::Engine::NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(0));
}

TEST_F(MainModelTest, NoSpellingOfTheTokenReachesALogLine)
{
    const std::string token = kToken;
    // Broken requests: the member name written with an escape, the token given as an object, a
    // document held in a string with an escaped name. They are not decoded, so only the text
    // tells where the token stands.
    const std::vector<std::string> broken = {
        R"({"serverInfo":{"Quorvane-\u0054oken":")" + token + R"(","url":"u"},"flow":)",
        R"({"serverInfo":{"Quorvane-Token":{"inner":")" + token + R"(","n":[1]},"url":"u"},"flow":)",
        R"({"serverInfo":"{\"Quorvane-\\u0054oken\":\")" + token + R"(\"}","flow":)",
    };
    for (const std::string& text : broken)
    {
        Send(text);
        mBus->QueueEvent(std::make_shared<NotifyModuleRefreshProfileCommand>(text));
        RunFrames(2);
    }
    // Three texts, each sent once as a request and once as a profile refresh, make six failures.
    EXPECT_EQ(Logs().CountPrefix("[MainModel.ProcessRawJSON] Occur exception when parsing data."), 6);
    // A request that decodes, with the token as an object: from then on its value is known and
    // hidden in any line, in every spelling, even where no member names it.
    Json request = RequestJson("preview.json");
    request["serverInfo"]["Quorvane-Token"] = Json{{"inner", token}};
    Open(request.dump());
    // This line does not come from the model and names no member, so the token can only be
    // recognised by its value. It appears once bare and once as a JSON string, which has to keep
    // its quotes.
    Quorvane::Engine::Log::Info("elsewhere " + token + " and " + Json(token).dump());
    // Here the token sits in an unrelated member of a valid profile, so going by member names
    // alone would let it through.
    mBus->QueueEvent(std::make_shared<NotifyModuleRefreshProfileCommand>(
        R"({"profile":{"objectId":"UsR4n8Tq"},"note":")" + token + "\"}"));
    RunFrames(2);
    EXPECT_TRUE(Logs().Has("elsewhere *** and \"***\""));
    // A short piece from the start is searched for, so a token that was only partly masked would
    // be found as well.
    EXPECT_FALSE(AnyLogHas("9f3c2a7b"));
}

}  // namespace
