/*
 * Drives the stereo component by calling its camera callbacks by hand and reads back which
 * material its own skybox holds. OnPreCull selects the left eye's material and OnPostRender the
 * right's, each replaced by that eye's fallback when its skybox has none.
 */
#include "module/panorama/StereoSkyobx.h"

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;

namespace {

class StereoSkyobxTest : public Quorvane::Testing::PlayerFixture
{
protected:
    // Uses the scene from the constructor, so the base fixture must have it ready before SetUp
    // runs.
    StereoSkyobxTest()
    {
        SceneObject* eyes = GetScene().CreateObject("Eyes");
        SceneObject* left = GetScene().CreateObject("EyeLeft");
        SceneObject* right = GetScene().CreateObject("EyeRight");
        mLeft = left->AddComponent<CameraSkybox>();
        mRight = right->AddComponent<CameraSkybox>();
        mStereo = eyes->AddComponent<StereoSkyobx>();
        mStereo->LeftEye = mLeftFallback;
        mStereo->RightEye = mRightFallback;
        mStereo->LeftSkyobx = mLeft;
        mStereo->RightSkyobx = mRight;
    }
    std::shared_ptr<Material> Shown() const { return mStereo->skyBox->GetMaterial(); }

    // These initialisers run before the constructor body, which hands the fallbacks to the
    // component.
    std::shared_ptr<Material> mLeftFallback = std::make_shared<Material>(nullptr, "LeftFallback");
    std::shared_ptr<Material> mRightFallback = std::make_shared<Material>(nullptr, "RightFallback");
    CameraSkybox* mLeft = nullptr;
    CameraSkybox* mRight = nullptr;
    StereoSkyobx* mStereo = nullptr;
};

}  // namespace

TEST_F(StereoSkyobxTest, EachEyeGetsItsMirroredSkyOrItsFallback)
{
    ASSERT_NE(mStereo->skyBox.Get(), nullptr) << "enabling adds the camera's own skybox";
    auto leftSky = std::make_shared<Material>(nullptr, "LeftSky");
    auto rightSky = std::make_shared<Material>(nullptr, "RightSky");
    mRight->SetMaterial(rightSky);

    // The left skybox has no material yet, while the right one does, so the two callbacks take
    // different branches.
    mStereo->OnPreCull();
    EXPECT_EQ(Shown(), mLeftFallback) << "no left eye material: the left fallback";
    mStereo->OnPostRender();
    EXPECT_EQ(Shown(), rightSky) << "the right eye is still mirrored";

    mLeft->SetMaterial(leftSky);
    mStereo->OnPreCull();
    EXPECT_EQ(Shown(), leftSky);
    // Clearing a material that was mirrored before shows that the choice is made anew on each
    // callback.
    mRight->SetMaterial(nullptr);
    mStereo->OnPostRender();
    EXPECT_EQ(Shown(), mRightFallback);
}
