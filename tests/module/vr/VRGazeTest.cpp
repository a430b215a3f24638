/*
 * Turns a head by yaw and checks what targets, gaze buttons and the leave detector do as its ray
 * arrives, stays and goes. A test places objects with Target, aims with Look and then runs frames,
 * since a turn of the head has no effect on the targets until a frame passes. Tests that need a
 * working button run the searcher first, because TurnOn takes the ring from it. Button triggers
 * add up in the fixture's `fired` counter, while plain targets collect their notices in a
 * NoticeRecorder.
 */
#include "module/vr/VRGazeEvent.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGroup.h"
#include "engine/xr/XRSettings.h"
#include "module/vr/VREyeRaycaster.h"
#include "module/vr/VRGazeLeaveDetecter.h"
#include "module/vr/VRResourcesSearcher.h"
#include "module/vr/VRResourcesTarget.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;
using namespace Quorvane::Module::VR;

namespace {

// Records the notices a gaze target receives.
class NoticeRecorder : public VRTrigger
{
public:
    // In order of arrival and never cleared, so a test compares the whole history and also catches
    // surplus notices.
    std::vector<std::string> notices;
    void OnPointerEnter() override { notices.emplace_back("enter"); }
    void OnPointerUpdate() override { notices.emplace_back("update"); }
    void OnPointerExit() override { notices.emplace_back("exit"); }
};

// A head at the origin looking along +z, the gaze ring, and targets placed by yaw at 10 units.
class VRGazeTest : public Quorvane::Testing::PlayerFixture
{
protected:
    VRGazeTest()
    {
        head = GetScene().CreateObject("Head");
        ray = head->AddComponent<VREyeRaycaster>();
        ray->mCameraTrans = &head->GetTransform();
        SceneObject* ringObject = GetScene().CreateObject("Circle");
        ring = ringObject->AddComponent<Image>();
        // This component marks the image as the ring for the searcher; until a search has run,
        // buttons cannot find it.
        ringObject->AddComponent<VRResourcesTarget>(VRResourcesTarget::SearchType::CurvedUICircle);
    }

    // Yaw 30 gives the position (5, 0, 8.66). The object is turned by the same yaw, so its thin
    // side lies along the ray and the 2-unit face covers roughly 6 degrees to each side of the
    // centre. Targets 30 degrees apart therefore never share a ray.
    SceneObject* Target(const char* name, float yaw)
    {
        SceneObject* object = GetScene().CreateObject(name);
        object->GetTransform().SetPosition(Quaternion::Euler(0, yaw, 0) * Vector3(0, 0, 10));
        object->GetTransform().SetEulerAngles({0, yaw, 0});
        object->AddComponent<BoxCollider>()->SetSize({2, 2, 0.2f});
        return object;
    }
    void Look(float yaw) { head->GetTransform().SetEulerAngles({0, yaw, 0}); }
    // Turns the button on at once, so the ring must already be known to the searcher; otherwise
    // TurnOn logs an error and the button stays off.
    VRGazeEvent* Button(SceneObject* object)
    {
        auto* gaze = object->AddComponent<VRGazeEvent>();
        gaze->TurnOn([this] { ++fired; });
        return gaze;
    }

    SceneObject* head = nullptr;
    VREyeRaycaster* ray = nullptr;
    Image* ring = nullptr;
    // Shared by the buttons of a test and never reset, so expectations are running totals.
    int fired = 0;
};

}  // namespace

TEST_F(VRGazeTest, TheRayEntersUpdatesAcrossTargetsAndExitsOnlyOverEmptySpace)
{
    SceneObject* a = Target("A", 0);
    SceneObject* b = Target("B", 30);
    auto* recordA = a->AddComponent<NoticeRecorder>();
    auto* recordB = b->AddComponent<NoticeRecorder>();
    Look(0);
    // Two frames on A: the first gives the enter, the second the update.
    RunFrames(2);
    // Straight from A to B: B hears an update, A no exit.
    Look(30);
    RunFrames(1);
    EXPECT_EQ(recordA->notices, (std::vector<std::string>{"enter", "update"}));
    EXPECT_EQ(recordB->notices, (std::vector<std::string>{"update"}));
    EXPECT_EQ(ray->mLastHitItem.Get(), b);
    Look(90);
    // The second frame over empty space shows that the exit is sent once, not per frame.
    RunFrames(2);
    EXPECT_EQ(recordB->notices, (std::vector<std::string>{"update", "exit"}));
    EXPECT_EQ(ray->mLastHitItem.Get(), nullptr);
    EXPECT_EQ(recordA->notices.size(), 2u);
}

TEST_F(VRGazeTest, HitsOnInterfaceThatTakesNoRaysAreSkippedAndTheLastTargetKeepsItsState)
{
    struct Case
    {
        const char* name;
        bool groupBlocks;
        bool parentBlocks;
        bool graphicTarget;
        bool skipped;
    };
    const Case cases[] = {
        {"plain", true, true, true, false},
        {"group not blocking", false, true, true, true},
        {"parent's group not blocking", true, false, true, true},
        {"graphic not a target", true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneObject* first = Target("First", 0);
        SceneObject* second = Target("Second", 60);
        auto* recordFirst = first->AddComponent<NoticeRecorder>();
        auto* recordSecond = second->AddComponent<NoticeRecorder>();
        // The blocking flag sits either on the target's own group or on the parent page's group,
        // so the cases show that one group that does not block is enough to skip the hit, wherever
        // it is in the chain.
        second->AddComponent<UiGroup>()->SetBlockingPointer(c.groupBlocks);
        SceneObject* page = GetScene().CreateObject("Page");
        page->AddComponent<UiGroup>()->SetBlockingPointer(c.parentBlocks);
        second->GetTransform().SetParent(&page->GetTransform(), true);
        second->AddComponent<Image>()->SetPointerTarget(c.graphicTarget);
        Look(0);
        RunFrames(1);
        Look(60);
        RunFrames(1);
        Look(120);
        RunFrames(1);
        // Skipped hits send nothing, so the first target stays the last hit until the ray finds
        // empty space; a passing hit takes over and hears the exit itself.
        using Notices = std::vector<std::string>;
        EXPECT_EQ(recordFirst->notices, c.skipped ? (Notices{"enter", "exit"}) : (Notices{"enter"}));
        EXPECT_EQ(recordSecond->notices, c.skipped ? Notices{} : (Notices{"update", "exit"}));
        GetScene().DestroyImmediate(first);
        // The second target is a child of the page and goes with it.
        GetScene().DestroyImmediate(page);
        // The next case expects "enter" on its first target, which is sent only when there is no
        // last hit; a leftover one would turn it into "update".
        ray->mLastHitItem = nullptr;
    }
}

TEST_F(VRGazeTest, AButtonFiresOnlyAfterMoreThanOneSecondAndOnlyOncePerVisit)
{
    VRResourcesSearcher::Instance()->SearchResourcesAboutInGlass();
    EXPECT_TRUE(Logs().Has("[StandPointGazeEvent.TurnOn] Find our target successfully."));
    ASSERT_EQ(VRResourcesSearcher::Instance()->Raycaster(), ray);
    VRGazeEvent* gaze = Button(Target("Door", 0));
    // Float clock readings in [2, 4) make the exact threshold representable.
    Look(90);
    // The head looks away meanwhile, so the door collects no dwell before the measured part
    // begins.
    RunUntil([] { return Time::Now() > 2.5; });
    Look(0);
    RunFrames(1);
    ASSERT_EQ(gaze->GetGazeState(), VRGazeEvent::State::Enter);
    // Next frame's clock reading, then a dwell that is exactly the threshold at that frame.
    const double next = static_cast<double>(Time::FrameCount() + 1) * (1.0 / 60.0);
    // With a reading in [2, 4), subtracting 1 gives a float without rounding, so the dwell at the
    // next frame is exactly 1.0. That fills the ring but must not fire, which pins the comparison
    // as strictly greater; one frame later the dwell is about 1.017 and the button fires.
    gaze->UpdateStartTime(static_cast<float>(next) - 1.0f);
    RunFrames(1);
    // Guards the prediction above: if the clock were not frame count / 60, the threshold check
    // would test some other dwell.
    ASSERT_DOUBLE_EQ(Time::Now(), next);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(ring->GetFillAmount(), 1.0f);
    RunFrames(1);
    EXPECT_EQ(fired, 1);
    // After the trigger the ring is left full and shrinks back to its idle size.
    RunSeconds(0.6);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(gaze->GetGazeState(), VRGazeEvent::State::Exit);
    EXPECT_FLOAT_EQ(ring->GetFillAmount(), 1.0f);
    EXPECT_NEAR(ring->GetTransform().GetLocalScale().x, 0.3f, 1e-4f);
    // The head still faces the door, but the button is in the Exit state and only a new enter
    // starts another dwell.
    RunSeconds(2.0);
    EXPECT_EQ(fired, 1);
    // Leaving and coming back starts a new dwell.
    Look(90);
    RunFrames(1);
    EXPECT_FLOAT_EQ(ring->GetFillAmount(), 0.0f);
    Look(0);
    RunSeconds(1.1);
    EXPECT_EQ(fired, 2);
}

TEST_F(VRGazeTest, LookingAwayResetsTheRingAndTheDwell)
{
    VRResourcesSearcher::Instance()->SearchResourcesAboutInGlass();
    VRGazeEvent* gaze = Button(Target("Door", 0));
    Look(0);
    RunSeconds(0.6);
    // The fill equals the dwell in seconds, as the threshold is one second; the tolerance of 0.05
    // allows three frames of 1/60 s.
    EXPECT_NEAR(ring->GetFillAmount(), 0.6f, 0.05f);
    EXPECT_NEAR(ring->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
    Look(90);
    RunFrames(1);
    EXPECT_EQ(gaze->GetGazeState(), VRGazeEvent::State::Exit);
    EXPECT_FLOAT_EQ(gaze->GetGazeTriggerStartTime(), 0.0f);
    EXPECT_FLOAT_EQ(ring->GetFillAmount(), 0.0f);
    // Fill and start time drop in the frame the gaze leaves, but the scale shrinks over time and
    // needs this wait.
    RunSeconds(0.6);
    EXPECT_NEAR(ring->GetTransform().GetLocalScale().x, 0.3f, 1e-4f);
    // Back for 0.6 s more: two short looks never add up to a trigger.
    Look(0);
    // A dwell that carried over would reach 1.2 s here and fire.
    RunSeconds(0.6);
    EXPECT_EQ(fired, 0);
    // Disabling the button counts as the gaze leaving.
    gaze->SetEnabled(false);
    // No frame runs in between, so the reset has to happen inside the disabling call.
    EXPECT_EQ(gaze->GetGazeState(), VRGazeEvent::State::Exit);
    EXPECT_FLOAT_EQ(ring->GetFillAmount(), 0.0f);
}

TEST_F(VRGazeTest, EnteringVibratesOnlyInTheFlatView)
{
    VRResourcesSearcher::Instance()->SearchResourcesAboutInGlass();
    Button(Target("Door", 0));
    struct Case
    {
        bool stereo;
        int vibrations;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}})
    {
        SCOPED_TRACE(c.stereo);
        Device::Reset();
        XRSettings::LoadDeviceByName(c.stereo ? "cardboard" : "");
        XRSettings::SetEnabled(c.stereo);
        Look(0);
        // The second frame keeps the gaze on the door, so a count of 1 also shows that staying
        // does not vibrate again.
        RunFrames(2);
        // Looking away lets the next case begin with a fresh enter.
        Look(90);
        RunFrames(1);
        EXPECT_EQ(Device::GetVibrationCount(), c.vibrations);
    }
    // The log spans both cases, unlike the device's counter, which is reset for each.
    EXPECT_EQ(Logs().Count("[Device] Vibrate 30 ms"), 1);
}

TEST_F(VRGazeTest, AButtonTurnedOnWithoutARingNeverReacts)
{
    // No search yet: the searcher knows no ring.
    VRGazeEvent* gaze = Button(Target("Door", 0));
    EXPECT_TRUE(
        Logs().Has(LogLevel::Error,
                   "[VRGazeEvent.TurnOn] We have found a target but it doesn't have an image component."));
    EXPECT_FALSE(gaze->IsTurnedOn());
    Look(0);
    // Longer than the one-second dwell, so a button that was on would have fired.
    RunSeconds(1.5);
    EXPECT_EQ(fired, 0);
}

TEST_F(VRGazeTest, TheLeaveDetectorCallsItsCallbackOnceAndNotAfterRelease)
{
    SceneObject* card = Target("Card", 0);
    auto* detector = card->AddComponent<VRGazeLeaveDetecter>();
    int left = 0;
    detector->SetLeaveCallback("ignored", [&left] { ++left; });
    Look(0);
    RunFrames(1);
    Look(90);
    RunFrames(1);
    Look(0);
    RunFrames(1);
    Look(90);
    RunFrames(1);
    // Two visits have ended, but the first exit used up the callback.
    EXPECT_EQ(left, 1);
    detector->SetLeaveCallback("ignored", [&left] { ++left; });
    // Released while a fresh callback is waiting; the visit that follows must not reach it.
    detector->Release();
    Look(0);
    RunFrames(1);
    Look(90);
    RunFrames(1);
    EXPECT_EQ(left, 1);
    // A missing callback is ignored.
    detector->SetLeaveCallback("ignored", nullptr);
    detector->OnPointerExit();
    EXPECT_EQ(left, 1);
}
