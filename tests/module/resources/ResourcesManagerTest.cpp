/*
 * Runs the resource manager against a local HTTP server, a temporary folder and registered
 * templates, and checks what callers see. A load returns a handler, frames run until it reports
 * done, and asking it for the asset turns the finished download into an object and stores it under
 * the requested name. The manager keeps handlers and assets in separate caches, so the tests count
 * requests, decodes and entries to show which one answered. Asset paths, the editor flag and the
 * texture decoder are process-wide; the fixture sets them for each test and resets them
 * afterwards.
 */
#include "module/resources/ResourcesManager.h"

#include <gtest/gtest.h>

#include "engine/graphics/Texture2D.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/UrlCoding.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AssetDecoding.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/runtime/TextAsset.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHttpServer.h"

namespace Quorvane::Module::ResourcesManagement {
namespace {

using Engine::Asset;
using Engine::LogLevel;
using Tests::RecordedRequest;
using Tests::TestHttpServer;
using Tests::TestReply;
using LoaderType = ResourcesManager::LoaderType;

// Stands in for a decoded picture: what the graphics layer's decoder makes of the bytes, with
// "empty" for bytes that are no picture.
class FakeTexture : public Asset
{
public:
    FakeTexture(std::string name, bool empty) : Asset(std::move(name)), mEmpty(empty) {}
    bool IsEmpty() const { return mEmpty; }

private:
    bool mEmpty;
};

// The eight signature bytes are given with an explicit length, and filler follows. That passes a
// check of the leading bytes but is no decodable picture, so it suits the counting decoder and not
// the real one.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";

// Gives each test its own folder, server and decode counter. The initialiser list saves the old
// application paths before the constructor body replaces them, which is what lets the destructor
// restore them.
class ResourcesManagerTest : public Testing::PlayerFixture
{
protected:
    ResourcesManagerTest()
        : mOldAssets(Engine::Application::GetAssetsPath()),
          mOldData(Engine::Application::GetPersistentDataPath())
    {
        Engine::Application::SetAssetsPath((mFolder.Path() / "assets").string());
        Engine::Application::SetPersistentDataPath((mFolder.Path() / "data").string());
        Engine::NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(2));
        // The decoder counts its calls and marks the texture empty when the bytes don't look like
        // a picture. It captures this fixture, so it must be removed before the fixture goes away.
        Engine::AssetDecoding::SetTextureDecoder(
            [this](const std::string& name, std::span<const std::uint8_t> bytes, int) {
                ++mDecodes;
                return std::make_shared<FakeTexture>(name, !Engine::AssetDecoding::LooksLikePicture(bytes));
            });
        mServer.On("GET", "/photo.png", [](const RecordedRequest&) {
            return TestReply{200, kPng, "image/png"};
        });
        mServer.On("GET", "/page.html", [](const RecordedRequest&) {
            return TestReply{200, "<html>", "text/html"};
        });
    }
    // Undoes the process-wide changes so that the next test starts clean. The decoder goes first
    // because it points into this object; templates registered by a test are dropped here too, and
    // editor mode is switched off for the test that turns it on.
    ~ResourcesManagerTest() override
    {
        Engine::AssetDecoding::SetTextureDecoder(nullptr);
        Engine::NetworkSession::Instance().SetPollWait(std::chrono::milliseconds(0));
        Engine::PackagedResources::ClearPrefabs();
        Engine::PackagedResources::UnloadUnusedAssets();
        Engine::Application::SetAssetsPath(mOldAssets);
        Engine::Application::SetPersistentDataPath(mOldData);
        Engine::Application::SetEditor(false);
    }

    ResourcesManager& Manager() { return *ResourcesManager::Instance(); }

    // The asset type defaults to the fake texture. A test that uses the real decoder has to name
    // the engine's texture type instead, since the handler is typed by what the decoder produces.
    template <typename T = FakeTexture>
    std::shared_ptr<ResourceHandler<T>> LoadTexture(const std::string& url)
    {
        return Manager().Load<T>(LoaderType::Texture2DLoader, url, {});
    }

    // Runs the player until the handler is done, with 600 as the limit so that a stuck download
    // fails and doesn't hang. A fatal assertion leaves just this helper; the calling test carries
    // on with its next line.
    template <typename Handle>
    void WaitDone(const Handle& handle)
    {
        ASSERT_TRUE(RunUntil([&] { return handle->IsDone(); }, 600));
    }

    Tests::TempFolder mFolder;
    std::string mOldAssets;
    std::string mOldData;
    TestHttpServer mServer;
    // Counts calls of the fake decoder alone. It stays at 0 while the real decoder is installed,
    // so a test that swaps decoders can't use it.
    int mDecodes = 0;
};

TEST_F(ResourcesManagerTest, TwoLoadsOfOneUrlShareOneDownloadAndOneDecodedTexture)
{
    const std::string url = mServer.BaseUrl() + "/photo.png";
    auto first = LoadTexture(url);
    auto second = LoadTexture(url);
    // Both calls must return the very same handler, not two equal ones. Sharing the handler is
    // what makes the second load free of a second request.
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first->IsDone());
    EXPECT_LT(first->Progress(), 100.0f);
    WaitDone(first);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(first->Error(), "");
    EXPECT_EQ(first->Progress(), 100.0f);

    // Caching through one reference must be visible through the other, and also to a later load
    // and a direct cache lookup. All of them yield the one texture, so the decode count below
    // stays at 1.
    first->CacheAsset();
    std::shared_ptr<FakeTexture> texture = second->GetAsset();
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->IsEmpty());
    EXPECT_EQ(first->GetAsset(), texture);
    EXPECT_EQ(LoadTexture(url)->GetAsset(), texture);
    EXPECT_EQ(Manager().LoadFromCache<FakeTexture>(url), texture);
    EXPECT_EQ(mDecodes, 1);
    // A few more frames give a stray second request time to reach the server before the requests
    // are counted.
    RunFrames(5);
    EXPECT_EQ(mServer.RequestCount(), 1u);
}

TEST_F(ResourcesManagerTest, PicturesDecodeIntoTexturesAndOtherBodiesIntoEmptyOnes)
{
    Engine::AssetDecoding::SetTextureDecoder(nullptr);  // the real 2D texture decoder
    // Width and height differ so that swapped dimensions would show, and the solid red fill makes
    // any pixel good for the colour check.
    Engine::Texture2D source(4, 2, Engine::TextureFormat::RGBA32, false);
    source.Fill(Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    const std::vector<std::uint8_t> png = source.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    // The reply reads the local byte vector by reference, so requests for this path have to be
    // served while the test body is running. Waiting for each handler below ensures that.
    mServer.On("GET", "/red.png", [&png](const RecordedRequest&) {
        return TestReply{200, std::string(png.begin(), png.end()), "image/png"};
    });
    const std::string file = mFolder.Write("red.png", std::string(png.begin(), png.end()));
    const struct
    {
        std::string url;
        int width;
        int height;
    } cases[] = {
        {mServer.BaseUrl() + "/red.png", 4, 2},
        {file, 4, 2},
        {mServer.BaseUrl() + "/page.html", 1, 1},  // empty: the smallest texture, transparent
    };
    for (const auto& c : cases)
    {
        auto handle = LoadTexture<Engine::Texture2D>(c.url);
        WaitDone(handle);
        EXPECT_EQ(handle->Error(), "");
        auto texture = handle->GetAsset();
        ASSERT_NE(texture, nullptr) << c.url;
        EXPECT_EQ(texture->GetWidth(), c.width) << c.url;
        EXPECT_EQ(texture->GetHeight(), c.height) << c.url;
        const Engine::Color pixel = texture->GetPixel(0, 0);
        // The expected width doubles as the flag for a real picture. For the 4 x 2 cases red and
        // alpha must be 1; for the 1 x 1 case both must be 0, which means transparent.
        EXPECT_NEAR(pixel.r, c.width > 1 ? 1.0f : 0.0f, 1e-3f);
        EXPECT_NEAR(pixel.a, c.width > 1 ? 1.0f : 0.0f, 1e-3f);
        EXPECT_EQ(handle->GetAsset(), texture);
    }
}

TEST_F(ResourcesManagerTest, ANameStaysBoundToItsFirstRequest)
{
    const std::string url = mServer.BaseUrl() + "/photo.png";
    auto texture = LoadTexture(url);
    // Another loader kind is ignored; another asset type gets none.
    EXPECT_EQ(Manager().Load<FakeTexture>(LoaderType::LocalStorageLoader, url, {}), texture);
    // The name already has a handler for another asset type, so the result is null and no second
    // handler is added. The count on the next line proves that the failed request left nothing
    // behind.
    EXPECT_EQ(Manager().Load<Engine::TextAsset>(LoaderType::Texture2DLoader, url, {}), nullptr);
    EXPECT_EQ(Manager().GetHandlerCount(), 1u);
    WaitDone(texture);

    // An asset cached under the name before the first GetAsset wins; the download is not decoded.
    auto cached = std::make_shared<FakeTexture>("cached", false);
    Manager().AddCache(url, cached);
    // The first asset added under a name stays; adding another one does not replace it.
    Manager().AddCache(url, std::make_shared<FakeTexture>("ignored", false));
    EXPECT_EQ(texture->GetAsset(), cached);
    // Finishing a download does not decode it. Decoding waits for the first request for the asset,
    // and here the cache answers that request, so the count is still 0.
    EXPECT_EQ(mDecodes, 0);
}

TEST_F(ResourcesManagerTest, DownloadsFromFilesAndBodiesThatAreNoPicture)
{
    // The space in the file name checks that a plain path loads without being escaped by the
    // caller. The text file below goes through the file URL form instead.
    const std::string file = mFolder.Write("photos/room 1.png", kPng);
    const std::string text = mFolder.Write("photos/notes.txt", "not a picture");
    const struct
    {
        std::string url;
        bool empty;
    } cases[] = {
        {file, false},
        {Engine::UrlCoding::FileUrlFromPath(text), true},
        {mServer.BaseUrl() + "/page.html", true},
    };
    for (const auto& c : cases)
    {
        auto handle = LoadTexture(c.url);
        WaitDone(handle);
        // A body that is no picture still counts as a successful download. The content is judged
        // at decoding, so the handler reports no error and gives an empty texture, not null.
        EXPECT_EQ(handle->Error(), "") << c.url;
        auto texture = handle->GetAsset();
        ASSERT_NE(texture, nullptr) << c.url;
        EXPECT_EQ(texture->IsEmpty(), c.empty) << c.url;
    }
}

// Covers one failure from the server and one from the file system. Both must leave a handler with
// an error and a cache entry that holds null, so later loads get the stored result.
TEST_F(ResourcesManagerTest, AFailedDownloadIsCachedAsNoneAndNeverRetried)
{
    const struct
    {
        std::string url;
        std::string error;
    } cases[] = {
        {mServer.BaseUrl() + "/missing.png", "HTTP 404 Not Found"},
        {(mFolder.Path() / "no-such.png").string(), "No such file or directory"},
    };
    for (const auto& c : cases)
    {
        auto handle = LoadTexture(c.url);
        WaitDone(handle);
        EXPECT_NE(handle->Error().find(c.error), std::string::npos) << handle->Error();
        // This first call stores the null result under the name. The next check depends on it: the
        // name counts as cached although there is no asset behind it.
        EXPECT_EQ(handle->GetAsset(), nullptr);
        EXPECT_TRUE(Manager().IsCache(c.url));
        // Clears what the failed download may have logged, so the silence checked below concerns
        // the repeated lookups alone.
        Logs().Clear();
        EXPECT_EQ(Manager().LoadFromCache<FakeTexture>(c.url), nullptr);
        EXPECT_EQ(handle->GetAsset(), nullptr);
        EXPECT_TRUE(Logs().Texts().empty());  // none, without a message
        auto again = LoadTexture(c.url);
        EXPECT_EQ(again, handle);
        EXPECT_EQ(again->Error(), handle->Error());
    }
    RunFrames(3);
    // Four loads were made, but the local path never reaches the server and the repeated URL
    // reuses its handler, which leaves the single request for the missing picture.
    EXPECT_EQ(mServer.RequestCount(), 1u);
    EXPECT_EQ(mDecodes, 0);
}

TEST_F(ResourcesManagerTest, ReleaseAllEmptiesBothCachesOneFrameLaterAndTheNextLoadDownloadsAgain)
{
    const std::string url = mServer.BaseUrl() + "/photo.png";
    auto handle = LoadTexture(url);
    WaitDone(handle);
    auto texture = handle->GetAsset();
    Manager().AddCache("nothing", nullptr);  // releasing an entry of none must not fail
    // Two entries: the decoded texture and the null one. A null asset takes up a cache entry like
    // any other.
    ASSERT_EQ(Manager().GetCachedCount(), 2u);

    Manager().ReleaseAll();
    // Release happens in two steps. The assets are destroyed at once, while both caches keep their
    // entries until the next frame, so a lookup in between could still return a destroyed asset.
    EXPECT_TRUE(texture->IsDestroyed());
    EXPECT_EQ(Manager().GetCachedCount(), 2u);
    EXPECT_EQ(Manager().GetHandlerCount(), 1u);
    RunFrames(1);
    EXPECT_EQ(Manager().GetCachedCount(), 0u);
    EXPECT_EQ(Manager().GetHandlerCount(), 0u);

    auto fresh = LoadTexture(url);
    // The test still holds the old handler and texture, so their addresses can't be reused and
    // comparing pointers reliably tells new objects from old.
    EXPECT_NE(fresh, handle);
    WaitDone(fresh);
    EXPECT_EQ(mServer.RequestCount(), 2u);
    auto decoded = fresh->GetAsset();
    ASSERT_NE(decoded, nullptr);
    EXPECT_NE(decoded, texture);
    EXPECT_FALSE(decoded->IsDestroyed());
    EXPECT_EQ(mDecodes, 2);
}

TEST_F(ResourcesManagerTest, LoaderKindsOutsideTheTableGiveTheNullLoader)
{
    for (int value : {6, -1})
    {
        auto loader = ResourcesManager::ResourcesLoaderFactory::GetLoader(static_cast<LoaderType>(value));
        EXPECT_EQ(loader->GetValidType(), "NullLoader");
        Logs().Clear();
        // The value is part of the name, giving "thing6" and "thing-1". With one shared name the
        // second round would get the first round's handler and never reach the loader.
        auto handle =
            Manager().Load<FakeTexture>(static_cast<LoaderType>(value), "thing" + std::to_string(value), {});
        ASSERT_NE(handle, nullptr);
        EXPECT_TRUE(Logs().Has(LogLevel::Error, "[NullLoader.StartLoadItem] This is an invalid loader"));
        // An invalid kind still gives a usable handler: done at once, with an error and full
        // progress. Code that polls for completion therefore ends and doesn't wait forever.
        EXPECT_TRUE(handle->IsDone());
        EXPECT_FALSE(handle->Error().empty());
        EXPECT_EQ(handle->Progress(), 100.0f);
        EXPECT_EQ(handle->GetAsset(), nullptr);
        // Unloading a handler that never had an asset must be harmless.
        handle->UnLoad();
    }
    const struct
    {
        LoaderType type;
        const char* validType;
    } kinds[] = {
        {LoaderType::AssetBundleLoader, "AssetBundle"},
        {LoaderType::AssetBundleAsyncLoader, "AssetBundle"},
        {LoaderType::AssetBundleAsyncLocalLoader, "AssetBundle"},
        {LoaderType::LocalStorageLoader, "Object"},
        {LoaderType::LocalStorageAsyncLoader, "Object"},
        {LoaderType::Texture2DLoader, "Texture2D"},
    };
    for (const auto& kind : kinds)
    {
        EXPECT_EQ(ResourcesManager::ResourcesLoaderFactory::GetLoader(kind.type)->GetValidType(),
                  kind.validType);
    }
}

// A name that was never requested logs a message, unlike a cached null result, which is returned
// silently. The lookup itself must not create an entry.
TEST_F(ResourcesManagerTest, LoadFromCacheOfANameNeverCachedLogs)
{
    EXPECT_EQ(Manager().LoadFromCache<FakeTexture>("never"), nullptr);
    EXPECT_TRUE(Logs().Has("[ResourcesManager.LoadFromCache] Cache doesn't have resource [never]"));
    EXPECT_FALSE(Manager().IsCache("never"));
}

TEST_F(ResourcesManagerTest, BundleLoadersReadTheBundleFolders)
{
    using Engine::AssetBundle;
    const std::string folder = ResourcesManager::UtilityPath::AssetBundlePath();
    const std::string localFolder = ResourcesManager::UtilityPath::AssetBundleLocalPath();
    // Asking for the local bundle path does not create its folder, whereas asking for the other
    // bundle path does. The test has to make this one before writing into it.
    std::filesystem::create_directories(localFolder);
    ASSERT_TRUE(AssetBundle::Write(folder + "/house", {{"plan", {'a'}}}));
    ASSERT_TRUE(AssetBundle::Write(localFolder + "/shipped", {{"logo", {'b'}}}));

    // The synchronous loader finishes inside the call, so the handler is done without running a
    // frame.
    auto now = Manager().Load<AssetBundle>(LoaderType::AssetBundleLoader, "house", {});
    EXPECT_TRUE(now->IsDone());
    ASSERT_NE(now->GetAsset(), nullptr);
    EXPECT_TRUE(now->GetAsset()->Contains("plan"));

    auto later = Manager().Load<AssetBundle>(LoaderType::AssetBundleAsyncLoader, "house-later", {});
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "[AssetBundleAsyncLoader.StartLoadItem] Can not find resource "
                           "[house-later] at path [" +
                               folder + "/house-later]"));
    EXPECT_TRUE(later->IsDone());  // no request: nothing to wait for
    EXPECT_EQ(later->GetAsset(), nullptr);

    ASSERT_TRUE(AssetBundle::Write(folder + "/house2", {{"plan", {'c'}}}));
    auto async = Manager().Load<AssetBundle>(LoaderType::AssetBundleAsyncLoader, "house2", {});
    auto local = Manager().Load<AssetBundle>(LoaderType::AssetBundleAsyncLocalLoader, "shipped", {});
    // An asynchronous load stays open until a frame has run, even for a file that is already on
    // disk. One frame is enough for both loads here.
    EXPECT_FALSE(async->IsDone());
    RunFrames(1);
    EXPECT_TRUE(async->IsDone());
    EXPECT_TRUE(local->IsDone());
    EXPECT_TRUE(async->GetAsset()->Contains("plan"));
    EXPECT_TRUE(local->GetAsset()->Contains("logo"));

    Manager().Load<AssetBundle>(LoaderType::AssetBundleLoader, "absent", {});
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "[AssetBundleLoader.StartLoadItem] Can not find resource [absent] at "
                           "path [" +
                               folder + "/absent]"));
    Manager().Load<AssetBundle>(LoaderType::AssetBundleAsyncLocalLoader, "absent-local", {});
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "[AssetBundleAsyncLocalLoader.StartLoadItem] Can not find resource "
                           "[absent-local] at path [" +
                               localFolder + "/absent-local]"));

    // Releasing unloads a bundle together with what was loaded from it.
    auto bundle = now->GetAsset();
    auto plan = bundle->LoadAsset("plan");
    Manager().ReleaseAll();
    EXPECT_TRUE(bundle->IsDestroyed());
    EXPECT_TRUE(plan->IsDestroyed());
}

TEST_F(ResourcesManagerTest, PackagedResourceLoadersFindTemplatesAndFiles)
{
    Engine::PackagedResources::RegisterPrefab("UI/LoadingCircle",
                                              [](Engine::Scene& scene, Engine::Transform* parent) {
                                                  return scene.CreateObject("LoadingCircle", parent);
                                              });
    // The file goes under the resources folder of the assets path that the fixture set. It is
    // requested below as "Texts/greeting", without that folder and without the extension.
    mFolder.Write("assets/resources/Texts/greeting.txt", "hi");

    auto prefab = Manager().Load<Engine::Prefab>(LoaderType::LocalStorageLoader, "UI/LoadingCircle", {});
    EXPECT_TRUE(prefab->IsDone());
    ASSERT_NE(prefab->GetAsset(), nullptr);
    auto text = Manager().Load<Engine::TextAsset>(LoaderType::LocalStorageAsyncLoader, "Texts/greeting",
                                                  {Engine::AssetKind::Text});
    EXPECT_FALSE(text->IsDone());
    RunFrames(1);
    ASSERT_TRUE(text->IsDone());
    ASSERT_NE(text->GetAsset(), nullptr);
    EXPECT_EQ(text->GetAsset()->GetText(), "hi");

    // Nothing is registered or stored under this name. The handler is still returned, and its
    // asset is null.
    auto wrongKind =
        Manager().Load<Engine::Asset>(LoaderType::LocalStorageLoader, "Texts/greeting-as-prefab", {});
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "[LocalStorageLoader.StartLoadItem] Can not find resource "
                           "[Texts/greeting-as-prefab]"));
    Manager().Load<Engine::Asset>(LoaderType::LocalStorageAsyncLoader, "UI/Missing", {});
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "[LocalStorageAsyncLoader.StartLoadItem] Can not find resource [UI/Missing]"));
    EXPECT_EQ(wrongKind->GetAsset(), nullptr);

    // A template survives a release: later copies still work.
    auto templateAsset = prefab->GetAsset();
    Manager().ReleaseAll();
    // Runs the frame in which the caches are emptied, so the template is checked after the whole
    // release and not halfway through.
    RunFrames(1);
    EXPECT_FALSE(templateAsset->IsDestroyed());
    EXPECT_NE(templateAsset->Instantiate(GetScene()), nullptr);
}

TEST_F(ResourcesManagerTest, UtilityPathPicksTheFolderOfTheRunModeAndCreatesIt)
{
    using Path = ResourcesManager::UtilityPath;
    // Pairs each path function with its folder in editor and device mode. On a device the painting
    // path shares the bundle folder, while the editor keeps the two apart.
    const struct
    {
        std::string (*operation)();
        const char* editor;
        const char* device;
    } cases[] = {
        {&Path::DBPath, "/Hidden/DataBaseDebug", "/DataBase"},
        {&Path::AssetBundlePath, "/Hidden/AssetBundle", "/AssetBundle"},
        {&Path::AssetPaintingPath, "/Hidden/Painting", "/AssetBundle"},
        {&Path::ProjectScenesPath, "/Hidden/ProjectScenes", "/ProjectScenes"},
        {&Path::DownloadDataPath, "/Hidden/DownloadData", "/DownloadData"},
        {&Path::LocalStorageDataPath, "/Hidden/LocalStorageDataPath", "/LocalStorageDataPath"},
    };
    for (bool editor : {false, true})
    {
        Engine::Application::SetEditor(editor);
        const std::string root =
            editor ? Engine::Application::GetAssetsPath() : Engine::Application::GetPersistentDataPath();
        for (const auto& c : cases)
        {
            const std::string path = c.operation();
            EXPECT_EQ(path, root + (editor ? c.editor : c.device));
            EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
        }
    }
    // The loop ends with editor mode on, and this check runs in that state. The local bundle path
    // is just computed: unlike the paths above, asking for it must not create the folder.
    EXPECT_EQ(Path::AssetBundleLocalPath(), Engine::Application::GetAssetsPath() + "/HackData/AssetBundle");
    EXPECT_FALSE(std::filesystem::exists(Path::AssetBundleLocalPath()));
}

}  // namespace
}  // namespace Quorvane::Module::ResourcesManagement
