/*
 * Checks the conversion of directions and headings between the AFrame side and the engine, the
 * mapping between editor icons and their names, and the turn given to the rig on arrival in a
 * panorama. The conversions are tested as plain functions, while the rig tests build small object
 * trees in the fixture's scene. Both share one rule: a heading on one side is 90 degrees minus the
 * heading on the other.
 */
#include "module/standpoint/StandPointHelper.h"

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/scene/Scene.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Module::StandPoint {
namespace {

using Engine::Vector3;

// Allows a difference of 0.001 per component, because conversions and angles read back from a
// transform can lose their last digits.
void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST(StandPointHelperTest, DirectionsSwapFramesAndConvertBack)
{
    ExpectNear(StandPointHelper::VectorAFrameToEngine({0.0f, 0.0f, -1.0f}), {1.0f, 0.0f, 0.0f});
    ExpectNear(StandPointHelper::VectorEngineToAFrame({1.0f, 0.0f, 0.0f}), {0.0f, 0.0f, -1.0f});
    // The unit vectors above fix which axis goes where, which a round trip alone can't show. Three
    // different sizes and a negative sign then reveal a mixed-up axis or a lost sign.
    Vector3 v(3.0f, -2.0f, 7.5f);
    ExpectNear(StandPointHelper::VectorEngineToAFrame(StandPointHelper::VectorAFrameToEngine(v)), v);
}

TEST(StandPointHelperTest, EulerAnglesMirrorTheHeadingAroundNinetyDegreesAndLogBothSides)
{
    Testing::LogCapture logs;
    // Only y changes: 90 - 30 = 60. The same rule leads back, 90 - 60 = 30.
    Vector3 engine = StandPointHelper::EulerAngleAFrameToEngine({10.0f, 30.0f, 0.0f});
    ExpectNear(engine, {10.0f, 60.0f, 0.0f});
    ExpectNear(StandPointHelper::EulerAngleEngineToAFrame(engine), {10.0f, 30.0f, 0.0f});
    EXPECT_TRUE(logs.Has("[StandPointHelper.EulerAngleAFrameToEngine] Before = (10.0, 30.0, 0.0)"));
    EXPECT_TRUE(logs.Has("[StandPointHelper.EulerAngleAFrameToEngine] After = (10.0, 60.0, 0.0)"));
    // One line for the value before and one for the value after the conversion.
    EXPECT_EQ(logs.CountPrefix("[StandPointHelper.EulerAngleEngineToAFrame]"), 2);
}

TEST(StandPointHelperTest, IconNamesMapBothWaysExactly)
{
    struct Case
    {
        MarkerEditorIcon icon;
        const char* name;
    };
    const Case cases[] = {{MarkerEditorIcon::LL, "leftArrow"},  {MarkerEditorIcon::LT, "leftFrontArrow"},
                          {MarkerEditorIcon::TT, "frontArrow"}, {MarkerEditorIcon::RT, "rightFrontArrow"},
                          {MarkerEditorIcon::RR, "rightArrow"}, {MarkerEditorIcon::Default, "point"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(StandPointHelper::MarkerEditorIconTypeToServerData(c.icon), c.name);
        EXPECT_EQ(StandPointHelper::ServerDataToMarkerEditorIconType(std::string(c.name)), c.icon);
    }
    // A value outside the enum falls back to the name of the default icon.
    EXPECT_EQ(StandPointHelper::MarkerEditorIconTypeToServerData(static_cast<MarkerEditorIcon>(9)), "point");
    // The comparison is exact: a capital letter or a leading space is enough to end at Default,
    // and so are an empty text and a name that belongs to no icon.
    for (const char* other : {"RightArrow", "tag", "", " leftArrow"})
    {
        EXPECT_EQ(StandPointHelper::ServerDataToMarkerEditorIconType(std::string(other)),
                  MarkerEditorIcon::Default);
    }
    EXPECT_EQ(StandPointHelper::ServerDataToMarkerEditorIconType(std::nullopt), MarkerEditorIcon::Default);
}

class StandPointHelperSceneTest : public Testing::PlayerFixture
{
};

TEST_F(StandPointHelperSceneTest, ArrivalCorrectionTurnsTheRigToTheStoredYawOnly)
{
    Engine::SceneObject* root = GetScene().CreateObject("YawPivot");
    // The rig starts tilted on all three axes, so the check below shows that the correction
    // replaces the old rotation and doesn't add to it.
    root->GetTransform().SetLocalEulerAngles({20.0f, 5.0f, 3.0f});

    StandPointHelper::CorrectRotationOffsetByThirdParty({0.0f, 15.0f, 0.0f}, {10.0f, 30.0f, 0.0f},
                                                        &root->GetTransform(), StandPointMode::VRPreview);
    // The y is 90 - 30 = 60. The stored x of 10 is dropped, and the first argument's 15 has no
    // effect in the preview.
    ExpectNear(root->GetTransform().GetLocalEulerAngles(), {0.0f, 60.0f, 0.0f});
    EXPECT_TRUE(Logs().Has(
        "[StandPointHelper.CorrectRotationOffsetByThirdParty] Correct rotation = (0.0, 60.0, 0.0)"));

    // In the headset the head's current yaw is taken off.
    StandPointHelper::CorrectRotationOffsetByThirdParty({0.0f, 15.0f, 0.0f}, {10.0f, 30.0f, 0.0f},
                                                        &root->GetTransform(), StandPointMode::InGlass);
    // Here the first argument counts: 90 - 30 - 15 = 45. The rig stood at 60 before, which again
    // leaves no trace.
    ExpectNear(root->GetTransform().GetLocalEulerAngles(), {0.0f, 45.0f, 0.0f});

    // A null root must end in a log line and not in a crash.
    StandPointHelper::CorrectRotationOffsetByThirdParty({}, {}, nullptr, StandPointMode::Edit);
    EXPECT_TRUE(Logs().Has("[StandPointHelper.CorrectRotationOffsetByThirdParty] Root is null"));
}

TEST_F(StandPointHelperSceneTest, TheCameraBelowTheRigIsStraightenedInsideItsSubtreeOnly)
{
    Engine::SceneObject* root = GetScene().CreateObject("YawPivot");
    Engine::SceneObject* pitch = GetScene().CreateObject("PitchPivot", root);
    // This tilt lies between the rig and the camera and must survive, since only the rig and the
    // camera itself are corrected.
    pitch->GetTransform().SetLocalEulerAngles({25.0f, 0.0f, 0.0f});
    Engine::SceneObject* cameraObject = GetScene().CreateObject("Camera", pitch);
    cameraObject->AddComponent<Engine::Camera>();
    cameraObject->GetTransform().SetLocalEulerAngles({-15.0f, 40.0f, 5.0f});
    // A second camera outside the rig's subtree; a search through the whole scene would straighten
    // it too.
    Engine::SceneObject* outside = GetScene().CreateObject("OtherCamera");
    outside->AddComponent<Engine::Camera>();
    outside->GetTransform().SetLocalEulerAngles({0.0f, 33.0f, 0.0f});

    StandPointHelper::CorrectRotationOffsetByThirdParty({}, {0.0f, 0.0f, 0.0f}, &root->GetTransform(),
                                                        StandPointMode::VRPreview);
    ExpectNear(root->GetTransform().GetLocalEulerAngles(), {0.0f, 90.0f, 0.0f});
    // Compared without slack, unlike the angles around it.
    EXPECT_EQ(cameraObject->GetTransform().GetLocalRotation(), Engine::Quaternion::Identity());
    ExpectNear(pitch->GetTransform().GetLocalEulerAngles(), {25.0f, 0.0f, 0.0f});
    ExpectNear(outside->GetTransform().GetLocalEulerAngles(), {0.0f, 33.0f, 0.0f});

    // A rig without a camera is left as it is.
    Engine::SceneObject* bare = GetScene().CreateObject("Bare");
    // There is nothing to compare here; the two calls only have to return without a crash.
    StandPointHelper::ResetPreviewCameraRoot(&bare->GetTransform());
    StandPointHelper::ResetPreviewCameraRoot(nullptr);
}

}  // namespace
}  // namespace Quorvane::Module::StandPoint
