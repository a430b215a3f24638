/*
 * Runs the panorama sphere on real files and a real GL context, then checks the materials of the
 * sky and both eyes, the log lines, the files on disk and the texture counters. Work is
 * asynchronous: a test writes a picture, asks for it to be shown or rewritten, and runs frames
 * until a callback or a log line arrives. Many pictures colour their pixels by the direction they
 * stand for, so the expected colour follows from the view alone. Memory tests take their counters
 * once a first round has filled what is kept, or before any work, and compare with them at the
 * end.
 */
#include "module/panorama/PanoramaSephere.h"

#include <algorithm>
#include <cmath>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/graphics/Environment.h"
#include "engine/graphics/GraphicsStats.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexturePool.h"
#include "engine/runtime/AssetDecoding.h"
#include "engine/runtime/FileReader.h"
#include "engine/scene/SceneObject.h"
#include "module/panorama/PanoramaManager.h"
#include "tests/module/panorama/PanoramaTestFixture.h"

namespace Quorvane::Module::Panorama {
namespace {

using namespace Engine;

// Colour distance allowed for JPEG loss and filtering; tests that need a closer match use their
// own smaller limit.
constexpr float kTolerance = 0.05f;

// Sets up one sphere with a sky material as template, the shader for rewriting files, and a skybox
// for each eye. No picture is shown until a test asks for one.
class PanoramaSephereGLTest : public PanoramaTestFixture
{
protected:
    void SetUp() override
    {
        PanoramaTestFixture::SetUp();
        mSphere = GetScene().CreateObject("PanoramaSephere")->AddComponent<PanoramaSephere>();
        mLeft = GetScene().CreateObject("LeftEye")->AddComponent<CameraSkybox>();
        mRight = GetScene().CreateObject("RightEye")->AddComponent<CameraSkybox>();
        mSphere->SetMaterialTarget(std::make_shared<Material>(Shader::Find("PanoramaSky"), "PanoramaSky"));
        mSphere->SetShaderEquirectangular(Shader::Find("EquirectangularOutput"));
        mSphere->SetEyeSkyboxes(mLeft, mRight);
    }

    // Shows a path and runs until its completion callback; returns the ratio heard (-1: none).
    float Show(const std::string& path)
    {
        // The callbacks write to locals of this method, so it has to wait for completion before it
        // returns. The -1 stays when no ratio is reported.
        float ratio = -1.0f;
        bool done = false;
        mSphere->OutputPanorama(
            path, [&](float r) { ratio = r; }, [&] { done = true; });
        // Completion also comes for some loads that fail, such as a folder with a wrong count, so
        // a return from here does not mean that a new picture is shown. ASSERT_TRUE cannot be used
        // in a method that returns a value.
        EXPECT_TRUE(RunUntilDone([&] { return done; })) << path;
        return ratio;
    }

    static std::shared_ptr<Texture2D> Decode(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
        // The 2 x 2 size is a placeholder; loading the image gives the texture the size of the
        // file. On a failed decode the test is marked failed but the texture is still returned.
        auto texture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
        EXPECT_TRUE(texture->LoadImage(bytes)) << path;
        return texture;
    }

    PanoramaSephere* mSphere = nullptr;
    CameraSkybox* mLeft = nullptr;
    CameraSkybox* mRight = nullptr;
};

TEST_F(PanoramaSephereGLTest, MonoPictureIsOneMaterialForTheSkyAndBothEyes)
{
    float ratio = Show(WriteDirectionPicture("pano.jpg", 512, 256));
    EXPECT_FLOAT_EQ(ratio, 2.0f);
    // The path is logged as it was given, which later tests use to tell which file a load really
    // chose.
    EXPECT_TRUE(Logs().Has("[PanoramaSephere.PreprocessPanoramaData] current path = " + PathOf("pano.jpg")));
    std::shared_ptr<Material> sky = Environment::GetSkybox();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(mLeft->GetMaterial(), sky);
    EXPECT_EQ(mRight->GetMaterial(), sky);
    EXPECT_NE(sky, mSphere->GetMaterialTarget());  // a copy of the template
    auto picture = std::dynamic_pointer_cast<Texture2D>(sky->GetMainTexture());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetFormat(), TextureFormat::ARGB32);
    EXPECT_FALSE(picture->HasMipmaps());
    EXPECT_FALSE(picture->HasCpuCopy());  // nobody reads it back
    // One view ahead, one turned and one both turned and tilted, so a mirrored or shifted
    // projection cannot match all three.
    for (Vector3 euler : {Vector3(0, 0, 0), Vector3(0, 135, 0), Vector3(-60, 270, 0)})
    {
        Quaternion view = Quaternion::Euler(euler);
        EXPECT_LT(TestSupport::ColorDistance(SkyColor(*sky, view),
                                             TestSupport::DirectionColor(view * Vector3::Forward())),
                  kTolerance);
    }
}

TEST_F(PanoramaSephereGLTest, SquareishPicturesAreStereoByTheirIntegerRatio)
{
    struct Case
    {
        int width;
        int height;
        float ratio;
        bool stereo;
    };
    // The ratio is an integer division: 300 / 200 gives 1 and counts as stereo, 200 / 300 gives 0
    // and does not. The 512 x 256 picture above gives 2 and is mono.
    const Case cases[] = {{256, 256, 1.0f, true}, {300, 200, 1.0f, true}, {200, 300, 0.0f, false}};
    for (const Case& c : cases)
    {
        std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        Texture2D picture(c.width, c.height, TextureFormat::RGB24, false);
        picture.Fill(Color::Green());
        WriteBytes(PathOf(name), picture.EncodeToPNG());
        EXPECT_FLOAT_EQ(Show(PathOf(name)), c.ratio) << name;
        ASSERT_NE(mLeft->GetMaterial(), nullptr);
        // Stereo shows as two separate material objects; a mono picture gives both eyes the same
        // one.
        EXPECT_EQ(mLeft->GetMaterial() != mRight->GetMaterial(), c.stereo) << name;
        EXPECT_EQ(Environment::GetSkybox(), mLeft->GetMaterial());
        EXPECT_FLOAT_EQ(mRight->GetMaterial()->GetFloat("_isRightEye"), c.stereo ? 1.0f : 0.0f) << name;
        EXPECT_FLOAT_EQ(mLeft->GetMaterial()->GetFloat("_isRightEye"), 0.0f);
        // The eyes share one texture even in stereo. What tells the right eye to take its own half
        // is the flag on its material.
        EXPECT_EQ(mLeft->GetMaterial()->GetMainTexture(), mRight->GetMaterial()->GetMainTexture());
    }
}

TEST_F(PanoramaSephereGLTest, StereoPictureShowsEachEyeItsHalf)
{
    auto stereo = TestSupport::MakeStereoDirectionPicture(512);
    WriteBytes(PathOf("stereo.png"), stereo->EncodeToPNG());
    EXPECT_FLOAT_EQ(Show(PathOf("stereo.png")), 1.0f);
    Quaternion view = Quaternion::Euler(0, 45, 0);
    Color normal = TestSupport::DirectionColor(view * Vector3::Forward());
    // The right eye's half holds the complement of each direction colour, so eyes that were
    // swapped, or both given one half, would miss by far more than the tolerance.
    Color inverted(1 - normal.r, 1 - normal.g, 1 - normal.b, 1);
    EXPECT_LT(TestSupport::ColorDistance(SkyColor(*mLeft->GetMaterial(), view), normal), kTolerance);
    EXPECT_LT(TestSupport::ColorDistance(SkyColor(*mRight->GetMaterial(), view), inverted), kTolerance);
}

TEST_F(PanoramaSephereGLTest, ANewPictureDestroysTheOldOne)
{
    Show(WriteDirectionPicture("first.jpg", 256, 128));
    auto first = Environment::GetSkybox()->GetMainTexture();
    // Taken with one picture shown. Equal counters after the second picture mean that the first
    // was given back in full.
    std::int64_t textures = GraphicsStats::LiveTextures();
    std::int64_t gpu = GraphicsStats::GpuBytes();
    Show(WriteDirectionPicture("second.jpg", 256, 128));
    // The pointer held here keeps the object alive, so this checks an explicit destruction and not
    // one caused by the last reference going away.
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(GraphicsStats::LiveTextures(), textures);
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
    // Showing the picture that is shown keeps it.
    auto second = std::dynamic_pointer_cast<Texture2D>(Environment::GetSkybox()->GetMainTexture());
    bool done = false;
    // This overload takes a texture instead of a path. Destroying the old picture without
    // comparing it to the new one would destroy the very picture being shown.
    mSphere->OutputPanorama(second, nullptr, [&] { done = true; });
    RunUntilDone([&] { return done; });
    EXPECT_FALSE(second->IsDestroyed());
    // Leaving the preview destroys it.
    mSphere->Release();
    // The destruction is checked after two frames, which leaves room for it to happen at the end
    // of a frame.
    RunFrames(2);
    EXPECT_TRUE(second->IsDestroyed());
}

// The GL texture a texture samples from (0: none).
unsigned int GpuNameOf(Texture& texture)
{
    if (!texture.BindForSampling(0))
    {
        return 0u;
    }
    GLint name = 0;
    // GL answers for the active texture unit, so this relies on the binding call leaving unit 0
    // active.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return static_cast<unsigned int>(name);
}

// A JPEG of one colour (the storage tests need whole pictures in one colour to tell old from new).
std::vector<std::uint8_t> ColorJpeg(Color color, int width, int height)
{
    Texture2D picture(width, height, TextureFormat::RGB24, false);
    picture.Fill(color);
    return picture.EncodeToJPG(95);
}

TEST_F(PanoramaSephereGLTest, APictureOfTheShownSizeTakesOverItsStorageWithoutAFrameOfNothing)
{
    WriteBytes(PathOf("red.jpg"), ColorJpeg(Color::Red(), 512, 256));
    WriteBytes(PathOf("blue.jpg"), ColorJpeg(Color::Blue(), 512, 256));
    WriteBytes(PathOf("small.jpg"), ColorJpeg(Color::Green(), 256, 128));
    Show(PathOf("red.jpg"));
    auto red = Environment::GetSkybox()->GetMainTexture();
    // Read before the next picture is asked for, because the old texture no longer has a storage
    // of its own afterwards.
    unsigned int storage = GpuNameOf(*red);
    ASSERT_NE(storage, 0u);
    std::int64_t gpu = GraphicsStats::GpuBytes();
    // The file is read off the frame with the old picture still shown; the new one is then
    // decoded and on screen in one frame: no frame is drawn between the old picture giving up its
    // storage and the new one showing in it.
    mSphere->OutputPanorama(PathOf("blue.jpg"));
    // The condition is looked at as the frames go by, so it would catch the old picture being
    // destroyed while the sky still points to it.
    ASSERT_TRUE(RunUntilDone([&] {
        bool stillRed = Environment::GetSkybox()->GetMainTexture() == red;
        if (stillRed)
        {
            EXPECT_FALSE(red->IsDestroyed()) << "the shown picture went before the next one showed";
        }
        return !stillRed;
    }));
    std::shared_ptr<Material> sky = Environment::GetSkybox();
    auto blue = sky->GetMainTexture();
    ASSERT_NE(blue, red);
    EXPECT_TRUE(red->IsDestroyed());
    // The old texture object is destroyed, yet its GL texture lives on under the new one. The
    // unchanged byte count below confirms that no second storage was made.
    EXPECT_EQ(GpuNameOf(*blue), storage);
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
    Quaternion view = Quaternion::Euler(0, 30, 0);
    EXPECT_LT(TestSupport::ColorDistance(SkyColor(*sky, view), Color::Blue()), kTolerance);
    // Two more frames would bring out a late destruction of the old picture that took the handed
    // over storage with it.
    RunFrames(2);
    EXPECT_LT(TestSupport::ColorDistance(SkyColor(*Environment::GetSkybox(), view), Color::Blue()),
              kTolerance);
    // Another size makes storage of its own and still shows.
    Show(PathOf("small.jpg"));
    EXPECT_TRUE(blue->IsDestroyed());
    EXPECT_LT(TestSupport::ColorDistance(SkyColor(*Environment::GetSkybox(), view), Color::Green()),
              kTolerance);
}

TEST_F(PanoramaSephereGLTest, FoldersGoThroughTheFaceRouteUnlessTheyHoldOnePicture)
{
    std::filesystem::create_directory(mFolder / "one");
    std::string single = (mFolder / "one").string();
    WriteBytes(single + "/pano.jpg", TestSupport::MakeDirectionPicture(256, 128)->EncodeToJPG(95));
    EXPECT_FLOAT_EQ(Show(single), 2.0f);
    // A folder with one picture is shown as that file. The joined path has a double slash, and the
    // log line has to match it exactly.
    EXPECT_TRUE(
        Logs().Has("[PanoramaSephere.PreprocessPanoramaData] current path = " + single + "//pano.jpg"));

    std::filesystem::create_directory(mFolder / "faces");
    for (int i = 1; i <= 6; ++i)
    {
        Texture2D face(4, 4, TextureFormat::RGB24, false);
        // File i has red 40 * i, so a face tells which file it came from: the sixth has 240, and
        // that is the one expected as the front.
        face.Fill(Color::FromBytes(static_cast<std::uint8_t>(40 * i), 0, 0));
        WriteBytes((mFolder / "faces" / ("f" + std::to_string(i) + ".png")).string(), face.EncodeToPNG());
    }
    Show((mFolder / "faces").string());
    for (const std::shared_ptr<Material>& material :
         {Environment::GetSkybox(), mLeft->GetMaterial(), mRight->GetMaterial()})
    {
        ASSERT_NE(material, nullptr);
        auto front = std::dynamic_pointer_cast<Texture2D>(material->GetTexture("_FrontTex"));
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->GetPixel(1, 1), Color::FromBytes(240, 0, 0));
    }

    // Two files: the count error, and the sky stays.
    std::filesystem::create_directory(mFolder / "two");
    // One byte is no picture, but the error logged is about the count of files and not about their
    // contents.
    WriteBytes((mFolder / "two" / "a.png").string(), {1});
    WriteBytes((mFolder / "two" / "b.png").string(), {1});
    std::shared_ptr<Material> before = Environment::GetSkybox();
    auto front = before->GetTexture("_FrontTex");
    // The failed load still completes; otherwise this call would wait in vain.
    Show((mFolder / "two").string());
    EXPECT_TRUE(Logs().Has(
        LogLevel::Error, "[PanoramaManager.GetSortedFileNameListFromFolderPath] Invalid texture count = 2"));
    EXPECT_EQ(Environment::GetSkybox(), before);
    EXPECT_EQ(before->GetTexture("_FrontTex"), front);
}

TEST_F(PanoramaSephereGLTest, AStereoFolderAfterASinglePictureGivesEachEyeItsOwnFaces)
{
    // After a single picture the environment and both eyes share one material.
    Show(WriteDirectionPicture("pano.jpg", 256, 128));
    // This is the starting point the test needs: if the right faces were written into the shared
    // material, they would replace the left ones.
    ASSERT_EQ(mLeft->GetMaterial(), mRight->GetMaterial());
    auto picture = Environment::GetSkybox()->GetMainTexture();
    std::filesystem::create_directory(mFolder / "stereo");
    for (int i = 1; i <= 12; ++i)
    {
        Texture2D face(4, 4, TextureFormat::RGB24, false);
        // Red is 20 * i, so file 6 gives 120 and file 12 gives 240. The names need ordering by
        // number: in plain text order f10, f11 and f12 come before f2, which would put f3 sixth
        // and f9 last.
        face.Fill(Color::FromBytes(static_cast<std::uint8_t>(20 * i), 0, 0));
        WriteBytes((mFolder / "stereo" / ("f" + std::to_string(i) + ".png")).string(), face.EncodeToPNG());
    }
    Show((mFolder / "stereo").string());
    auto frontOf = [](const std::shared_ptr<Material>& material) {
        auto front = std::dynamic_pointer_cast<Texture2D>(material->GetTexture("_FrontTex"));
        // Transparent black stands for a missing front face and equals none of the expected
        // colours.
        return front != nullptr ? front->GetPixel(1, 1) : Color(0, 0, 0, 0);
    };
    // The left eye takes its front from the first six files and the right eye from the last six;
    // the sky follows the left eye.
    ASSERT_NE(mLeft->GetMaterial(), mRight->GetMaterial());
    EXPECT_EQ(frontOf(mLeft->GetMaterial()), Color::FromBytes(120, 0, 0));   // file 6
    EXPECT_EQ(frontOf(mRight->GetMaterial()), Color::FromBytes(240, 0, 0));  // file 12
    EXPECT_EQ(frontOf(Environment::GetSkybox()), Color::FromBytes(120, 0, 0));
    EXPECT_TRUE(picture->IsDestroyed());  // the single picture went with its material
}

TEST_F(PanoramaSephereGLTest, SwitchingPicturesAHundredTimesKeepsTexturesFlat)
{
    std::string first = WriteDirectionPicture("first.jpg", 256, 128);
    std::filesystem::create_directory(mFolder / "faces");
    for (int i = 1; i <= 6; ++i)
    {
        WriteColorPicture("faces/f" + std::to_string(i) + ".png", Color::FromBytes(9, 9, 9), 8, 8);
    }
    std::string faces = (mFolder / "faces").string();
    // Both routes run once before the counters are read, so whatever they keep for reuse is
    // already counted.
    Show(first);
    Show(faces);
    RunFrames(2);
    std::int64_t textures = GraphicsStats::LiveTextures();
    std::int64_t gpu = GraphicsStats::GpuBytes();
    std::int64_t cpu = GraphicsStats::CpuBytes();
    for (int i = 0; i < 100; ++i)
    {
        // The loop ends with i = 99, an odd number, so the faces are shown last, just as when the
        // counters were read. Ending on the other picture would compare different sizes.
        Show(i % 2 == 0 ? first : faces);
    }
    RunFrames(2);
    EXPECT_EQ(GraphicsStats::LiveTextures(), textures);
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
    EXPECT_EQ(GraphicsStats::CpuBytes(), cpu);
}

TEST_F(PanoramaSephereGLTest, EmptyAndMissingPaths)
{
    int completions = 0;
    // An empty path starts no load at all: there is no completion, and the sky stays unset.
    mSphere->OutputPanorama(std::string(), nullptr, [&] { ++completions; });
    RunFrames(3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Environment::GetSkybox(), nullptr);

    std::string missing = PathOf("nothing.jpg");
    mSphere->OutputPanorama(missing, nullptr, [&] { ++completions; });
    // The load is still tried; the reader cannot read the file and the sky stays as it is.
    std::string unread = "[PanoramaSephere.PreprocessPanoramaData] Can not read " + missing + ": ";
    // Matches the beginning of the line only, since the rest is the reader's own message.
    ASSERT_TRUE(RunUntilDone([&] { return Logs().CountPrefix(unread) == 1; }));
    // The extra frames would reveal a second completion or a second log line.
    RunFrames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Logs().CountPrefix("[PanoramaManager.OutputPanorama] "), 1);
    EXPECT_EQ(Environment::GetSkybox(), nullptr);

    // An undecodable file is still shown (as the decoder left it), quietly.
    WriteBytes(PathOf("broken.jpg"), {0xff, 0xd8, 0xff, 0x00});
    Logs().Clear();
    Show(PathOf("broken.jpg"));
    // A decode failure differs from a read failure: here a sky is set although the picture could
    // not be decoded.
    EXPECT_NE(Environment::GetSkybox(), nullptr);
    EXPECT_EQ(Logs().Lines().size(), 1u);  // the "current path" line only
    EXPECT_EQ(Logs().CountPrefix("[PanoramaSephere.PreprocessPanoramaData] Picture not decoded: "), 0);
}

// A small JPEG whose frame header claims width x height.
std::vector<std::uint8_t> JpegClaiming(int width, int height)
{
    std::vector<std::uint8_t> bytes = TestSupport::MakeDirectionPicture(64, 32)->EncodeToJPG(95);
    // Starts behind the two bytes that open the file and stops early enough that the write at i +
    // 8 stays inside the buffer.
    for (std::size_t i = 2; i + 8 < bytes.size(); ++i)
    {
        if (bytes[i] == 0xff && bytes[i + 1] == 0xc0)
        {
            // The frame header holds the height before the width, two bytes each with the high
            // byte first: 16384 is 0x4000 and becomes 0x40, 0x00. The picture data stays that of
            // 64 x 32, so the claim and the contents disagree.
            bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<std::uint8_t>(height);
            bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return bytes;
}

TEST_F(PanoramaSephereGLTest, OnlyPicturesRefusedByTheBudgetsAreLoggedAsNotDecoded)
{
    struct Case
    {
        std::string name;
        std::vector<std::uint8_t> bytes;
        // Number of log lines expected from each of the decoding routes tried below.
        int lines;
    };
    // The first two are merely not decodable and stay quiet; the others claim far more pixels than
    // their data holds. A real 4096 x 2048 picture is decoded in a later test, so the size alone
    // is not why that claim is refused.
    const std::vector<Case> cases = {
        {"no picture", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, 0},
        {"broken JPEG", {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F'}, 0},
        {"bomb", JpegClaiming(16384, 16384), 1},
        {"bomb of the output size", JpegClaiming(4096, 2048), 1},
        {"beyond the absolute budget", JpegClaiming(65000, 65000), 1},
    };
    std::filesystem::create_directories(PathOf("faces"));
    // Five good faces; the file under test becomes the sixth as f0.jpg, which keeps the count of
    // the folder valid.
    for (int i = 1; i < 6; ++i)
    {
        WriteColorPicture("faces/f" + std::to_string(i) + ".png", Color::FromBytes(9, 9, 9), 8, 8);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBytes(PathOf("picture.jpg"), c.bytes);
        WriteBytes(PathOf("faces/f0.jpg"), c.bytes);
        // The counts below add up over the whole log, so it is emptied for each case. One clearing
        // is enough because the routes log under different prefixes.
        Logs().Clear();
        Show(PathOf("picture.jpg"));
        EXPECT_EQ(Logs().CountPrefix("[PanoramaSephere.PreprocessPanoramaData] Picture not decoded: "),
                  c.lines);

        Show(PathOf("faces"));
        EXPECT_EQ(Logs().CountPrefix("[PanoramaManager.GetSortedFileNameListFromFolderPath] Invalid"), 0);
        // One bad face among six gives one line, not one per face.
        EXPECT_EQ(Logs().CountPrefix("[PanoramaManager.SetTextureToSkyFromSixFiles] Face "), c.lines);

        bool delivered = false;
        // The callback receives a texture even when the picture is not decoded, so this wait ends
        // for all the cases.
        PanoramaManager::Instance()->StartTask(PanoramaManager::Instance()->DownloadTexture(
            PathOf("picture.jpg"), [&](const PanoramaManager::TexturePtr& t) { delivered = t != nullptr; }));
        ASSERT_TRUE(RunUntilDone([&] { return delivered; }));
        EXPECT_EQ(Logs().CountPrefix("[PanoramaManager.DownloadTexture] "), c.lines);

        // Downloaded pictures (marker photos, custom icons) decode through the same door.
        EXPECT_NE(AssetDecoding::DecodeTexture("icon", c.bytes), nullptr);
        EXPECT_EQ(Logs().CountPrefix("[AssetDecoding] "), c.lines);

        // The rewrite tells the host of every failure, and logs only the refusals.
        std::string heard;
        std::string failure;
        mSphere->OutputFileWithShader(
            PathOf("picture.jpg"), [&](std::string p) { heard = std::move(p); },
            [&](std::string f) { failure = std::move(f); });
        ASSERT_TRUE(RunUntilDone([&] { return !heard.empty(); }));
        // Looked at as soon as the path is heard, so the failure has to be reported no later than
        // that frame.
        EXPECT_FALSE(failure.empty());
        EXPECT_EQ(Logs().CountPrefix("[PanoramaSephere.OutPutFileWithShader] Picture not decoded: "),
                  c.lines);
    }
}

TEST_F(PanoramaSephereGLTest, AFifoGivenAsThePictureIsRefusedLikeAnUnreadableFile)
{
    Show(WriteDirectionPicture("pano.jpg", 64, 32));
    std::shared_ptr<Material> shown = Environment::GetSkybox();
    ASSERT_NE(shown, nullptr);
    std::string fifo = PathOf("photo.jpg");
    // Nobody opens the other end. Opening a FIFO for reading normally blocks until a writer comes,
    // so a plain open would hang its thread here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // Shown: the load ends without touching the sky, and the frames go on.
    int completions = 0;
    mSphere->OutputPanorama(fifo, nullptr, [&] { ++completions; });
    std::string refused = "[PanoramaSephere.PreprocessPanoramaData] Can not read " + fifo +
                          ": Not a regular file (a FIFO): " + fifo;
    // The refusal has to come within 60 frames; a read stuck on the FIFO would run into this
    // limit.
    ASSERT_TRUE(RunUntil([&] { return Logs().Has(LogLevel::Error, refused); }, 60));
    RunFrames(5);
    // Unlike the missing file in the test above, this refusal brings no completion, so callers
    // cannot count on one after a failed read.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Environment::GetSkybox(), shown);
    EXPECT_EQ(mLeft->GetMaterial(), shown);

    // Rewritten: as a picture that does not decode, nothing is written and the host still hears.
    std::string heard;
    mSphere->OutputFileWithShader(fifo, [&](std::string p) { heard = std::move(p); });
    ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }, 60));
    // The host hears the path it gave even though nothing was written, so hearing it is no proof
    // of success.
    EXPECT_EQ(heard, fifo);
    EXPECT_TRUE(Logs().Has("[PanoramaSephere.SaveImageWithShaderEquirectangular] Input texture is null"));
    // Writing the result under this path would have replaced the FIFO by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(PanoramaSephereGLTest, AHundredPicturesBackToBackNeverReadMoreAtOnceThanTheWorkerAllows)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i)
    {
        // The widths are 64, 80, 96 and 112, so the width of the shown picture tells which path it
        // came from.
        paths.push_back(WriteDirectionPicture("pano" + std::to_string(i) + ".jpg", 64 + 16 * i, 32 + 8 * i));
    }
    GetPlayer().SetFileReadWait(std::chrono::milliseconds(0));  // let reads overlap the frames
    int completions = 0;
    // Five bursts of twenty, one picture a frame: however slow the disk, a burst stays within the
    // reader's queue, and the pictures of one burst are still being read while the next are asked.
    for (int burst = 0; burst < 5; ++burst)
    {
        for (int i = burst * 20; i < burst * 20 + 20; ++i)
        {
            mSphere->OutputPanorama(paths[i % 4], nullptr, [&] { ++completions; });
            // One frame between requests starts the reads close together without putting the whole
            // burst into the queue at once.
            RunFrames(1);
        }
        // The next burst waits until this one has completed, which bounds the number of requests
        // waiting at any time to twenty.
        ASSERT_TRUE(RunUntilDone([&] { return completions == burst * 20 + 20; })) << completions;
    }
    for (const std::string& line : Logs().Texts())
    {
        EXPECT_EQ(line.find("Too many file reads"), std::string::npos) << line;
    }
    const FileReader& reader = GetPlayer().GetRuntime().GetFileReader();
    // Equality checks both sides: more workers than allowed never ran, and the reads did overlap
    // up to that number.
    EXPECT_EQ(reader.GetPeakRunningCount(), FileReader::kWorkerCount);
    EXPECT_EQ(reader.GetCompletedCount(), 100u);
    auto picture = std::dynamic_pointer_cast<Texture2D>(Environment::GetSkybox()->GetMainTexture());
    ASSERT_NE(picture, nullptr);
    // The last request has i = 99, and 99 % 4 is 3, which gives a width of 112. An earlier picture
    // finishing late must not replace it.
    EXPECT_EQ(picture->GetWidth(), 64 + 16 * 3);  // the last one shown
}

TEST_F(PanoramaSephereGLTest, RewritesSavedPicturesAs4096By2048Jpegs)
{
    // Both passes expect the same output, so a tall input has to come out as the same wide
    // picture.
    for (bool tall : {false, true})
    {
        std::string path = WriteDirectionPicture(tall ? "tall.jpg" : "wide.jpg", 512, 256, tall);
        std::string heard;
        mSphere->OutputFileWithShader(path, [&](std::string p) { heard = std::move(p); });
        ASSERT_TRUE(RunUntilDone([&] { return !heard.empty(); }));
        // The file is rewritten in place: the path reported is the one given, and the result is
        // read back from it.
        EXPECT_EQ(heard, path);
        auto output = Decode(path);
        EXPECT_EQ(output->GetWidth(), 4096);
        EXPECT_EQ(output->GetHeight(), 2048);
        // The centre stays put under a flip, so it cannot reveal one. The other two points lie off
        // both axes and would change colour if the picture were mirrored or transposed.
        for (auto [u, v] : {std::pair{0.5f, 0.5f}, std::pair{0.8f, 0.3f}, std::pair{0.1f, 0.9f}})
        {
            Color expected = TestSupport::DirectionColor(TestSupport::EquirectangularDirection(u, v));
            Color actual = output->GetPixelBilinear(u, v);
            EXPECT_LT(TestSupport::ColorDistance(actual, expected), kTolerance)
                << (tall ? "tall " : "wide ") << u << ", " << v;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("wide.jpg.writing")));
}

// A saved picture already of the output's size is re-encoded from its pixels, without a render
// target; other sizes draw into one kept target, which leaving the preview gives back.
TEST_F(PanoramaSephereGLTest, RewritesKeepTheirMemoryForTheNextAndGiveItBackOnRelease)
{
    RenderTexturePool& pool = GraphicsDevice::Get()->GetTargetPool();
    std::int64_t gpu = GraphicsStats::GpuBytes();
    // Runs one rewrite to its end and checks that it reported no failure and left no file with the
    // .writing suffix beside the result.
    auto rewrite = [&](const std::string& path) {
        std::string heard;
        std::string failed;
        mSphere->OutputFileWithShader(
            path, [&](std::string p) { heard = std::move(p); }, [&](std::string why) { failed = why; });
        EXPECT_TRUE(RunUntilDone([&] { return !heard.empty(); }));
        EXPECT_EQ(failed, "") << path;
        EXPECT_FALSE(std::filesystem::exists(path + ".writing"));
    };
    std::string full = WriteDirectionPicture("full.jpg", 4096, 2048);
    // Two opposite corners and two points inside; the corners would show a shift by a pixel or a
    // flipped row order.
    const std::pair<int, int> points[] = {{0, 0}, {4095, 2047}, {1000, 1500}, {3000, 200}};
    auto colorsOf = [&](const std::string& path) {
        auto picture = Decode(path);
        EXPECT_EQ(picture->GetWidth(), 4096);
        EXPECT_EQ(picture->GetHeight(), 2048);
        std::vector<Color> colors;
        for (auto [x, y] : points)
        {
            colors.push_back(picture->GetPixel(x, y));
        }
        // Given up explicitly before the GPU bytes are compared further down.
        picture->Destroy();
        return colors;
    };
    std::vector<Color> before = colorsOf(full);
    rewrite(full);
    // An empty pool shows that no render target was taken and put back for this size.
    EXPECT_EQ(pool.GetIdleCount(), 0);
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
    std::vector<Color> after = colorsOf(full);
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        // Stricter than the shared tolerance, because the pixels go through one more JPEG encoding
        // and no resampling.
        EXPECT_LT(TestSupport::ColorDistance(after[i], before[i]), 0.02f) << i;
    }
    for (const char* name : {"a.jpg", "b.jpg"})
    {
        rewrite(WriteDirectionPicture(name, 512, 256));
        // If the second rewrite made its own target instead of taking the idle one, the count
        // would be 2.
        EXPECT_EQ(pool.GetIdleCount(), 1) << name;  // the same output target each time
    }
    auto output = Decode(PathOf("b.jpg"));
    Color expected = TestSupport::DirectionColor(TestSupport::EquirectangularDirection(0.8f, 0.3f));
    EXPECT_LT(TestSupport::ColorDistance(output->GetPixelBilinear(0.8f, 0.3f), expected), kTolerance);
    output->Destroy();
    mSphere->Release();
    RunFrames(2);
    // The kept target leaves the pool on release, and the GPU bytes return to their value before
    // the first rewrite.
    EXPECT_EQ(pool.GetIdleCount(), 0);
    EXPECT_EQ(GraphicsStats::GpuBytes(), gpu);
}

TEST_F(PanoramaSephereGLTest, ARewriteReadsAPictureTransposedByAnotherTool)
{
    // The input is transposed by a separate program, so an error that writing and reading here had
    // in common cannot cancel itself out.
    std::string path = WriteTransposedByImageMagick("tall.png", 512, 256);
    std::string heard;
    mSphere->OutputFileWithShader(path, [&](std::string p) { heard = std::move(p); });
    ASSERT_TRUE(RunUntilDone([&] { return !heard.empty(); }));
    auto output = Decode(path);
    ASSERT_EQ(output->GetWidth(), 4096);
    // None of the points other than the centre maps to itself when u and v are swapped, so a
    // picture left transposed would fail.
    for (auto [u, v] :
         {std::pair{0.5f, 0.5f}, std::pair{0.8f, 0.3f}, std::pair{0.1f, 0.9f}, std::pair{0.3f, 0.6f}})
    {
        Color expected = TestSupport::DirectionColor(TestSupport::EquirectangularDirection(u, v));
        EXPECT_LT(TestSupport::ColorDistance(output->GetPixelBilinear(u, v), expected), kTolerance)
            << u << ", " << v;
    }
}

// A saved 6080 x 3040 picture of a grey pattern finer than the output can hold (a one-pixel
// checkerboard of two greys): a correct downscale leaves flat grey, aliasing leaves moire.
TEST_F(PanoramaSephereGLTest, AWiderPictureIsFilteredDownWithoutMoire)
{
    for (bool tall : {false, true})
    {
        // 6080 pixels go into 4096, about 1.48 source pixels to one of the output, so the
        // checkerboard cannot survive and has to be averaged.
        int width = tall ? 3040 : 6080;
        int height = tall ? 6080 : 3040;
        Texture2D pattern(width, height, TextureFormat::RGB24, false);
        std::span<std::uint8_t> pixels = pattern.GetRawData();
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                // The greys 64 and 192 average 128, which is about 0.502 on the 0..1 scale.
                std::uint8_t grey = ((x + y) % 2 == 0) ? 64 : 192;
                // Rows are tightly packed with three bytes to a pixel. The offset of a pixel is
                // its row times the width plus its column, times 3.
                std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
                pixel[0] = pixel[1] = pixel[2] = grey;
            }
        }
        std::string path = PathOf(tall ? "tall.jpg" : "wide.jpg");
        // Full quality keeps the one-pixel pattern in the file. Stronger compression could flatten
        // it before the downscale is tested.
        WriteBytes(path, pattern.EncodeToJPG(100));
        std::string heard;
        mSphere->OutputFileWithShader(path, [&](std::string p) { heard = std::move(p); });
        ASSERT_TRUE(RunUntilDone([&] { return !heard.empty(); }));
        auto output = Decode(path);
        ASSERT_EQ(output->GetWidth(), 4096);
        double sum = 0.0;
        double squares = 0.0;
        int count = 0;
        // Every third row and column gives 683 x 1366 samples, enough to cover the picture while
        // visiting a ninth of the pixels.
        for (int y = 0; y < 2048; y += 3)
        {
            for (int x = 0; x < 4096; x += 3)
            {
                double grey = output->GetPixel(x, y).r;
                sum += grey;
                squares += grey * grey;
                ++count;
            }
        }
        double mean = sum / count;
        // The variance is the mean of the squares minus the square of the mean. For flat grey that
        // is close to zero and rounding can push it below, which would make the root not a number.
        double deviation = std::sqrt(std::max(0.0, squares / count - mean * mean));
        EXPECT_NEAR(mean, 0.5, 0.02) << (tall ? "tall" : "wide");
        // The untouched checkerboard would have a deviation of about 64 / 255 = 0.25, so 0.01
        // leaves no room for visible bands. The mean alone would not notice them.
        EXPECT_LT(deviation, 0.01) << (tall ? "tall" : "wide") << " deviation " << deviation;
    }
}

TEST_F(PanoramaSephereGLTest, AnUndecodableSavedPictureIsLeftAlone)
{
    std::vector<std::uint8_t> garbage = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    WriteBytes(PathOf("broken.jpg"), garbage);
    std::string heard;
    // The failure callback is left out here; the path is still reported after the failed decode.
    mSphere->OutputFileWithShader(PathOf("broken.jpg"), [&](std::string p) { heard = std::move(p); });
    ASSERT_TRUE(RunUntilDone([&] { return !heard.empty(); }));
    EXPECT_TRUE(Logs().Has("[PanoramaSephere.SaveImageWithShaderEquirectangular] Input texture is null"));
    std::ifstream file(PathOf("broken.jpg"), std::ios::binary);
    std::vector<std::uint8_t> after((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The comparison is byte for byte, so even a rewrite into another undecodable file would be
    // noticed.
    EXPECT_EQ(after, garbage);
}

TEST_F(PanoramaSephereGLTest, ResizeImageYieldsTheResizedPicture)
{
    auto picture = TestSupport::MakeDirectionPicture(256, 128);
    picture->Apply();
    PanoramaSephere::TexturePtr resized;
    // Everything is passed as a parameter, because a coroutine copies its parameters into its own
    // frame while captures stay in the lambda object. The out pointer refers to a local of the
    // test, which has to outlive the task.
    auto run = [](PanoramaSephere* sphere, PanoramaSephere::TexturePtr input,
                  PanoramaSephere::TexturePtr* out) -> Task<> {
        *out = co_await sphere->ResizeImage(64, 32, std::move(input));
    };
    auto task = mSphere->StartTask(run(mSphere, picture, &resized));
    // The result is assigned when the inner task yields its value, so it may be read only once the
    // outer task has stopped running.
    ASSERT_TRUE(RunUntilDone([&] { return !task.IsRunning(); }));
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->GetWidth(), 64);
    // The middle of the picture stands for the forward direction, and that has to hold at the
    // smaller size too.
    EXPECT_LT(TestSupport::ColorDistance(resized->GetPixelBilinear(0.5f, 0.5f),
                                         TestSupport::DirectionColor(Vector3::Forward())),
              kTolerance);
}

}  // namespace
}  // namespace Quorvane::Module::Panorama
