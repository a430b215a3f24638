/*
 * Checks the headset settings: loading a device by name, switching rendering on, and a tracker
 * that turns its object with the head only while the headset view is on.
 */
#include "engine/xr/XRSettings.h"

#include <gtest/gtest.h>

#include "engine/xr/HeadTracker.h"
#include "tests/support/PlayerFixture.h"

namespace Quorvane::Engine {
namespace {

class XRSettingsTest : public Testing::PlayerFixture
{
};

TEST_F(XRSettingsTest, DevicesLoadByNameIgnoringCaseAndAnUnknownNameLoadsNothing)
{
    struct Case
    {
        const char* name;
        bool loads;
        const char* loaded;
    };
    // The loaded name keeps the spelling it was asked for with. An empty name is a valid request
    // for no device, so it succeeds.
    for (Case c : {Case{"cardboard", true, "cardboard"}, Case{"CardBoard", true, "CardBoard"},
                   Case{"oculus", false, ""}, Case{"", true, ""}})
    {
        // Starting from a loaded device shows that an unknown name also drops the one before it.
        XRSettings::LoadDeviceByName("cardboard");
        EXPECT_EQ(XRSettings::LoadDeviceByName(c.name), c.loads) << c.name;
        EXPECT_EQ(XRSettings::LoadedDeviceName(), c.loaded) << c.name;
    }
    EXPECT_TRUE(
        Logs().Has(LogLevel::Error, "[XRSettings] No headset device is named \"oculus\"; none is loaded"));
}

TEST_F(XRSettingsTest, RenderingNeedsALoadedDevice)
{
    XRSettings::SetEnabled(true);
    EXPECT_FALSE(XRSettings::IsEnabled());
    EXPECT_TRUE(
        Logs().Has(LogLevel::Warning, "[XRSettings] Headset rendering needs a loaded device; it stays off"));
    XRSettings::LoadDeviceByName("cardboard");
    // The first attempt was refused and is not remembered, so it has to be made again after
    // loading.
    XRSettings::SetEnabled(true);
    EXPECT_TRUE(XRSettings::IsRendering());
    XRSettings::LoadDeviceByName("");
    EXPECT_FALSE(XRSettings::IsRendering()) << "no device, no stereo view, even while still switched on";
}

TEST_F(XRSettingsTest, AHeadTrackerFollowsTheHeadPoseOnlyInTheHeadsetView)
{
    auto* head = GetScene().CreateObject("Head");
    head->AddComponent<HeadTracker>();
    head->GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    XRSettings::SetHeadPose({10.0f, 200.0f, 5.0f});
    RunFrames(1);
    EXPECT_NEAR(head->GetTransform().GetLocalEulerAngles().y, 30.0f, 1e-3f)
        << "2D: the rig keeps its own turn";

    XRSettings::LoadDeviceByName("cardboard");
    XRSettings::SetEnabled(true);
    RunFrames(1);
    // The head pose replaces the object's own turn: y is 200, not 30 + 200.
    Vector3 angles = head->GetTransform().GetLocalEulerAngles();
    EXPECT_NEAR(angles.x, 10.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 200.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace Quorvane::Engine
