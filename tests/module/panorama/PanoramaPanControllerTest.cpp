/*
 * Feeds made-up touch frames to the pan controller and checks what comes out: yaw on the rig,
 * pitch on its child pivot, field of view on the camera, momentum speed and the reported pan
 * states. A gesture is a run of separate frames, one fed input frame to one player frame, so the
 * order of the helper calls is the gesture. Angles, mode and momentum carry over from one gesture
 * to the next within a test, which is why the loops reset what they measure.
 */
#include "module/panorama/PanoramaPanController.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "module/core/EventManager.h"
#include "module/core/commands/NotifyEditorPanoramaPanStateCommand.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::EventRelative::EventDelegate;
using Quorvane::Module::EventRelative::EventManager;
using State = PanoramaPanController::State;
using PanState = PanoramaPanController::PanState;

namespace {

// Degrees from a to b the short way round.
float AngleDelta(float a, float b) { return std::remainder(b - a, 360.0f); }

// The preview rig (yaw pivot, pitch pivot, camera), the pan controller, a button at the lower
// left (0..200 x 0..200) and a listener of the pan reports.
class PanoramaPanControllerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    PanoramaPanControllerTest()
    {
        Screen::SetSize(1280, 720);
        EventManager::Instance();
        rig = GetScene().CreateObject("CameraRig");
        pitch = GetScene().CreateObject("PitchPivot", rig);
        camera = GetScene().CreateObject("Camera", pitch)->AddComponent<Camera>();
        camera->SetFieldOfView(60.0f);
        pan = GetScene().CreateObject("Pan")->AddComponent<PanoramaPanController>();
        // The yaw turns the parent and the pitch turns its child, so the two angles stay
        // independent and can be read back separately.
        pan->mHorizontalObj = rig;
        pan->mVerticalObj = pitch;
        pan->mCameraObj = camera;

        SceneObject* canvas = GetScene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* button = GetScene().CreateObject("Button", canvas);
        auto* rect = button->AddComponent<RectLayout>();
        // With both anchors on one point the size delta is the plain size, and the zero pivot
        // grows the rect up and right from the corner. The point (100, 100) used by the button
        // test therefore lies inside it.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({200, 200});
        button->AddComponent<Image>();
        button->AddComponent<Button>();

        EventManager::Instance()->AddListener(EventDelegate<NotifyEditorPanoramaPanStateCommand>(
            this, "reports", [this](const NotifyEditorPanoramaPanStateCommand& command) {
                reports.push_back(command.CurrentState);
            }));
        // Gives the new objects a frame before the first touch arrives.
        RunFrames(1);
    }

    // One frame of fingers at these points, all in one phase.
    void Fingers(std::vector<Vector2> points, TouchPhase phase)
    {
        InputFrame frame;
        int finger = 0;
        for (Vector2 point : points)
        {
            // The finger id is the place in the list, so the same place in the next call is the
            // same finger. Leaving out the first point would renumber the others.
            frame.touches.push_back({finger++, point, {}, phase});
        }
        // The input has to be fed before the frame runs, since that frame is the one meant to see
        // it.
        Input::Feed(frame);
        RunFrames(1);
    }
    // One finger: down at `from`, moved to each point in turn, then lifted where it last was.
    void Drag(Vector2 from, std::vector<Vector2> moves)
    {
        Fingers({from}, TouchPhase::Began);
        for (Vector2 point : moves)
        {
            Fingers({point}, TouchPhase::Moved);
        }
        // The last step is zero pixels long, which is what keeps a drag made here from leaving
        // momentum behind.
        Fingers({moves.empty() ? from : moves.back()}, TouchPhase::Ended);
    }
    // Angles can read back in 0..360, as the 280 in the pitch test shows, so a turn of -1 from 0
    // may read 359. Compare turns through AngleDelta.
    float Yaw() const { return rig->GetTransform().GetLocalEulerAngles().y; }
    float Pitch() const { return pitch->GetTransform().GetLocalEulerAngles().x; }

    SceneObject* rig = nullptr;
    SceneObject* pitch = nullptr;
    Camera* camera = nullptr;
    PanoramaPanController* pan = nullptr;
    std::vector<PanState> reports;
};

}  // namespace

TEST_F(PanoramaPanControllerTest, ADragTurnsOneDegreePerTenPixelsAlongTheAxesItsStateAllows)
{
    struct Case
    {
        State state;
        Vector2 motion;
        float yaw;    // expected change
        float pitch;  // expected change
    };
    // Dragging right lowers the yaw and dragging up raises the pitch: (-35, -20) gives +3.5 and -2
    // degrees. A locked axis drops its part of a diagonal drag and leaves the other part whole.
    const Case cases[] = {
        {State::Free, {10, 0}, -1.0f, 0.0f},
        {State::Free, {0, 10}, 0.0f, 1.0f},
        {State::Free, {-35, -20}, 3.5f, -2.0f},
        {State::OnlyHorizontal, {0, 10}, 0.0f, 0.0f},
        {State::OnlyHorizontal, {10, 10}, -1.0f, 0.0f},
        {State::OnlyVertical, {10, 0}, 0.0f, 0.0f},
        {State::OnlyVertical, {10, 10}, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        // The start angles lie away from 0 and from the pitch limits, so neither wrapping nor
        // clamping mixes into the measured change.
        rig->GetTransform().SetLocalEulerAngles({0, 30, 0});
        pitch->GetTransform().SetLocalEulerAngles({10, 0, 0});
        pan->SetMode(c.state);
        Vector2 from{640, 360};
        Drag(from, {from + c.motion});
        EXPECT_NEAR(AngleDelta(30.0f, Yaw()), c.yaw, 1e-3f) << static_cast<int>(c.state);
        EXPECT_NEAR(AngleDelta(10.0f, Pitch()), c.pitch, 1e-3f) << static_cast<int>(c.state);
        // The lift came where the finger rested: the momentum is zero and ends at once.
        RunFrames(2);
        EXPECT_FALSE(pan->IsMomentumRunning());
    }
}

TEST_F(PanoramaPanControllerTest, ThePitchHoldsAtEightyDegreesAboveAndBelowTheHorizon)
{
    // Negative angles wrap first (-10 becomes 350). Below 180 the angle is capped at 80, above 180
    // it is raised to 280, and 180 itself passes unchanged.
    const struct
    {
        float in;
        float out;
    } clamps[] = {{-10, 350}, {45, 45},   {80, 80},   {85, 80},  {179, 80},
                  {180, 180}, {181, 280}, {279, 280}, {300, 300}};
    for (const auto& c : clamps)
    {
        EXPECT_FLOAT_EQ(pan->GetAngleConstraint(c.in), c.out) << c.in;
    }
    // Moves of 600 pixels are 60 degrees: the pitch goes 0, 60, then 120 capped to 80, and stays
    // there.
    Drag({640, 100}, {{640, 700}, {640, 1300}, {640, 1900}});
    EXPECT_NEAR(Pitch(), 80.0f, 1e-2f);
    // Going down from 80 the steps give 20, 320, then 260 raised to 280. The next gives 220, again
    // raised to 280. Steps over 100 degrees could cross 180 from there and end at the opposite
    // limit.
    Drag({640, 700}, {{640, 100}, {640, -500}, {640, -1100}, {640, -1700}, {640, -2300}});
    EXPECT_NEAR(Pitch(), 280.0f, 1e-2f);
}

TEST_F(PanoramaPanControllerTest, MomentumDecaysByAFactorOfPointEightyFivePerFrameAndKeepsTheLocks)
{
    for (State state : {State::Free, State::OnlyVertical})
    {
        rig->GetTransform().SetLocalEulerAngles({0, 0, 0});
        pitch->GetTransform().SetLocalEulerAngles({0, 0, 0});
        pan->SetMode(state);
        Fingers({{600, 300}}, TouchPhase::Began);
        Fingers({{620, 300}}, TouchPhase::Moved);
        // Lifted 30 pixels right of the last step: 30 pixels of momentum per frame, decaying.
        Fingers({{650, 305}}, TouchPhase::Ended);
        EXPECT_TRUE(pan->IsMomentumRunning());
        EXPECT_NEAR(pan->GetMomentumSpeed().x, 30.0f, 1e-4f);
        // Read after the lifting frame, so the turn of the drag itself is left out.
        float before = Yaw();
        RunFrames(1);
        // A frame turns by the current speed first and decays it afterwards: 30 pixels turn 3
        // degrees, then 25.5 remain. The speed keeps its x part even where the yaw is locked; the
        // lock acts on the turn.
        EXPECT_NEAR(pan->GetMomentumSpeed().x, 30.0f * 0.85f, 1e-3f);
        float expectedTurn = state == State::Free ? -3.0f : 0.0f;
        EXPECT_NEAR(AngleDelta(before, Yaw()), expectedTurn, 1e-3f);
        RunFrames(1);
        EXPECT_NEAR(pan->GetMomentumSpeed().x, 30.0f * 0.85f * 0.85f, 1e-3f);
        // Two frames turn 3 + 2.55 = 5.55 degrees, which is 3 times 1.85.
        EXPECT_NEAR(AngleDelta(before, Yaw()), expectedTurn * 1.85f, 1e-3f);
        // Pitch follows the 5 pixels upward in both states.
        EXPECT_GT(AngleDelta(0.0f, Pitch()), 0.5f);
        // From about 30.4 pixels the speed falls under 0.001 after some 64 frames, so 200 is
        // ample. Momentum still running would spill into the next pass.
        ASSERT_TRUE(RunUntil([this] { return !pan->IsMomentumRunning(); }, 200));
        EXPECT_LT(pan->GetMomentumSpeed().Magnitude(), 0.001f);
    }
    // Switched off, the momentum of a flick stands still.
    pan->SetMode(State::Free);
    pan->SetMomentumActive(false);
    float before = Yaw();
    Fingers({{600, 300}}, TouchPhase::Began);
    // Lifting 50 pixels away without a move between makes a hard flick. The unchanged yaw also
    // shows that the lifting step itself turns nothing.
    Fingers({{650, 300}}, TouchPhase::Ended);
    RunFrames(5);
    EXPECT_NEAR(AngleDelta(before, Yaw()), 0.0f, 1e-4f);
}

TEST_F(PanoramaPanControllerTest, ADragThatStartsOnAButtonTurnsNothingReportsNothingAndLeavesNoMomentum)
{
    RunFrames(1);
    reports.clear();
    Drag({100, 100}, {{300, 300}, {600, 400}});
    // A second lift 100 pixels further on would show up as momentum if the blocked gesture had
    // left a reference point behind.
    Fingers({{700, 400}}, TouchPhase::Ended);
    RunFrames(3);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
    EXPECT_NEAR(Pitch(), 0.0f, 1e-4f);
    EXPECT_FALSE(pan->IsMomentumRunning());
    EXPECT_TRUE(reports.empty());
    // The next gesture off the button turns again.
    Drag({640, 360}, {{650, 360}});
    RunFrames(1);
    EXPECT_NEAR(AngleDelta(0.0f, Yaw()), -1.0f, 1e-3f);
    // Compares the whole list, so a repeated Update or End fails as well.
    EXPECT_EQ(reports, (std::vector<PanState>{PanState::Update, PanState::End}));
}

TEST_F(PanoramaPanControllerTest, APinchZoomsOneDegreePerTwentyPixelsWithinTenAndAHundredDegrees)
{
    // From 60 degrees, 200 pixels apart is 10 degrees less and 200 together is 10 more. The 1900
    // pixel pinches would reach -35 and 155 and stop at the limits.
    const struct
    {
        float from;
        float to;
        float fov;
    } pinches[] = {{100, 300, 50}, {300, 100, 70}, {100, 2000, 10}, {2000, 100, 100}};
    for (const auto& p : pinches)
    {
        camera->SetFieldOfView(60.0f);
        Vector2 centre{640, 360};
        // Both fingers move equally about a fixed centre, so the pinch has no drag in it.
        auto at = [centre](float distance) {
            return std::vector<Vector2>{centre + Vector2{distance / 2, 0}, centre - Vector2{distance / 2, 0}};
        };
        Fingers(at(p.from), TouchPhase::Began);
        // After an earlier gesture the first pinch step only takes its reference distance.
        Fingers(at(p.from), TouchPhase::Moved);
        for (int step = 1; step <= 10; ++step)
        {
            Fingers(at(p.from + (p.to - p.from) * step / 10.0f), TouchPhase::Moved);
        }
        Fingers(at(p.to), TouchPhase::Ended);
        EXPECT_NEAR(camera->GetFieldOfView(), p.fov, 1e-3f) << p.from << " -> " << p.to;
    }
    // Neither the pinch nor its end turned the view or started momentum.
    EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
    EXPECT_FALSE(pan->IsMomentumRunning());
}

TEST_F(PanoramaPanControllerTest, AfterAPinchTheRemainingFingerDragsOnWithoutAJump)
{
    Fingers({{600, 360}, {800, 360}}, TouchPhase::Began);
    Fingers({{580, 360}, {820, 360}}, TouchPhase::Moved);
    // The second finger lifts; the first goes on alone from where it is.
    InputFrame lift;
    // Built by hand because the two fingers are in different phases in the same frame.
    lift.touches.push_back({0, {580, 360}, {}, TouchPhase::Stationary});
    lift.touches.push_back({1, {820, 360}, {}, TouchPhase::Ended});
    Input::Feed(lift);
    RunFrames(1);
    // This step of 180 pixels only sets the new reference point; counted as a drag it would turn
    // 18 degrees.
    Fingers({{400, 360}}, TouchPhase::Moved);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
    Fingers({{390, 360}}, TouchPhase::Moved);
    EXPECT_NEAR(AngleDelta(0.0f, Yaw()), 1.0f, 1e-3f);
}
