/*
 * Builds the module's scene and checks its layout and behaviour through the same lookups and input
 * that the player uses. Objects are found by the builder's path constants, their screen rectangles
 * are measured in landscape and portrait, and ray casts tell which one would receive a tap. The
 * alert test feeds touches frame by frame and follows them to the chosen action. The last test
 * covers what a wrong path does in builds that abort on a broken contract and in builds that log
 * it.
 */
#include "module/scene/ModuleScene.h"

#include <gtest/gtest.h>

#include "engine/runtime/Contract.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/text/LocalizationTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRaycaster.h"
#include "module/ui/UIAlertManager.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::ModuleScene;

namespace {

// Builds a new scene for each test, so activating the preview or opening the alert in one test
// can't affect another.
class ModuleSceneTest : public Quorvane::Testing::PlayerFixture
{
protected:
    ModuleSceneTest() { ModuleScene::Build(GetScene()); }
};

}  // namespace

TEST_F(ModuleSceneTest, EveryNamedPathExistsAndTheInterfaceStartsHidden)
{
    const char* paths[] = {ModuleScene::PathPreview,          ModuleScene::PathButtonControl,
                           ModuleScene::PathButtonEnterVR,    ModuleScene::PathButtonEditImage,
                           ModuleScene::PathFunctionButtons,  ModuleScene::PathButtonEditMarker,
                           ModuleScene::PathButtonEditAngle,  ModuleScene::PathButtonChangePanorama,
                           ModuleScene::PathSuperView,        ModuleScene::PathBackButtons,
                           ModuleScene::PathButtonBackL,      ModuleScene::PathButtonBackR,
                           ModuleScene::PathRotateLandscape,  ModuleScene::PathCardboardUI,
                           ModuleScene::PathLoadingRoot,      ModuleScene::PathCardboardRoot,
                           ModuleScene::PathCameraRigPreview, ModuleScene::PathCameraPreview,
                           ModuleScene::PathCameraRigCurved,  ModuleScene::PathHead,
                           ModuleScene::PathAlertPanel};
    for (const char* path : paths)
    {
        // This lookup also sees inactive objects, while the plain one used below skips them. An
        // object found here but not there exists and is hidden, which is the state the interface
        // must start in.
        EXPECT_NE(GetScene().FindIncludingInactive(path), nullptr) << path;
    }
    EXPECT_EQ(GetScene().Find(ModuleScene::PathPreview), nullptr);
    EXPECT_EQ(GetScene().Find(ModuleScene::PathSuperView), nullptr);
    EXPECT_EQ(GetScene().Find(ModuleScene::PathCardboardRoot), nullptr);
}

TEST_F(ModuleSceneTest, ShownButtonsLieOnScreenAndAreTheTopmostHitAtTheirCentre)
{
    // The buttons sit under the preview, which starts inactive. Without this step the plain
    // lookups below would find none of them.
    GetScene().FindIncludingInactive(ModuleScene::PathPreview)->SetActive(true);
    const char* buttons[] = {ModuleScene::PathButtonEnterVR, ModuleScene::PathButtonEditImage,
                             ModuleScene::PathButtonEditMarker, ModuleScene::PathButtonEditAngle,
                             ModuleScene::PathButtonChangePanorama};
    struct Size
    {
        int width;
        int height;
    };
    for (Size size : {Size{1280, 720}, Size{720, 1280}})
    {
        Screen::SetSize(size.width, size.height);
        std::vector<Rect> rects;
        for (const char* path : buttons)
        {
            SceneObject* button = GetScene().Find(path);
            ASSERT_NE(button, nullptr) << path;
            auto rect = Canvas::GetScreenRect(*button);
            ASSERT_TRUE(rect.has_value()) << path;
            EXPECT_GE(rect->XMin(), 0.0f) << path;
            EXPECT_LE(rect->XMax(), static_cast<float>(size.width)) << path;
            // The cast must hit the button itself. If a label, a hint or a neighbouring panel
            // covered its centre, that object would come back instead and take the tap.
            EXPECT_EQ(UiRaycaster::CastTop(GetScene(), rect->Center()), button)
                << path << " at " << size.width;
            rects.push_back(*rect);
        }
        // One row, no two buttons touching, also on a narrow portrait screen.
        for (std::size_t i = 0; i < rects.size(); ++i)
        {
            // Starting at i + 1 compares each pair once and never a button with itself.
            for (std::size_t j = i + 1; j < rects.size(); ++j)
            {
                // At least 10 units must lie between two buttons, whichever is on the left. If one
                // ends at 200, the other has to start at 210 or later.
                const bool apart =
                    rects[i].XMax() + 10.0f <= rects[j].XMin() || rects[j].XMax() + 10.0f <= rects[i].XMin();
                EXPECT_TRUE(apart) << buttons[i] << " and " << buttons[j] << " at " << size.width;
            }
        }
    }
}

TEST_F(ModuleSceneTest, TutorialHintsShowTheirTextInsideTheScreenAboveTheirButton)
{
    // The expected texts are the English ones, so the language is fixed here and doesn't depend on
    // the machine's setting.
    LocalizationTable::Shared().SetCurrentCulture("en-US");
    GetScene().FindIncludingInactive(ModuleScene::PathPreview)->SetActive(true);
    const struct
    {
        const char* button;
        const char* text;
    } hints[] = {{ModuleScene::PathButtonEditMarker, "Tap here to add and move markers"},
                 {ModuleScene::PathButtonEditImage, "Tap here to edit this picture"}};
    for (int width : {1280, 720})
    {
        // Swaps the sides to give 1280 x 720 and then 720 x 1280.
        Screen::SetSize(width, width == 1280 ? 720 : 1280);
        for (const auto& hint : hints)
        {
            SceneObject* bubble = GetScene().Find(std::string(hint.button) + "/Tutorial");
            ASSERT_NE(bubble, nullptr) << hint.button;
            EXPECT_EQ(bubble->GetComponentInChildren<TextLabel>()->GetText(), hint.text);
            auto rect = Canvas::GetScreenRect(*bubble);
            auto button = Canvas::GetScreenRect(*GetScene().Find(hint.button));
            ASSERT_TRUE(rect.has_value() && button.has_value()) << hint.button;
            EXPECT_GE(rect->XMin(), 0.0f) << hint.button << " at " << width;
            EXPECT_LE(rect->XMax(), static_cast<float>(width)) << hint.button << " at " << width;
            // Screen y grows upwards here, so a hint above its button has its lower edge at or
            // over the button's upper edge.
            EXPECT_GE(rect->YMin(), button->YMax()) << hint.button;
        }
    }
}

TEST_F(ModuleSceneTest, TheAlertPanelOpensTakesATapOnItsButtonAndClosesBeforeTheAction)
{
    auto* alert = Quorvane::Module::UI::UIAlertManager::Instance();
    std::vector<std::string> ran;
    // The order of the callbacks matters: the last one runs for ButtonYes, and the one before it
    // is for the other choice. Recording names in a list also shows if an action ran twice or both
    // ran.
    alert->Show(
        "Delete this marker?", "Delete", "Keep", [&] { ran.push_back("keep"); },
        [&] { ran.push_back("delete"); });
    RunSeconds(0.5);
    SceneObject* yes = GetScene().Find("AlertCanvas/AlertPanel/ButtonYes");
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(GetScene().Find("AlertCanvas/AlertPanel/ButtonConfirm"), nullptr);
    // The centre is read while the panel is open, because the same point is cast again after it
    // has closed.
    Vector2 centre = Canvas::GetScreenRect(*yes)->Center();
    // A tap takes two frames, one where the touch begins and one where it ends at the same spot.
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended})
    {
        InputFrame frame;
        frame.touches.push_back({0, centre, {}, phase});
        Input::Feed(frame);
        RunFrames(1);
    }
    // The tap has been handled but the panel is still closing. The action waits for that, so
    // nothing may have run yet; half a second later exactly one entry is expected.
    EXPECT_TRUE(ran.empty());
    RunSeconds(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"delete"}));
    // Closed, the panel no longer takes taps.
    EXPECT_EQ(UiRaycaster::CastTop(GetScene(), centre), nullptr);
}

// A typo in one of the builder's paths used to be an anonymous crash when it was dereferenced.
TEST_F(ModuleSceneTest, APathThatNamesNothingBreaksTheBuildersContract)
{
    const char* typo = "CardboardRoot/CameraRigCurved/Haed";
    // The contract's mode is fixed at compile time, so a given build runs one branch. An aborting
    // build must die with the message; the other must log it and return null.
    if constexpr (Contract::kAborts)
    {
        // In this style the child process runs the test again from the start and does not continue
        // from a fork of a process that may have threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(ModuleScene::Require(GetScene(), typo),
                     "ModuleScene::Require: precondition failed: an object exists at "
                     "CardboardRoot/CameraRigCurved/Haed");
    }
    else
    {
        EXPECT_EQ(ModuleScene::Require(GetScene(), typo), nullptr);
        EXPECT_TRUE(
            Logs().Has(LogLevel::Error, std::string("[Contract] ModuleScene::Require: precondition failed: "
                                                    "an object exists at ") +
                                            typo));
    }
    // A correct path must still give its object in both modes. The death check happens in a child
    // process, so this line is reached there too.
    EXPECT_NE(ModuleScene::Require(GetScene(), ModuleScene::PathHead), nullptr);
}
