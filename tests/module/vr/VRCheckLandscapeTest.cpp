/*
 * Checks the way into and out of the VR view: the hint to rotate the device, a pause with a
 * spinner, the device switch, and the back key that leaves at any point. The fixture builds the
 * module scene and counts in two callbacks how often VR was entered and left. Tests then step
 * through time and compare the visible objects, the counters and the XR state.
 */
#include "module/vr/VRCheckLandscape.h"

#include <gtest/gtest.h>

#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Image.h"
#include "engine/xr/XRSettings.h"
#include "module/scene/ModuleScene.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::ModuleScene;
using Quorvane::Module::VR::VRCheckLandscape;

namespace {

class VRCheckLandscapeTest : public Quorvane::Testing::PlayerFixture
{
protected:
    VRCheckLandscapeTest()
    {
        ModuleScene::Build(GetScene());
        // The preview has to be visible first, so that its absence after the switch proves
        // something.
        GetScene().FindIncludingInactive(ModuleScene::PathPreview)->SetActive(true);
        vr = VRCheckLandscape::Instance();
    }
    bool Shown(const char* path) { return GetScene().Find(path) != nullptr; }
    // Looks at the image component rather than the object, as the spinner is shown by enabling the
    // image.
    bool SpinnerShown()
    {
        return GetScene()
            .FindIncludingInactive("Canvas/Loading/LoadingCircle/LoadingCircle_Image")
            ->GetComponent<Image>()
            ->IsEnabled();
    }
    // Feeds the key for one frame and runs it, so the press has been handled on return.
    void BackKey()
    {
        InputFrame frame;
        frame.keysDown.push_back(KeyCode::Escape);
        Input::Feed(frame);
        RunFrames(1);
    }

    VRCheckLandscape* vr = nullptr;
    int finished = 0;
    int left = 0;
};

}  // namespace

TEST_F(VRCheckLandscapeTest, InLandscapeTheHintPassesAtOnceAndVRFollowsAfterThePause)
{
    Screen::SetDeviceOrientation(ScreenOrientation::LandscapeRight);
    vr->EnableVRView([this] { ++finished; }, [this] { ++left; });
    EXPECT_FALSE(Shown(ModuleScene::PathRotateLandscape));
    EXPECT_TRUE(SpinnerShown());
    RunSeconds(0.9);
    EXPECT_EQ(finished, 0);
    // 0.9 s lies within the pause of about one second; 1.1 s in all covers it and the frames of
    // the switch.
    RunSeconds(0.2);
    EXPECT_FALSE(SpinnerShown());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Shown(ModuleScene::PathCardboardRoot));
    EXPECT_FALSE(Shown(ModuleScene::PathPreview));
    EXPECT_EQ(XRSettings::LoadedDeviceName(), "cardboard");
    EXPECT_TRUE(XRSettings::IsRendering());

    BackKey();
    EXPECT_EQ(left, 1);
    // The control buttons come back; showing the preview root is the leave callback's work.
    EXPECT_TRUE(GetScene().FindIncludingInactive(ModuleScene::PathButtonControl)->IsActiveSelf());
    RunFrames(5);
    // The leave callback must not come again while the device is being unloaded.
    EXPECT_EQ(left, 1);
    EXPECT_EQ(XRSettings::LoadedDeviceName(), "");
    EXPECT_FALSE(XRSettings::IsEnabled());
}

TEST_F(VRCheckLandscapeTest, SwitchingCountsItsFramesAndAnAlreadyLoadedDeviceIsOnlyTurnedOn)
{
    struct Case
    {
        const char* loaded;
        int frames;  // until the switch is done
    };
    // With nothing loaded, loading costs a frame more than turning on. "CARDBOARD" counts as
    // loaded already, because names are compared without regard to case.
    for (Case c : {Case{"", 2}, Case{"CARDBOARD", 1}})
    {
        XRSettings::Reset();
        XRSettings::LoadDeviceByName(c.loaded);
        TaskHandle task = vr->StartTask(vr->SwitchToVR());
        int frames = 0;
        // The limit ends the loop if the switch never finishes.
        while (task.IsRunning() && frames < 10)
        {
            RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.loaded;
        EXPECT_TRUE(XRSettings::IsRendering()) << c.loaded;
    }
    TaskHandle twoD = vr->StartTask(vr->SwitchTo2D());
    RunFrames(2);
    EXPECT_FALSE(twoD.IsRunning());
    EXPECT_FALSE(XRSettings::IsEnabled());
    EXPECT_EQ(XRSettings::LoadedDeviceName(), "");
}

TEST_F(VRCheckLandscapeTest, BackWhileWaitingOrPausingLeavesWithoutFinishingAndWithoutTheSpinner)
{
    struct Case
    {
        const char* name;
        ScreenOrientation orientation;
        double wait;
    };
    // In portrait the hint stays up and waits; in landscape it passes at once, so 0.5 s falls in
    // the pause.
    const Case cases[] = {{"rotate hint shown", ScreenOrientation::Portrait, 0.5},
                          {"during the pause", ScreenOrientation::LandscapeLeft, 0.5}};
    for (const Case& c : cases)
    {
        // The scene is shared by both cases, so the second also proves that VR can be entered
        // again after leaving.
        finished = 0;
        left = 0;
        Screen::SetDeviceOrientation(c.orientation);
        vr->EnableVRView([this] { ++finished; }, [this] { ++left; });
        RunSeconds(c.wait);
        BackKey();
        // Runs well past the pause, so a sequence that was not stopped would still raise the
        // finished count.
        RunSeconds(2.0);
        EXPECT_EQ(finished, 0) << c.name;
        EXPECT_EQ(left, 1) << c.name;
        EXPECT_FALSE(Shown(ModuleScene::PathRotateLandscape)) << c.name;
        EXPECT_FALSE(SpinnerShown()) << c.name;
        EXPECT_TRUE(Shown(ModuleScene::PathButtonControl)) << c.name;
    }
}
