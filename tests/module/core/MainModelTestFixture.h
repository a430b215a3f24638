/*
 * Turns the model's answers into records a test can wait for and compare. Send queues request text
 * on the bus, the model handles it while frames run, and two listeners fold each pair of answers
 * into one Opened entry: the UID command appends it, the photo pick command completes it.
 * RunUntilOpened and Open wait on those entries by position. RecordingServices meanwhile notes
 * what the model held at each image request. Waiting is measured in frames, so nothing moves until
 * a test runs some.
 */
#pragma once
// A player with the event bus and the main model on the sample device folder, services that
// record what the model asks of the parts below it, and listeners that record the two commands
// the model sends to the main controller.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "module/core/EventManager.h"
#include "module/core/MainModel.h"
#include "module/core/MainModelServices.h"
#include "module/core/commands/NotifyMainControllerUpdatePanoramaUIDCommand.h"
#include "module/core/commands/NotifyModulePhotoPickCommand.h"
#include "module/core/commands/NotifyModulePreprocessDataCommand.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Testing {

// Finishes a given number of frames after it was asked for.
class FakeImageRequest : public Module::ImageRequest
{
public:
    // The finishing frame is fixed here: a request for 2 frames made in frame 10 is done from
    // frame 12 on, and one for 0 frames is done at once.
    explicit FakeImageRequest(int frames) : mDoneAt(Engine::Time::FrameCount() + frames) {}
    bool IsDone() const override { return Engine::Time::FrameCount() >= mDoneAt; }
    // Nothing is cached; the count lets a test see how often it was asked for.
    void CacheAsset() override { ++mCacheCount; }
    int mCacheCount = 0;

private:
    long long mDoneAt;
};

class RecordingServices : public Module::MainModelServices
{
public:
    struct Load
    {
        std::string url;
        std::size_t panoramasLoaded;  // what the model held when it asked
        std::size_t markersLoaded;
    };

    // Frames a fake image takes; below 0, images are really downloaded.
    int mImageFrames = 2;
    // Not owned, and must be set before the first LoadImage, which uses it without a null check.
    // The fixture's constructor sets it before handing the services to the model.
    MainModel* mModel = nullptr;
    std::vector<Load> mLoads;
    // One request per URL. A second load of the same URL gets the same object back, so its
    // finishing frame still counts from the first load.
    std::map<std::string, std::shared_ptr<Module::ImageRequest>> mFakes;
    std::vector<std::pair<bool, std::string>> mLoadingCircle;
    std::vector<std::string> mServerInfo;

    std::shared_ptr<Module::ImageRequest> LoadImage(const std::string& url) override
    {
        // Markers are summed over all panoramas held at this moment: two panoramas with 3 and 1
        // markers give 4.
        std::size_t markers = 0;
        for (const auto& panorama : mModel->GetPanoramaInfos())
        {
            markers += mModel->GetMarkers(panorama->UID().value_or(""))->size();
        }
        // Recorded before the branch below, so real downloads are noted as well as fake ones.
        mLoads.push_back({url, mModel->GetPanoramaInfos().size(), markers});
        if (mImageFrames < 0)
        {
            return MainModelServices::LoadImage(url);
        }
        // Must be a reference: a new URL puts a null pointer in the map, and the assignment below
        // has to fill that slot rather than a copy.
        auto& fake = mFakes[url];
        if (!fake)
        {
            fake = std::make_shared<FakeImageRequest>(mImageFrames);
        }
        return fake;
    }
    void SetLoadingCircle(bool value, const std::string& message) override
    {
        mLoadingCircle.emplace_back(value, message);
    }
    void InitializeServer(const std::string& serverInfo) override { mServerInfo.push_back(serverInfo); }
    // Whether the sky shows the preview's picture; the paths asked about.
    bool mPictureShown = true;
    std::vector<std::string> mShownAsked;
    bool IsPictureShown(const std::string& path) override
    {
        mShownAsked.push_back(path);
        return mPictureShown;
    }
};

class MainModelFixture : public PlayerFixture
{
protected:
    // One preview as the two commands describe it. Path and markers mean something only once
    // picked is true; frame is when the UID arrived, not the pick.
    struct Opened
    {
        std::string uid;
        std::string path;
        MainModel::MarkerList markers;
        bool picked = false;
        long long frame = 0;
    };

    static std::string FixturePath(const std::string& name)
    {
        return std::string(QUORVANE_FIXTURES_DIR) + "/model/" + name;
    }
    static std::string DevicePath() { return FixturePath("device"); }

    // The old data path is saved in the initializer list, before the body replaces it. The device
    // path is then in place before the model is created and initialized.
    MainModelFixture() : mPreviousData(Engine::Application::GetPersistentDataPath())
    {
        Engine::Application::SetPersistentDataPath(DevicePath());
        // Only the bus and the model: what the tests see is what the model sent.
        GetScene().CreateObject("EventManager")->AddComponent<Module::EventRelative::EventManager>();
        mModel = GetScene().CreateObject("MainModel")->AddComponent<MainModel>();
        mModel->Initialize();
        auto services = std::make_unique<RecordingServices>();
        // The model takes ownership two lines on, so this raw pointer is kept for the tests and is
        // good only while the model holds these services.
        mServices = services.get();
        mServices->mModel = mModel;
        mModel->SetServices(std::move(services));
        mBus = Module::EventRelative::EventManager::Instance();
        using Module::EventRelative::EventDelegate;
        mBus->AddListener(EventDelegate<NotifyMainControllerUpdatePanoramaUIDCommand>(
            this, "uid", [this](const NotifyMainControllerUpdatePanoramaUIDCommand& command) {
                mOpened.push_back({command.PanoUID(), "", {}, false, Engine::Time::FrameCount()});
            }));
        mBus->AddListener(EventDelegate<NotifyModulePhotoPickCommand>(
            this, "pick", [this](const NotifyModulePhotoPickCommand& command) {
                // The pair always comes in this order: a pick
                // without a UID before it is a fault.
                ASSERT_FALSE(mOpened.empty());
                // A second pick for the same UID stops here. ASSERT leaves only this listener, so
                // the first path and markers stay as they were and the test runs on, marked as
                // failed.
                ASSERT_FALSE(mOpened.back().picked);
                mOpened.back().picked = true;
                mOpened.back().path = command.PanoPath();
                mOpened.back().markers = command.Markers();
            }));
    }
    // The path is shared by the whole process, so it is put back for whatever test comes next.
    ~MainModelFixture() override { Engine::Application::SetPersistentDataPath(mPreviousData); }

    // A fixture request with "{server}" replaced.
    std::string Request(const std::string& name) const
    {
        // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an
        // empty request, not a failure here.
        std::ifstream file(FixturePath(name), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::string request = text.str();
        // Each pass searches from the start again and ends when no placeholder is left, so mServer
        // must not itself contain "{server}". The 8 below is the placeholder's length.
        for (std::size_t at; (at = request.find("{server}")) != std::string::npos;)
        {
            request.replace(at, 8, mServer);
        }
        return request;
    }
    Engine::Json RequestJson(const std::string& name) const { return Engine::Json::parse(Request(name)); }

    // Only queues the text; the model sees it when a later frame runs.
    void Send(const std::string& text)
    {
        mBus->QueueEvent(std::make_shared<NotifyModulePreprocessDataCommand>(text));
    }
    // Runs until `count` previews were opened in all; false when it did not happen in time.
    bool RunUntilOpened(std::size_t count, int maxFrames = 600)
    {
        // The count covers everything since the fixture was built and must be at least 1. For 2,
        // this waits until mOpened[1] has its pick; the size test comes first so the index is
        // valid.
        return RunUntil([&] { return mOpened.size() >= count && mOpened[count - 1].picked; }, maxFrames);
    }
    // With one preview already open, this waits for two in all and returns mOpened[1], even if
    // more have followed. On a timeout the test is marked failed, and the result is either an
    // entry without its pick or an empty Opened.
    Opened Open(const std::string& text)
    {
        std::size_t before = mOpened.size();
        Send(text);
        EXPECT_TRUE(RunUntilOpened(before + 1));
        return mOpened.size() > before ? mOpened[before] : Opened{};
    }
    std::vector<std::string> PanoramaIds() const
    {
        std::vector<std::string> ids;
        for (const auto& panorama : mModel->GetPanoramaInfos())
        {
            ids.push_back(panorama->UID().value_or("<none>"));
        }
        return ids;
    }
    std::vector<std::string> MarkerIds(const std::string& panorama) const
    {
        std::vector<std::string> ids;
        MainModel::MarkerListPtr markers = mModel->GetMarkers(panorama);
        for (const auto& marker : *markers)
        {
            ids.push_back(marker->ObjectID().value_or("<none>"));
        }
        return ids;
    }
    bool AnyLogHas(const std::string& piece) const
    {
        // The const_cast lets this helper stay const while it calls Logs(). The piece may stand
        // anywhere in a log text.
        for (const std::string& text : const_cast<MainModelFixture*>(this)->Logs().Texts())
        {
            if (text.find(piece) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    static constexpr const char* kToken = "r:9f3c2a7be41d4c0f8a6e5b1d2c3f4a5b";
    static std::string PanoramaFile(const std::string& uid)
    {
        return DevicePath() + "/Quorvane/.FolderList/Bq7LmK2xPa/HighQuality/" + uid + ".jpg";
    }

    std::string mPreviousData;
    // Read each time Request runs, so a test with its own server must set this before it builds
    // the request.
    std::string mServer = "http://127.0.0.1:9";
    MainModel* mModel = nullptr;
    RecordingServices* mServices = nullptr;
    Module::EventRelative::EventManager* mBus = nullptr;
    // The fixture only appends, in the order the UIDs arrive, which is what lets entries be found
    // by index.
    std::vector<Opened> mOpened;
};

}  // namespace Quorvane::Testing
