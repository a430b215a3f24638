// A stereo panorama camera photo and a partial panorama, shown through the panorama sphere: each
// eye gets its own picture, the sound plays, and a partial panorama keeps its angular size.

#include "module/panorama/PanoramaXMPExtras.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/graphics/Environment.h"
#include "engine/scene/SceneObject.h"
#include "module/panorama/PanoramaSephere.h"
#include "module/panorama/XMPFormationParser.h"
#include "tests/module/panorama/PanoramaTestFixture.h"
#include "tests/module/panorama/XMPFixture.h"

namespace Quorvane::Module::Panorama {
namespace {

using namespace Engine;
namespace fixture = XMPFixture;

// Color channels run from 0 to 1, so the fixture's 8-bit values are divided by 255: 200 becomes
// about 0.784 and 40 about 0.157. The four colours lie much further apart than kTolerance, so a
// view cannot match two of them.
const Color kLeft(200 / 255.0f, 40 / 255.0f, 40 / 255.0f);
const Color kRight(40 / 255.0f, 60 / 255.0f, 200 / 255.0f);
const Color kPartial(40 / 255.0f, 200 / 255.0f, 60 / 255.0f);
const Color kBlack(0.0f, 0.0f, 0.0f);
// The fixtures are noisy: colours are compared on the average of a view's centre.
constexpr float kTolerance = 0.12f;

// Wires a sphere to two eye skyboxes the way a scene would, then shows pictures one after another
// through the same sphere. Tests rely on that reuse: what an earlier picture left behind must be
// gone after the next.
class PanoramaXMPExtrasGLTest : public PanoramaTestFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it checks the graphics device, clears old errors and
        // makes the scratch folder that the tests write into.
        PanoramaTestFixture::SetUp();
        mSphere = GetScene().CreateObject("PanoramaSephere")->AddComponent<PanoramaSephere>();
        mLeft = GetScene().CreateObject("LeftEye")->AddComponent<CameraSkybox>();
        mRight = GetScene().CreateObject("RightEye")->AddComponent<CameraSkybox>();
        mSphere->SetMaterialTarget(std::make_shared<Material>(Shader::Find("PanoramaSky"), "PanoramaSky"));
        mSphere->SetEyeSkyboxes(mLeft, mRight);
    }
    // Blocks until the sphere reports the picture as shown. The callback writes to a local
    // variable by reference, so it relies on Show still waiting. A failed ASSERT here leaves Show,
    // not the calling test.
    void Show(const std::string& path)
    {
        bool done = false;
        mSphere->OutputPanorama(path, nullptr, [&] { done = true; });
        ASSERT_TRUE(RunUntilDone([&] { return done; })) << path;
    }

    // Angles are in degrees. Pitch turns about x and yaw about y, so the default pitch looks along
    // the horizon.
    static Color ViewColor(const Material& sky, float yaw, float pitch = 0.0f)
    {
        return SkyColor(sky, Quaternion::Euler(pitch, yaw, 0.0f));
    }

    // SetUp adds no AudioSource, so the result is looked up afresh on each call and can be null
    // until a sound has been given to the sphere.
    AudioSource* Speaker() const { return mSphere->GetSceneObject().GetComponent<AudioSource>(); }

    PanoramaSephere* mSphere = nullptr;
    CameraSkybox* mLeft = nullptr;
    CameraSkybox* mRight = nullptr;
};

TEST_F(PanoramaXMPExtrasGLTest, AStereoCameraPhotoShowsEachEyeItsOwnPicture)
{
    Show(fixture::PathOf("stereo.jpg"));
    // Holding shared pointers keeps these objects alive past the next Show, so the picture can
    // still be asked at the end whether its contents were destroyed.
    std::shared_ptr<Material> left = mLeft->GetMaterial();
    std::shared_ptr<Material> right = mRight->GetMaterial();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, right);
    EXPECT_EQ(Environment::GetSkybox(), left);
    auto rightPicture = right->GetMainTexture();
    ASSERT_NE(rightPicture, nullptr);
    // The two pictures differ in width, so a mix-up of the eyes shows here before any colour is
    // compared.
    EXPECT_EQ(rightPicture->GetWidth(), 1024);
    EXPECT_EQ(left->GetMainTexture()->GetWidth(), 512);
    // Three directions spread around the horizon catch a picture that is right in front but wrong
    // at the sides or behind.
    for (float yaw : {0.0f, 120.0f, 250.0f})
    {
        EXPECT_LT(TestSupport::ColorDistance(ViewColor(*left, yaw), kLeft), kTolerance) << yaw;
        EXPECT_LT(TestSupport::ColorDistance(ViewColor(*right, yaw), kRight), kTolerance) << yaw;
    }

    // A JPEG without the payload stays mono, and the right eye's own picture is freed.
    Show(WriteColorPicture("mono.png", Color::Green(), 64, 32));
    // Mono means that both eyes hold the very same material, so comparing the pointers is enough.
    EXPECT_EQ(mLeft->GetMaterial(), mRight->GetMaterial());
    EXPECT_TRUE(rightPicture->IsDestroyed());
}

TEST_F(PanoramaXMPExtrasGLTest, ABrokenPayloadLeavesTheEyesMonoAndSaysWhy)
{
    std::string text = fixture::ReadText(fixture::PathOf("stereo.jpg"));
    // Index 1 is the second extended segment. Removing it leaves a gap between the chunks before
    // and after it.
    std::size_t middle = fixture::ExtendedSegments(text)[1];
    // A JPEG segment's length counts its own two bytes but not the two marker bytes, hence the
    // extra 2: a stated length of 1000 removes 1002 bytes.
    text.erase(middle, 2 + fixture::SegmentLength(text, middle));
    std::string path = PathOf("missing-chunk.jpg");
    fixture::WriteText(path, text);
    Show(path);
    EXPECT_EQ(mLeft->GetMaterial(), mRight->GetMaterial());
    // The packet is joined once for the picture and the sound: one line says why.
    EXPECT_EQ(Logs().CountPrefix("[XMPFormationParser.JoinExtendedPacket] " + path + ": "), 1);
    // The right eye falls back to the main picture, so it shows the left colour.
    EXPECT_LT(TestSupport::ColorDistance(ViewColor(*mRight->GetMaterial(), 0.0f), kLeft), kTolerance);
}

TEST_F(PanoramaXMPExtrasGLTest, TheSoundOfAPhotoPlaysWhileItIsShown)
{
    Show(fixture::PathOf("stereo-audio.jpg"));
    ASSERT_NE(Speaker(), nullptr);
    EXPECT_TRUE(Speaker()->IsPlaying());
    EXPECT_TRUE(Speaker()->GetLoop());
    ASSERT_NE(Speaker()->GetClip(), nullptr);
    EXPECT_EQ(Speaker()->GetClip()->GetFrequency(), 8000);
    // The clip holds 2000 samples, and 2000 / 8000 Hz gives 0.25 s.
    EXPECT_FLOAT_EQ(Speaker()->GetClip()->GetLength(), 0.25f);
    EXPECT_TRUE(
        Logs().Has("[AudioSource.Play] Playing [stereo-audio.jpg] (0.25 s, 8000 Hz, 1 channel) in a loop"));

    Show(fixture::PathOf("stereo-mp4.jpg"));
    ASSERT_NE(Speaker()->GetClip(), nullptr);
    // This photo's own sound does not decode, so the name shows that the packaged clip took its
    // place and the first photo's clip was replaced.
    EXPECT_EQ(Speaker()->GetClip()->GetName(), "CardboardCamera4");
    EXPECT_TRUE(Speaker()->IsPlaying());

    Show(fixture::PathOf("stereo.jpg"));
    // A photo without sound must silence the one before it. The log line names the clip that was
    // playing, so this step depends on the previous Show.
    EXPECT_FALSE(Speaker()->IsPlaying());
    EXPECT_TRUE(Logs().Has("[AudioSource.Stop] Stopped [CardboardCamera4]"));
}

TEST_F(PanoramaXMPExtrasGLTest, APartialPanoramaCoversOnlyItsAngularSize)
{
    // 256 x 128 of a 1024 x 512 panorama, centred: 90 degrees across and 45 up and down.
    Show(fixture::PathOf("partial.jpg"));
    std::shared_ptr<Material> sky = Environment::GetSkybox();
    ASSERT_NE(sky, nullptr);
    // The margins are split evenly: (1024 - 256) / 2 = 384 pixels on the left, and 384 / 1024 =
    // 0.375. For the top, (512 - 128) / 2 = 192, and 192 / 512 = 0.375. The sizes are 256 / 1024
    // and 128 / 512, both 0.25.
    EXPECT_FLOAT_EQ(sky->GetFloat("_CroppedLeft"), 0.375f);
    EXPECT_FLOAT_EQ(sky->GetFloat("_CroppedTop"), 0.375f);
    EXPECT_FLOAT_EQ(sky->GetFloat("_CroppedWidth"), 0.25f);
    EXPECT_FLOAT_EQ(sky->GetFloat("_CroppedHeight"), 0.25f);
    struct Case
    {
        float yaw;
        float pitch;
        Color expected;
    };
    // The picture reaches 45 degrees to either side and 22.5 up and down. Yaw 40 and pitch 18 are
    // therefore just inside, while 50 and 28 are just outside and must be black.
    const Case cases[] = {
        {0, 0, kPartial}, {40, 0, kPartial},  {-40, 0, kPartial}, {50, 0, kBlack},  {-50, 0, kBlack},
        {180, 0, kBlack}, {0, -18, kPartial}, {0, 18, kPartial},  {0, -28, kBlack}, {0, 28, kBlack},
    };
    for (const Case& c : cases)
    {
        EXPECT_LT(TestSupport::ColorDistance(ViewColor(*sky, c.yaw, c.pitch), c.expected), kTolerance)
            << c.yaw << ", " << c.pitch;
    }
    // The next whole panorama covers the sphere again.
    Show(WriteColorPicture("mono.png", Color::Green(), 64, 32));
    // Straight behind was black under the partial picture, so green there proves that the crop
    // values were reset.
    EXPECT_LT(TestSupport::ColorDistance(ViewColor(*Environment::GetSkybox(), 180.0f), Color::Green()),
              kTolerance);
}

}  // namespace
}  // namespace Quorvane::Module::Panorama
