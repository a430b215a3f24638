/*
 * Drives one follower object through simulated frames and checks how it turns toward a camera's
 * yaw and how its image's alpha depends on the camera's pitch. The fixture wires the camera, the
 * follower and the image together before each test, and the menu callback reads a flag that a test
 * can flip. Each test poses the camera, runs frames, then reads back the yaw or the colour.
 */
#include "module/panorama/FollowCameraAndHide.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;

namespace {

class FollowCameraAndHideTest : public Quorvane::Testing::PlayerFixture
{
protected:
    FollowCameraAndHideTest()
    {
        mCamera = GetScene().CreateObject("Camera");
        SceneObject* button = GetScene().CreateObject("MenuButton");
        mFollower = button->AddComponent<FollowCameraAndHide>();
        mFollower->mCameraTrans = &mCamera->GetTransform();
        mFollower->mSelfTrans = &button->GetTransform();
        mImage = button->AddComponent<Image>();
        mFollower->mTargetImage = mImage;
        // The lambda reads mMenuOpen when it is called, so a test can open the menu later without
        // registering again.
        mFollower->Initalize([this] { return mMenuOpen; });
    }
    float Yaw() const { return mFollower->mSelfTrans->GetEulerAngles().y; }

    SceneObject* mCamera = nullptr;
    FollowCameraAndHide* mFollower = nullptr;
    Image* mImage = nullptr;
    bool mMenuOpen = false;
};

}  // namespace

TEST_F(FollowCameraAndHideTest, ALongFrameSnapsAndAShortOneClosesAPartOfTheTurn)
{
    mCamera->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    // 60 frames a second: about a twentieth of the remaining turn (1/60 over 0.33 s; the
    // rotations are interpolated linearly, so a little less over a wide turn).
    RunFrames(1);
    // A step of 1/60 over 0.33 s would be about 4.55 degrees of 90; the bounds accept 3.6 to 4.95.
    EXPECT_GT(Yaw(), 0.04f * 90.0f);
    EXPECT_LT(Yaw(), 0.055f * 90.0f);

    // A lag shorter than the frame snaps (as a 0.5 s frame does with the 0.33 s lag).
    mFollower->mSelfTrans->SetEulerAngles({0.0f, 0.0f, 0.0f});
    mFollower->mDelay = 1.0f / 120.0f;
    RunFrames(1);
    EXPECT_NEAR(Yaw(), 90.0f, 1e-2f);
}

TEST_F(FollowCameraAndHideTest, AnOpenMenuNeitherMovesNorFades)
{
    mMenuOpen = true;
    mCamera->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    mImage->SetColor(Color(1.0f, 0.5f, 0.25f, 0.7f));
    RunFrames(3);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(mImage->GetColor().a, 0.7f);
}

TEST_F(FollowCameraAndHideTest, TheImageShowsOnlyWhenLookedDownAt)
{
    struct Case
    {
        float pitch;
        float alpha;
    };
    mFollower->mDelay = 0.0f;
    // The alpha peaks at pitch 49 and reaches 0 at 19, 30 degrees away, so 15 degrees to either
    // side (34 or 64) gives 1 - 15/30 = 0.5.
    for (Case c :
         {Case{49.0f, 1.0f}, Case{34.0f, 0.5f}, Case{64.0f, 0.5f}, Case{19.0f, 0.0f}, Case{0.0f, 0.0f}})
    {
        mCamera->GetTransform().SetEulerAngles({c.pitch, 0.0f, 0.0f});
        // The starting alpha of 0.3 is none of the expected values, so a match proves that the
        // frame wrote it.
        mImage->SetColor(Color(1.0f, 0.5f, 0.25f, 0.3f));
        RunFrames(1);
        EXPECT_NEAR(mImage->GetColor().a, c.alpha, 1e-3f) << c.pitch;
        EXPECT_FLOAT_EQ(mImage->GetColor().g, 0.5f) << "only the alpha changes";
    }
}

TEST_F(FollowCameraAndHideTest, WithoutAMenuTestNothingHappens)
{
    mFollower->Initalize(nullptr);
    mCamera->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    RunFrames(2);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
}
