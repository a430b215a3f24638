/*
 * Runs the panorama manager's routes from picture to sky and checks the outcome as pixels, log
 * lines and resource counts. Pictures are mostly painted with a colour per direction, so the
 * expected colour of a view is computed from where it looks. Routes that take several frames are
 * started as tasks, and the test steps frames until a callback or the end of the task before it
 * checks anything. Texture, memory and pool counts taken before and after a route show what it
 * releases and what it keeps. The last test builds a player of its own to check that destroying it
 * during a file read ends its threads.
 */
#include "module/panorama/PanoramaManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/graphics/Environment.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/GraphicsStats.h"
#include "engine/graphics/RenderTexturePool.h"
#include "engine/runtime/FileReader.h"
#include "engine/runtime/PackagedResources.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "tests/module/panorama/PanoramaTestFixture.h"

namespace Quorvane::Module::Panorama {
namespace {

using namespace Engine;
using Manager = PanoramaManager;

// Largest colour distance accepted by most pixel checks, leaving room for resampling, 8-bit
// channels and, on some routes, JPEG storage.
constexpr float kTolerance = 0.04f;
// Folder listing logs with this prefix, and the count errors of the six-file route carry the same
// one, so both are matched with it.
constexpr const char* kOrigin = "[PanoramaManager.GetSortedFileNameListFromFolderPath] ";

class PanoramaManagerGLTest : public PanoramaTestFixture
{
protected:
    void SetUp() override
    {
        PanoramaTestFixture::SetUp();
        mManager = Manager::Instance();
        mFaceShader = Shader::Find("FaceExtraction");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // mFaceShader without checking it again.
        ASSERT_NE(mFaceShader, nullptr);
    }

    // Each call makes a separate material whose face textures are still unset, so the skies of two
    // eyes or two rounds do not share textures.
    std::shared_ptr<Material> SixSided() const
    {
        return std::make_shared<Material>(Shader::Find("SixSidedSkybox"));
    }

    // Runs a route to its callback.
    template <typename Start>
    std::vector<Manager::TexturePtr> RunForTextures(Start start)
    {
        std::vector<Manager::TexturePtr> result;
        bool done = false;
        // start is handed this callback and returns the task to run. The callback writes to locals
        // by reference, so it has to arrive while RunUntilDone is still stepping frames below.
        mManager->StartTask(start([&](std::vector<Manager::TexturePtr> list) {
            result = std::move(list);
            done = true;
        }));
        // ASSERT_TRUE cannot be used in a function that returns a value. If the callback does not
        // come, the list returned is empty and the caller's size check stops the test.
        EXPECT_TRUE(RunUntilDone([&] { return done; }));
        return result;
    }

    // A 4096 x 4096 stereo picture (lower half direction colours, upper half inverted), made on
    // the GPU from a small one.
    std::shared_ptr<Texture2D> MakeFullStereoPicture()
    {
        auto small = TestSupport::MakeStereoDirectionPicture(512);
        small->Apply();
        RenderTexture large(4096, 4096);
        FullScreenPass::Draw(small.get(), &large);
        auto picture = std::make_shared<Texture2D>(4096, 4096, TextureFormat::RGBA32, true);
        // ReadPixels copies from the active target. Nothing here sets it except the draw into
        // large, so the two calls belong together in this order.
        picture->ReadPixels(Rect(0, 0, 4096, 4096), 0, 0);
        // large is destroyed when this function returns, so it must not stay behind as the active
        // target.
        RenderTexture::SetActive(nullptr);
        picture->Apply(false, true);
        return picture;
    }

    Manager* mManager = nullptr;
    std::shared_ptr<Shader> mFaceShader;
};

// Centre direction of each face in the order of the six-texture lists: left, right, up, down,
// back, front.
const Vector3 kListDirections[] = {Vector3::Left(), Vector3::Right(), Vector3::Up(),
                                   Vector3::Down(), Vector3::Back(),  Vector3::Forward()};

TEST_F(PanoramaManagerGLTest, ListsFolderFilesInNumericOrderWithDoubleSlashes)
{
    // Digits in the folder path (device paths, building ids) must not decide the order.
    std::filesystem::path digits = mFolder / "storage" / "emulated" / "0" / "TourMaple01";
    std::filesystem::create_directories(digits);
    std::string folder = digits.string();
    // The numeric order is 1, 9, 10, where text order would give 1, 10, 9. The .meta file has to
    // drop out of the list.
    for (const char* name : {"pano10.jpg", "pano9.jpg", "pano1.jpg", "pano9.jpg.meta"})
    {
        WriteBytes(folder + "/" + name, {1});
    }
    std::filesystem::create_directory(digits / "sub12");
    std::vector<std::string> listed = mManager->GetSortedFilePathListFromFolderPath(folder);
    EXPECT_EQ(listed, (std::vector<std::string>{folder + "//pano1.jpg", folder + "//pano9.jpg",
                                                folder + "//pano10.jpg"}));
    EXPECT_TRUE(Logs().Has(std::string(kOrigin) + "FolderPath: " + folder));
    // The count of 4 is the three pictures and the .meta file: it is taken before the .meta file
    // is filtered out, and the directory sub12 is not part of it.
    EXPECT_TRUE(Logs().Has(std::string(kOrigin) + "All file count: 4"));

    // Without numbers in the names they list in text order, whatever order the folder holds them.
    std::filesystem::path plainFolder = mFolder / "storage" / "emulated" / "0" / "Tour02";
    std::filesystem::create_directories(plainFolder);
    std::string plain = plainFolder.string();
    for (const char* name : {"e.png", "b.png", "f.png", "a.png", "D.png", "c.png"})
    {
        WriteBytes(plain + "/" + name, {1});
    }
    // D.png belongs between c.png and e.png, so the text order ignores case; comparing plain bytes
    // would put the capital first.
    EXPECT_EQ(mManager->GetSortedFilePathListFromFolderPath(plain),
              (std::vector<std::string>{plain + "//a.png", plain + "//b.png", plain + "//c.png",
                                        plain + "//D.png", plain + "//e.png", plain + "//f.png"}));
    // A folder that does not exist gives an empty list and no exception.
    EXPECT_TRUE(mManager->GetSortedFilePathListFromFolderPath(PathOf("missing")).empty());
}

TEST_F(PanoramaManagerGLTest, TwelveFacesGoToBothEyesInListOrder)
{
    // File i has a colour of its own; files are written out of order.
    std::vector<Color> colors;
    for (int i = 12; i >= 1; --i)
    {
        // The factor 20 keeps both channels within a byte: file 12 gets red 240 and green 15, file
        // 1 gets red 20 and green 235.
        Color color =
            Color::FromBytes(static_cast<std::uint8_t>(i * 20), static_cast<std::uint8_t>(255 - i * 20), 128);
        WriteColorPicture("face" + std::to_string(i) + ".png", color);
    }
    // Filled in ascending order, so that colors[k] belongs to file k + 1 although the files were
    // written from 12 down to 1.
    for (int i = 1; i <= 12; ++i)
    {
        colors.push_back(Color::FromBytes(static_cast<std::uint8_t>(i * 20),
                                          static_cast<std::uint8_t>(255 - i * 20), 128));
    }
    auto paths = mManager->GetSortedFilePathListFromFolderPath(mFolder.string());
    std::vector<std::shared_ptr<Material>> materials = {SixSided(), SixSided(), SixSided()};
    int completions = 0;
    mManager->StartTask(mManager->SetTextureToSkyFromSixFiles(
        paths, [&] { return materials; }, [&] { ++completions; }));
    ASSERT_TRUE(RunUntilDone([&] { return completions > 0; }));
    // Two more frames give a repeated completion the chance to show in the count.
    RunFrames(2);
    EXPECT_EQ(completions, 1);
    // The slots in the order the files fill them. This is not the order of mShaderPropertyKeys,
    // which begins with the front.
    const char* order[] = {"_LeftTex", "_RightTex", "_UpTex", "_DownTex", "_BackTex", "_FrontTex"};
    for (int face = 0; face < 6; ++face)
    {
        for (int eye = 0; eye < 3; ++eye)
        {
            auto texture = std::dynamic_pointer_cast<Texture2D>(materials[eye]->GetTexture(order[face]));
            ASSERT_NE(texture, nullptr) << order[face];
            EXPECT_EQ(texture->GetWidth(), 4);  // took the file's size
            EXPECT_EQ(texture->GetWrapMode(), TextureWrapMode::Clamp);
            // The first two materials take files 1 to 6 and the third takes files 7 to 12. For eye
            // 2 and face 0 the index is 6, the colour of face7.png.
            Color expected = colors[static_cast<std::size_t>(eye == 2 ? face + 6 : face)];
            EXPECT_EQ(texture->GetPixel(1, 1), expected) << order[face] << " eye " << eye;
        }
    }
}

TEST_F(PanoramaManagerGLTest, SixFacesShowOnAllThreeSkies)
{
    for (int i = 1; i <= 6; ++i)
    {
        WriteColorPicture(std::to_string(i) + ".png",
                          Color::FromBytes(static_cast<std::uint8_t>(i * 40), 0, 0));
    }
    auto paths = mManager->GetSortedFilePathListFromFolderPath(mFolder.string());
    std::vector<std::shared_ptr<Material>> materials = {SixSided(), SixSided(), SixSided()};
    bool done = false;
    mManager->StartTask(mManager->SetTextureToSkyFromSixFiles(
        paths, [&] { return materials; }, [&] { done = true; }));
    ASSERT_TRUE(RunUntilDone([&] { return done; }));
    for (const auto& material : materials)
    {
        // The front is the sixth slot, so it shows file 6 with red 6 * 40 = 240. With six files
        // the third sky repeats this set, as there is no second one to take.
        auto front = std::dynamic_pointer_cast<Texture2D>(material->GetTexture("_FrontTex"));
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->GetPixel(0, 0), Color::FromBytes(240, 0, 0));
    }
}

TEST_F(PanoramaManagerGLTest, WrongFaceOrMaterialCountChangesNothing)
{
    for (int i = 1; i <= 7; ++i)
    {
        WriteColorPicture(std::to_string(i) + ".png", Color::Red());
    }
    auto paths = mManager->GetSortedFilePathListFromFolderPath(mFolder.string());
    auto untouched = SixSided();
    int completions = 0;
    bool asked = false;
    mManager->StartTask(mManager->SetTextureToSkyFromSixFiles(
        paths,
        [&] {
            asked = true;
            return std::vector<std::shared_ptr<Material>>{untouched, untouched, untouched};
        },
        [&] { ++completions; }));
    RunFrames(3);
    // Seven paths are neither one set of six nor two, so the route gives up before it asks for the
    // materials. The completion callback still runs, and a caller waiting for it can go on.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, std::string(kOrigin) + "Invalid texture count = 7"));
    EXPECT_EQ(untouched->GetTexture("_FrontTex"), nullptr);

    // Without the seventh path the face count is valid, so this run gets as far as the provider
    // and fails on the material count, two instead of three.
    paths.pop_back();
    mManager->StartTask(mManager->SetTextureToSkyFromSixFiles(
        paths,
        [&] {
            return std::vector<std::shared_ptr<Material>>{untouched, untouched};
        },
        [&] { ++completions; }));
    // completions carries on from the first run, so 2 means that this run has called back once as
    // well.
    ASSERT_TRUE(RunUntilDone([&] { return completions == 2; }));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, std::string(kOrigin) + "Invalid skybox count = 2"));
    EXPECT_TRUE(Logs().Has(
        LogLevel::Error,
        std::string(kOrigin) + "Skybox list only need to add Environment & camera left & camera right"));
    EXPECT_EQ(untouched->GetTexture("_FrontTex"), nullptr);
}

TEST_F(PanoramaManagerGLTest, OnePictureBecomesASixSidedSkyThatShowsIt)
{
    for (bool tall : {false, true})
    {
        // A 2:1 picture, and the same stored 2048-style: taller than wide, read transposed.
        auto picture = TestSupport::MakeDirectionPicture(512, 256, tall);
        picture->Apply(false, true);
        // Counted after the upload, so the picture's own texture is included; that is the 1
        // subtracted below once the route has destroyed it.
        std::int64_t textures = GraphicsStats::LiveTextures();
        auto target = SixSided();
        bool done = false;
        mManager->StartTask(mManager->SetTextureToSky(picture, mFaceShader, target, [&] { done = true; }));
        ASSERT_TRUE(RunUntilDone([&] { return done; }));
        EXPECT_TRUE(picture->IsDestroyed());
        EXPECT_EQ(Environment::GetSkybox(), target);
        // Six faces of 1024 x 1024 live on in the material; the picture is gone.
        EXPECT_EQ(GraphicsStats::LiveTextures(), textures - 1 + 6);
        auto front = target->GetTexture("_FrontTex");
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->GetWidth(), 1024);
        // Yaws 0, 90 and 200 look at the front, right and back faces. Pitches of -80 and 70 are
        // beyond 45 degrees, so they land on the up and down faces.
        for (Vector3 euler : {Vector3(0, 0, 0), Vector3(0, 90, 0), Vector3(0, 200, 0), Vector3(-80, 30, 0),
                              Vector3(70, -45, 0)})
        {
            Quaternion rotation = Quaternion::Euler(euler);
            Color expected = TestSupport::DirectionColor(rotation * Vector3::Forward());
            EXPECT_LT(TestSupport::ColorDistance(SkyColor(*target, rotation), expected), kTolerance)
                << (tall ? "tall " : "wide ") << euler.x << ", " << euler.y;
        }
        picture.reset();
        target.reset();
        // The environment still holds the sky after the local handle is reset. Clearing it lets
        // this round's six faces go before the next round takes its texture count.
        Environment::SetSkybox(nullptr);
    }
}

TEST_F(PanoramaManagerGLTest, APictureTransposedByAnotherToolShowsTheSameSky)
{
    // Made outside the module, so the test does not restate the shader's reading of it.
    std::string path = WriteTransposedByImageMagick("tall.png", 512, 256);
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The 2 x 2 size is a placeholder: LoadImage takes the size of the file. A 512 x 256 picture
    // stored transposed comes back 256 wide and 512 high.
    auto picture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, true);
    ASSERT_TRUE(picture->LoadImage(bytes));
    ASSERT_EQ(picture->GetWidth(), 256);
    ASSERT_EQ(picture->GetHeight(), 512);
    auto target = SixSided();
    bool done = false;
    mManager->StartTask(mManager->SetTextureToSky(picture, mFaceShader, target, [&] { done = true; }));
    ASSERT_TRUE(RunUntilDone([&] { return done; }));
    for (Vector3 euler : {Vector3(0, 0, 0), Vector3(0, 90, 0), Vector3(0, 200, 0), Vector3(-80, 30, 0),
                          Vector3(70, -45, 0), Vector3(20, 160, 0)})
    {
        Quaternion rotation = Quaternion::Euler(euler);
        Color expected = TestSupport::DirectionColor(rotation * Vector3::Forward());
        EXPECT_LT(TestSupport::ColorDistance(SkyColor(*target, rotation), expected), kTolerance)
            << euler.x << ", " << euler.y;
    }
}

TEST_F(PanoramaManagerGLTest, TheCardboardViewLeavesTheEnvironmentOnTheLeftEye)
{
    auto picture = MakeFullStereoPicture();
    std::string path = PathOf("stereo.jpg");
    WriteBytes(path, picture->EncodeToJPG(90));
    // Lets go of the 4096 x 4096 source before the route loads the same picture again from disk.
    picture.reset();
    auto* left = GetScene().CreateObject("LeftEye")->AddComponent<CameraSkybox>();
    auto* right = GetScene().CreateObject("RightEye")->AddComponent<CameraSkybox>();
    auto task = mManager->StartTask(
        mManager->StartSetCardboardView(path, nullptr, mFaceShader, left, right, SixSided()));
    // No completion callback is passed to this route, so its end is read from the task handle.
    ASSERT_TRUE(RunUntilDone([&] { return !task.IsRunning(); }));
    // If both eyes shared one material, the next check could not tell which eye the environment
    // was left on.
    ASSERT_NE(left->GetMaterial(), right->GetMaterial());
    EXPECT_EQ(Environment::GetSkybox(), left->GetMaterial());
}

TEST_F(PanoramaManagerGLTest, FreeMemoryUnloadsPackagedAssetsNobodyHolds)
{
    std::filesystem::create_directories(mFolder / "assets" / "resources");
    WriteColorPicture("assets/resources/Spare.png", Color::FromBytes(9, 9, 9));
    Application::SetAssetsPath((mFolder / "assets").string());
    std::int64_t textures = GraphicsStats::LiveTextures();
    // The handle returned by Load is a temporary, and a weak pointer does not keep the asset
    // alive. The packaged resources are then its remaining holder, and expiry shows the moment
    // they let go.
    std::weak_ptr<Asset> loaded = PackagedResources::Load("Spare", AssetKind::Texture);
    ASSERT_FALSE(loaded.expired());
    EXPECT_EQ(GraphicsStats::LiveTextures(), textures + 1);  // kept for a later load
    Manager::FreeMemory();
    EXPECT_TRUE(loaded.expired());
    EXPECT_EQ(GraphicsStats::LiveTextures(), textures);
    // The assets path is set for the whole application, so it is put back for the tests that run
    // after this one.
    Application::SetAssetsPath(QUORVANE_ASSETS_DIR);
}

TEST_F(PanoramaManagerGLTest, TwoByOneIntoSixReadsBackEachFace)
{
    auto picture = TestSupport::MakeDirectionPicture(512, 256);
    picture->Apply(false, true);
    std::int64_t textures = GraphicsStats::LiveTextures();
    std::int64_t gpu = GraphicsStats::GpuBytes();
    // Taken while the picture is alive, because the route destroys it and the last check has to
    // subtract its size.
    std::int64_t pictureGpu = picture->GetGpuBytes();
    auto faces = RunForTextures([&](Manager::TextureListCallback done) {
        return mManager->SetTextureTwoByOneIntoSix(picture, mFaceShader, std::move(done));
    });
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_TRUE(picture->IsDestroyed());
    for (std::size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(faces[i]->GetWidth(), 1024);
        EXPECT_TRUE(faces[i]->HasCpuCopy());
        // Pixel (512, 512) is the middle of a 1024 x 1024 face, so its colour is that of the
        // face's centre direction.
        Color expected = TestSupport::DirectionColor(kListDirections[i]);
        EXPECT_LT(TestSupport::ColorDistance(faces[i]->GetPixel(512, 512), expected), kTolerance) << i;
    }
    // Besides the six read-back faces (CPU only, not uploaded) only the six face targets are
    // left, kept for the next split; a second split draws into those same targets.
    RenderTexturePool& pool = GraphicsDevice::Get()->GetTargetPool();
    EXPECT_EQ(pool.GetIdleCount(), 6);
    // Four bytes a pixel make 6 * 1024 * 1024 * 4 = 25165824 bytes, which leaves no room for depth
    // buffers or mip levels.
    EXPECT_EQ(pool.GetIdleBytes(), std::int64_t{6} * 1024 * 1024 * 4);
    // The picture is gone (-1), the six read-back faces are held in faces (+6), and six targets
    // wait in the pool (+6).
    EXPECT_EQ(GraphicsStats::LiveTextures(), textures - 1 + 6 + 6);
    auto again = TestSupport::MakeDirectionPicture(512, 256);
    again->Apply(false, true);
    std::int64_t beforeSecond = GraphicsStats::LiveTextures();
    auto secondFaces = RunForTextures([&](Manager::TextureListCallback done) {
        return mManager->SetTextureTwoByOneIntoSix(again, mFaceShader, std::move(done));
    });
    ASSERT_EQ(secondFaces.size(), 6u);
    // The pooled targets are already in beforeSecond. Had the second split made targets of its own
    // and kept them, the count would rise by more than its six faces.
    EXPECT_EQ(GraphicsStats::LiveTextures(), beforeSecond - 1 + 6);
    EXPECT_EQ(pool.GetIdleCount(), 6);
    EXPECT_LT(TestSupport::ColorDistance(secondFaces[5]->GetPixel(512, 512),
                                         TestSupport::DirectionColor(kListDirections[5])),
              kTolerance);
    // Trimmed, nothing but the faces is left of the route.
    secondFaces.clear();
    pool.Trim();
    EXPECT_EQ(pool.GetIdleCount(), 0);
    // The six textures still counted are the first split's, which faces holds until the end of the
    // test.
    EXPECT_EQ(GraphicsStats::LiveTextures(), textures - 1 + 6);
    // The remaining faces have their pixels on the CPU and add no GPU bytes, so the total is the
    // starting value less the destroyed picture.
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu - pictureGpu);
}

TEST_F(PanoramaManagerGLTest, StereoPictureSplitsIntoTwoHalvesAndTwelveFaces)
{
    auto picture = MakeFullStereoPicture();
    auto halves = RunForTextures([&](Manager::TextureListCallback done) {
        return mManager->SetTextureOneByOneIntoTwoByOne(picture, nullptr, false, std::move(done));
    });
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_FALSE(picture->IsDestroyed());  // release flag cleared
    Vector3 ahead = Vector3::Forward();
    Color normal = TestSupport::DirectionColor(ahead);
    Color inverted(1 - normal.r, 1 - normal.g, 1 - normal.b, 1);
    for (const auto& half : halves)
    {
        EXPECT_EQ(half->GetWidth(), 4096);
        EXPECT_EQ(half->GetHeight(), 2048);
    }
    // (2048, 1024) is the middle of a 4096 x 2048 half, which looks straight ahead. The first half
    // is the lower one with the plain colours, the second the upper one with the inverted colours.
    EXPECT_LT(TestSupport::ColorDistance(halves[0]->GetPixel(2048, 1024), normal), kTolerance);
    EXPECT_LT(TestSupport::ColorDistance(halves[1]->GetPixel(2048, 1024), inverted), kTolerance);
    halves.clear();

    // The picture can be used a second time because the first split was told not to release it;
    // this route does destroy it.
    auto twelve = RunForTextures([&](Manager::TextureListCallback done) {
        return mManager->SetTextureOneByOneIntoTwelve(picture, mFaceShader, std::move(done));
    });
    ASSERT_EQ(twelve.size(), 12u);
    EXPECT_TRUE(picture->IsDestroyed());
    for (std::size_t i = 0; i < 12; ++i)
    {
        Color expected = TestSupport::DirectionColor(kListDirections[i % 6]);
        // Faces 6 to 11 repeat the six directions for the upper half, where each colour channel is
        // inverted: 0.25 there becomes 0.75.
        if (i >= 6)
        {
            expected = {1 - expected.r, 1 - expected.g, 1 - expected.b, 1};
        }
        EXPECT_LT(TestSupport::ColorDistance(twelve[i]->GetPixel(512, 512), expected), kTolerance) << i;
    }
}

TEST_F(PanoramaManagerGLTest, CardboardViewGivesEachEyeCameraItsHalf)
{
    auto picture = MakeFullStereoPicture();
    std::string path = PathOf("stereo.jpg");
    WriteBytes(path, picture->EncodeToJPG(90));
    picture.reset();
    auto* left = GetScene().CreateObject("LeftEye")->AddComponent<CameraSkybox>();
    auto* right = GetScene().CreateObject("RightEye")->AddComponent<CameraSkybox>();
    auto oldFace = std::make_shared<Texture2D>(2, 2);
    auto old = SixSided();
    // The left eye starts with a sky that has a face of its own, and oldFace keeps a handle on it
    // so its destruction can be seen after the route.
    old->SetTexture("_FrontTex", oldFace);
    left->SetMaterial(old);
    auto task = mManager->StartTask(
        mManager->StartSetCardboardView(path, nullptr, mFaceShader, left, right, SixSided()));
    ASSERT_TRUE(RunUntilDone([&] { return !task.IsRunning(); }));
    EXPECT_TRUE(oldFace->IsDestroyed());  // the old sky was emptied first
    ASSERT_NE(left->GetMaterial(), nullptr);
    ASSERT_NE(right->GetMaterial(), nullptr);
    // Yaw 60 is past the 45 degree edge between front and right, so this view samples the right
    // face away from its centre.
    Quaternion view = Quaternion::Euler(10, 60, 0);
    Color normal = TestSupport::DirectionColor(view * Vector3::Forward());
    EXPECT_LT(TestSupport::ColorDistance(SkyColor(*left->GetMaterial(), view), normal), kTolerance);
    Color inverted(1 - normal.r, 1 - normal.g, 1 - normal.b, 1);
    EXPECT_LT(TestSupport::ColorDistance(SkyColor(*right->GetMaterial(), view), inverted), kTolerance);

    // A picture that cannot be read: the error line, and both eyes left empty.
    std::string missing = PathOf("missing.jpg");
    // Both eyes still show the sky of the first run here, so the empty faces at the end prove that
    // the old sky is cleared even when the read fails.
    auto failed = mManager->StartTask(
        mManager->StartSetCardboardView(missing, nullptr, mFaceShader, left, right, SixSided()));
    ASSERT_TRUE(RunUntilDone([&] { return !failed.IsRunning(); }));
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "[PanoramaManager.StartSetCardboardView] Can not fin resource [" + missing + "]"));
    EXPECT_EQ(left->GetMaterial()->GetTexture("_FrontTex"), nullptr);
    EXPECT_EQ(right->GetMaterial()->GetTexture("_UpTex"), nullptr);
}

TEST_F(PanoramaManagerGLTest, DownloadTextureReadsOnAWorkerAndDecodes)
{
    std::string path = WriteDirectionPicture("pano.jpg", 64, 32);
    Manager::TexturePtr texture;
    int calls = 0;
    mManager->StartTask(mManager->DownloadTexture(path, [&](Manager::TexturePtr t) {
        texture = std::move(t);
        ++calls;
    }));
    ASSERT_TRUE(RunUntilDone([&] { return calls > 0; }));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 64);
    EXPECT_EQ(texture->GetHeight(), 32);
    // texture still holds the first picture at this point, so a null afterwards was delivered by
    // the callback and is not just left over.
    mManager->StartTask(mManager->DownloadTexture(PathOf("none.jpg"), [&](Manager::TexturePtr t) {
        texture = std::move(t);
        ++calls;
    }));
    ASSERT_TRUE(RunUntilDone([&] { return calls > 1; }));
    EXPECT_EQ(texture, nullptr);
    // Twenty more frames give a late or repeated delivery time to raise the count above 2.
    RunFrames(20);
    EXPECT_EQ(calls, 2);
}

TEST_F(PanoramaManagerGLTest, AFifoIsRefusedByEveryRouteThatReadsFiles)
{
    std::string fifo = PathOf("photo.jpg");
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. A route that opened it as an ordinary file would hang its read.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The single-picture read delivers nothing, so the stereo view gives its error line.
    auto* left = GetScene().CreateObject("LeftEye")->AddComponent<CameraSkybox>();
    auto* right = GetScene().CreateObject("RightEye")->AddComponent<CameraSkybox>();
    auto cardboard = mManager->StartTask(
        mManager->StartSetCardboardView(fifo, nullptr, mFaceShader, left, right, SixSided()));
    // The limit turns a read that blocks into a failed assertion instead of an endless wait.
    ASSERT_TRUE(RunUntil([&] { return !cardboard.IsRunning(); }, 120));
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "[PanoramaManager.StartSetCardboardView] Can not fin resource [" + fifo + "]"));

    // A face list naming a FIFO: that face is not read, the others still are, the sky is set.
    std::vector<std::string> faces;
    for (int i = 0; i < 6; ++i)
    {
        // Index 2 is the up face in list order. The front face checked below is index 5, one of
        // those that are still read.
        faces.push_back(
            i == 2 ? fifo : WriteColorPicture("f" + std::to_string(i) + ".png", Color::FromBytes(9, 9, 9)));
    }
    auto sky = SixSided();
    bool done = false;
    Manager::MaterialProvider provider = [&] {
        return std::vector<Manager::MaterialPtr>{sky, SixSided(), SixSided()};
    };
    mManager->StartTask(mManager->SetTextureToSkyFromSixFiles(faces, provider, [&] { done = true; }));
    ASSERT_TRUE(RunUntil([&] { return done; }, 120));
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "[PanoramaManager.SetTextureToSkyFromSixFiles] Can not read file: " + fifo +
                               " (Not a regular file (a FIFO): " + fifo + ")"));
    auto front = std::dynamic_pointer_cast<Texture2D>(sky->GetTexture("_FrontTex"));
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->GetPixel(1, 1), Color::FromBytes(9, 9, 9));
    // Being refused must leave the FIFO as it was, neither removed nor replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(PanoramaManagerGLTest, SwitchSkyboxShowsTheFileAndCallsBack)
{
    std::string path = WriteDirectionPicture("pano.jpg", 256, 128);
    auto target = SixSided();
    bool read = false;
    bool switched = false;
    // The manager starts this work itself, without a StartTask call here, but frames still have to
    // run before the two callbacks arrive.
    mManager->SwitchSkybox(
        path, mFaceShader, target, [&] { read = true; }, [&] { switched = true; });
    ASSERT_TRUE(RunUntilDone([&] { return switched; }));
    EXPECT_TRUE(read);
    EXPECT_EQ(Environment::GetSkybox(), target);
    Quaternion view = Quaternion::Euler(0, 90, 0);
    // The source is only 256 x 128 and stored as a .jpg, so the match is allowed a wider distance
    // than kTolerance.
    EXPECT_LT(
        TestSupport::ColorDistance(SkyColor(*target, view), TestSupport::DirectionColor(Vector3::Right())),
        0.06f);
}

TEST_F(PanoramaManagerGLTest, FaceBlitReadsATallPictureTransposed)
{
    // The flag is seen through its effect: a tall picture read transposed shows the same front
    // as the wide one.
    auto wide = TestSupport::MakeDirectionPicture(256, 128);
    wide->Apply();
    auto tall = TestSupport::MakeDirectionPicture(256, 128, true);
    tall->Apply();
    auto wideFace = mManager->GetTextureBlit(wide.get(), mFaceShader,
                                             Manager::SkyboxInfo::Instantiate(false, 0, 90, 0, 90));
    // This call differs from the one above in the picture and the transpose flag alone; the angle
    // window is the same, so both faces should show the same directions.
    auto tallFace = mManager->GetTextureBlit(tall.get(), mFaceShader,
                                             Manager::SkyboxInfo::Instantiate(true, 0, 90, 0, 90));
    EXPECT_EQ(wideFace->GetWidth(), Manager::mResolution);
    EXPECT_EQ(wideFace->GetDepthBits(), 0);
    EXPECT_LT(TestSupport::ColorDistance(CentreColor(*wideFace), CentreColor(*tallFace)), 0.02f);
    // Two faces that agree could both show the wrong direction, so the wide one is also compared
    // with the colour of straight ahead.
    EXPECT_LT(
        TestSupport::ColorDistance(CentreColor(*wideFace), TestSupport::DirectionColor(Vector3::Forward())),
        0.02f);
}

TEST_F(PanoramaManagerGLTest, CleaningEmptiesOnlyTheFacePropertiesAShaderHas)
{
    std::string error;
    // The shader's texture properties come from the @property comment lines in its source, and
    // this one declares just the front and the up face.
    auto partial = Shader::FromSource(
        "Partial",
        "// @property texture _FrontTex\n// @property texture _UpTex\nprecision highp float;\n"
        "#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
        "#ifdef FRAGMENT\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n",
        &error);
    ASSERT_NE(partial, nullptr) << error;
    auto material = std::make_shared<Material>(partial);
    auto front = std::make_shared<Texture2D>(2, 2);
    auto back = std::make_shared<Texture2D>(2, 2);
    material->SetTexture("_FrontTex", front);
    material->SetTexture("_BackTex", back);  // not a property of this shader
    // _UpTex is declared but was given no texture, so this call also has to get past an empty
    // slot. The null material in the next call must be accepted without effect.
    mManager->CleanCurrentSkyBox(material);
    mManager->CleanCurrentSkyBox(nullptr);
    EXPECT_TRUE(front->IsDestroyed());
    EXPECT_EQ(material->GetTexture("_FrontTex"), nullptr);
    EXPECT_FALSE(back->IsDestroyed());
    EXPECT_EQ(material->GetTexture("_BackTex"), back);
}

TEST(PanoramaManagerTest, TablesHoldTheFaceWindows)
{
    EXPECT_EQ(Manager::mShaderPropertyKeys, (std::vector<std::string>{"_FrontTex", "_BackTex", "_LeftTex",
                                                                      "_RightTex", "_UpTex", "_DownTex"}));
    // Each row is the UAngle and VAngle expected at the same index of mSkyBoxInfoList; the ranges
    // are checked separately, as they are 90 in all six entries.
    const int expected[6][2] = {{90, 0}, {270, 0}, {0, -90}, {0, 90}, {180, 0}, {0, 0}};
    ASSERT_EQ(Manager::mSkyBoxInfoList.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
    {
        const Manager::SkyboxInfo& info = Manager::mSkyBoxInfoList[i];
        EXPECT_FALSE(info.IsTranspose);
        EXPECT_EQ(info.UAngle, expected[i][0]);
        EXPECT_EQ(info.VAngle, expected[i][1]);
        EXPECT_EQ(info.UAngleRange, 90);
        EXPECT_EQ(info.VAngleRange, 90);
    }
    Manager::SkyboxInfo info;
    // Init returns the object it was called on, so it can be used within a larger expression. Its
    // last argument, 4, ends up in VAngleRange.
    EXPECT_EQ(&info.Init(true, 1, 2, 3, 4), &info);
    EXPECT_TRUE(info.IsTranspose);
    EXPECT_EQ(info.VAngleRange, 4);
}

// The number of threads this process runs now.
std::size_t ThreadCount()
{
    std::size_t count = 0;
    // Linux keeps one entry per thread of the process in /proc/self/task, so counting the entries
    // counts the threads.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    {
        ++count;
    }
    return count;
}

TEST(PanoramaManagerShutdownTest, APlayerDestroyedWhileAPictureIsReadStopsCleanly)
{
    auto folder = std::filesystem::temp_directory_path() / "quorvane-panorama-shutdown";
    std::filesystem::create_directories(folder);
    std::string path = (folder / "pano.jpg").string();
    {
        std::ofstream file(path, std::ios::binary);
        // The content need not decode, since the player is gone before the bytes could be
        // delivered as a picture.
        file << "not really a picture";
    }
    // Taken before the player exists, so threads that the player starts show up as a difference.
    const std::size_t threadsBefore = ThreadCount();
    // Declared outside the player's block, so the callback's reference would still be valid if it
    // were called while the player is being destroyed.
    int delivered = 0;
    {
        Player player;
        player.SetFileReadWait(std::chrono::milliseconds(0));
        FileReader& reader = player.GetRuntime().GetFileReader();
        // A slow disk: the read is still running when the player goes.
        reader.SetBeforeReadHook(
            [](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
        Manager* manager = Manager::Instance();
        manager->StartTask(
            manager->DownloadTexture(path, [&delivered](Manager::TexturePtr) { ++delivered; }));
        // Steps until the worker has begun the read, for 200 frames at most. The 300 ms sleep in
        // the hook then keeps it running through the three frames below.
        for (int frame = 0; frame < 200 && reader.GetRunningCount() == 0; ++frame)
        {
            player.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(reader.GetRunningCount(), 1u);
        player.RunFrames(3);
        // An extra thread has to exist now, or the equal count after the block would prove nothing
        // about threads being ended.
        EXPECT_GT(ThreadCount(), threadsBefore);
    }
    // Destroying the player drops the pending result: the callback is not called, neither during
    // the destruction nor after it.
    EXPECT_EQ(delivered, 0);
    // The count is back at its starting value as soon as the block ends, so the destructor waits
    // for the sleeping worker and does not leave it running.
    EXPECT_EQ(ThreadCount(), threadsBefore);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Quorvane::Module::Panorama
