// The marker editor's screens and bookkeeping as a user drives them: what each sequence of edits
// leaves in the four maps, the save button's gating, the return to the marker's own panorama,
// the discard alert and the pan feedback.

#include "module/editor/MarkerEditor.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/graphics/Sprite.h"
#include "engine/ui/RectLayout.h"
#include "module/resources/CellPoolManager.h"
#include "module/resources/ResourcesManager.h"
#include "module/scheme/PanoramaInfo.h"

#include "module/core/commands/NotifyEditorClickMarkerCommand.h"
#include "module/core/commands/NotifyEditorFeatureCommand.h"
#include "module/core/commands/NotifyEditorPanoramaPanStateCommand.h"
#include "module/core/commands/NotifyEditorUpdateDataAttributeCommand.h"
#include "module/editor/MarkerEditorSaveButtonStatus.h"
#include "module/panorama/PanoramaPanController.h"
#include "module/scene/MarkerScene.h"
#include "module/ui/Localization.h"
#include "tests/module/editor/MarkerEditorTestFixture.h"

namespace {

using Quorvane::Engine::Vector3;
using State = Quorvane::Module::StandPoint::MarkerEditor::State;
using Quorvane::Module::EditorScene;
using Quorvane::Module::ModuleScene;
using Quorvane::Module::StandPoint::MarkerEditor;
using Quorvane::Module::StandPoint::MarkerEditorSaveButtonStatus;

// One user action each, which Run turns into clicks, cell taps or queued commands; a list of them
// is the input of a bookkeeping or alert case.
enum class Step
{
    Add,             // Add, then the style screen
    SelectExisting,  // the existing hotspot MkA1 tapped
    SelectNew,       // the hotspot added last tapped
    Icon,            // the left-arrow icon chosen
    Delete,          // delete confirmed
    ChooseNext,      // the courtyard's cell tapped, arrival angle confirmed, no way back
    ChooseNextBack,  // the same, and the way back confirmed
    CloseStyle,      // back from the style screen to the marker screen
};

// One edit sequence and what it must leave behind. The steps run in order from a freshly entered
// marker editor, and the expectations are compared only after the last one.
struct BookkeepingCase
{
    const char* name;
    std::vector<Step> steps;
    // Expected sizes of MapCreate, MapUpdate, MapDelete and MapCreateReversed, in that order.
    std::size_t create, update, remove, reversed;
    State state;
    // Compared only when the expected state is EditMarker; on the style screen the value is
    // ignored.
    bool canSave;
};

class MarkerEditorTest : public Quorvane::Testing::MarkerEditorFixture
{
protected:
    // Goes in as a user does, from the preview through its edit button. A failed ASSERT returns
    // from this helper only, so a calling test carries on and may report follow-up failures.
    void OpenMarkerEditor()
    {
        OpenPreview(Request("preview.json"));
        EnterFeature(ModuleScene::PathButtonEditMarker);
        ASSERT_EQ(Editor().CurrentState(), State::EditMarker);
    }

    // Performs one step and lets the scene settle, so the next step or check sees its result.
    // Steps build on each other: SelectNew needs an earlier Add, and the ChooseNext steps need a
    // hotspot being edited.
    void Run(Step step)
    {
        switch (step)
        {
            case Step::Add:
                Press(EditorScene::PathButtonAdd, 0.2);
                ASSERT_NE(Editor().EditingMarker(), nullptr);
                // The id of a new hotspot is not known beforehand, so it is read from the edited
                // marker and kept for a later SelectNew.
                mLastNew = Editor().EditingMarker()->ObjectID().value_or("");
                break;
            case Step::SelectNew:
                // The tap is stood in for by the command it leads to, carrying the badge's record
                // and the badge itself. Badge returns null for an unknown id and the result is
                // dereferenced here, so the hotspot must still exist.
                Queue<NotifyEditorClickMarkerCommand>(Badge(mLastNew)->CurrentData(),
                                                      Quorvane::Engine::Ref(Badge(mLastNew)));
                RunSeconds(0.2);
                break;
            case Step::SelectExisting:
                Queue<NotifyEditorClickMarkerCommand>(Badge("MkA1")->CurrentData(),
                                                      Quorvane::Engine::Ref(Badge("MkA1")));
                RunSeconds(0.2);
                break;
            case Step::Icon:
                Press(std::string(EditorScene::PathIconSelector) + "/" + EditorScene::IconButtonPrefix + "0");
                break;
            case Step::Delete:
                Press(EditorScene::PathButtonDelete);
                // The button only opens the question; the hotspot goes once the answer is yes.
                Answer(true);
                break;
            case Step::ChooseNext:
            case Step::ChooseNextBack:
                // Both variants share one path: the tap opens the arrival angle screen, Done
                // confirms the angle and brings up the way-back question. Only the answer differs,
                // yes for ChooseNextBack and no for ChooseNext.
                TapCell("PnCourt02");
                Press(EditorScene::PathButtonDone);
                Answer(step == Step::ChooseNextBack);
                break;
            case Step::CloseStyle:
                Press(EditorScene::PathButtonClose);
                break;
        }
    }

    // ButtonAt also finds inactive buttons, so this tells whether the button is enabled, not
    // whether it is shown. The button must exist, since the result is not checked for null.
    bool SaveEnabled() { return ButtonAt(EditorScene::PathButtonSave)->IsEnabled(); }

    // Id of the hotspot added last; empty until the first Add and overwritten by each later one.
    std::string mLastNew;
};

TEST_F(MarkerEditorTest, EditSequencesLeaveTheRightBookkeeping)
{
    // A deleted hotspot that was never saved just leaves MapCreate, while a deleted existing one
    // moves from MapUpdate to MapDelete. The way back is counted apart: Add and ChooseNextBack
    // give create 1 and reversed 1, then SelectNew and Delete bring create to 0 while reversed
    // stays 1, and that alone does not enable saving.
    const BookkeepingCase cases[] = {
        {"nothing edited", {}, 0, 0, 0, 0, State::EditMarker, false},
        {"a new hotspot without a next panorama",
         {Step::Add, Step::CloseStyle},
         1,
         0,
         0,
         0,
         State::EditMarker,
         false},
        {"a new hotspot deleted before saving",
         {Step::Add, Step::Delete},
         0,
         0,
         0,
         0,
         State::EditMarker,
         false},
        {"a complete new hotspot", {Step::Add, Step::ChooseNext}, 1, 0, 0, 0, State::EditMarker, true},
        {"a complete new hotspot with its way back",
         {Step::Add, Step::ChooseNextBack},
         1,
         0,
         0,
         1,
         State::EditMarker,
         true},
        {"the way back outlives its deleted hotspot",
         {Step::Add, Step::ChooseNextBack, Step::SelectNew, Step::Delete},
         0,
         0,
         0,
         1,
         State::EditMarker,
         false},
        {"an existing hotspot restyled",
         {Step::SelectExisting, Step::Icon, Step::CloseStyle},
         0,
         1,
         0,
         0,
         State::EditMarker,
         true},
        {"an existing hotspot restyled then deleted",
         {Step::SelectExisting, Step::Icon, Step::Delete},
         0,
         0,
         1,
         0,
         State::EditMarker,
         true},
        {"the style screen redrawn by an icon",
         {Step::Add, Step::Icon},
         1,
         0,
         0,
         0,
         State::EditMarkerStyle,
         false},
    };
    for (const BookkeepingCase& test : cases)
    {
        // Adds the case's name to each failure below, as all cases share the same assertion lines.
        SCOPED_TRACE(test.name);
        // Every case starts from a fresh feature entry, which empties the maps.
        if (Editor().CurrentState() == State::Idle)
        {
            // Only the first case comes through the preview; afterwards the editor is already
            // open.
            OpenMarkerEditor();
        }
        else
        {
            // Entering the feature again on the same panorama works from the marker screen and
            // from the style screen alike, so a case need not tidy up after itself. The queued
            // command gets two frames to take effect.
            Queue<NotifyEditorFeatureCommand>(std::string("PnLiving01"), MarkerEditor::Feature::EditMarker);
            RunFrames(2);
        }
        for (Step step : test.steps)
        {
            Run(step);
        }
        EXPECT_EQ(Editor().MapCreate().size(), test.create);
        EXPECT_EQ(Editor().MapUpdate().size(), test.update);
        EXPECT_EQ(Editor().MapDelete().size(), test.remove);
        EXPECT_EQ(Editor().MapCreateReversed().size(), test.reversed);
        EXPECT_EQ(Editor().CurrentState(), test.state);
        if (test.state == State::EditMarker)
        {
            // The button and the rule behind it are checked separately, so a button that was not
            // refreshed after an edit fails even when the rule gives the right answer.
            EXPECT_EQ(SaveEnabled(), test.canSave);
            EXPECT_EQ(Editor().CheckIfUserCanClickSaveButton(), test.canSave);
        }
    }
}

TEST_F(MarkerEditorTest, AChangedMarkerIsFiledUnderItsOwnIdAndCarriesTheEdit)
{
    OpenMarkerEditor();
    Run(Step::SelectExisting);
    ASSERT_NE(Editor().EditingMarker(), nullptr);
    EXPECT_EQ(Editor().EditingMarker()->ObjectID(), "MkA1");
    Run(Step::Icon);
    // Stops the test here if the entry is absent, because the at() calls below would throw.
    ASSERT_EQ(Editor().MapUpdate().count("MkA1"), 1u);
    // The map holds the badge's own record, so the edit shows in both.
    EXPECT_EQ(Editor().MapUpdate().at("MkA1"), Badge("MkA1")->CurrentData());
    EXPECT_EQ(Editor().MapUpdate().at("MkA1")->IconType(), "leftArrow");
    EXPECT_TRUE(Logs().Has("[MarkerEditor.OnReceiveUpdateMarkerDataAttributeCommand] Update count = 1"));
    EXPECT_TRUE(
        Logs().Has("[MarkerEditor.OnReceiveUpdateMarkerDataAttributeCommand] Update attribute = leftArrow"));
    // The selector highlights the chosen icon after the redraw.
    EXPECT_TRUE(IsShown(std::string(EditorScene::PathIconSelector) + "/Icon0/Selected"));
    // Button 2 is the front arrow that MkA1 started with, so this shows the old highlight was
    // cleared and not just a second one added.
    EXPECT_FALSE(IsShown(std::string(EditorScene::PathIconSelector) + "/Icon2/Selected"));
    // The model keeps its own record until a save.
    EXPECT_EQ(MainModel::Instance()->GetMarkers("PnLiving01")->front()->IconType(), "frontArrow");
}

TEST_F(MarkerEditorTest, ClosingTheArrivalScreenReturnsToTheMarkersPanoramaAndHeading)
{
    OpenMarkerEditor();
    Run(Step::Add);
    // Heading and pitch sit on different transforms: the yaw of 40 goes on the parent, the pitch
    // of 12 on the pitch transform itself. Both are non-zero so that levelling and returning can
    // be told from a camera that was never turned.
    Editor().mCameraPitchTrans->GetParent()->SetEulerAngles({0.0f, 40.0f, 0.0f});
    Editor().mCameraPitchTrans->SetLocalEulerAngles({12.0f, 0.0f, 0.0f});

    TapCell("PnCourt02");
    EXPECT_EQ(Editor().CurrentState(), State::EditNextPanoramaAngle);
    // Two records are held while the arrival screen is open, and closing it must use up both,
    // leaving 0.
    EXPECT_EQ(Editor().RecordCount(), 2u);
    EXPECT_FALSE(IsShown(Quorvane::Module::MarkerScene::PathViewerEditor));
    // The arrival screen is level.
    EXPECT_NEAR(Editor().mCameraPitchTrans->GetLocalEulerAngles().x, 0.0f, 0.01f);

    // Without this the path line looked for below could be left over from opening the preview,
    // which shows the same panorama.
    Logs().Clear();
    Press(EditorScene::PathButtonClose);
    EXPECT_EQ(Editor().CurrentState(), State::EditMarkerStyle);
    EXPECT_EQ(Editor().RecordCount(), 0u);
    EXPECT_NEAR(Editor().mCameraTrans->GetEulerAngles().y, 40.0f, 0.05f);
    EXPECT_TRUE(IsShown(Quorvane::Module::MarkerScene::PathViewerEditor));
    EXPECT_TRUE(Logs().Has("[PanoramaSephere.PreprocessPanoramaData] current path = " +
                           MainModel::Instance()->GetPanoramaPath("PnLiving01")));
    // The chosen panorama was not stored on the marker.
    EXPECT_FALSE(Editor().EditingMarker()->NextPanoID().has_value());
}

// Checks both answers to the discard question in turn: no keeps the screen and the pending edit,
// yes leaves the editor. The same pending update serves both, so the second press also shows that
// refusing did not use up the question.
TEST_F(MarkerEditorTest, LeavingWithPendingEditsAsksFirst)
{
    OpenMarkerEditor();
    Run(Step::SelectExisting);
    Run(Step::Icon);
    Run(Step::CloseStyle);
    ASSERT_EQ(Editor().CurrentState(), State::EditMarker);

    Press(EditorScene::PathButtonClose);
    EXPECT_EQ(Quorvane::Module::UI::UIAlertManager::Instance()->DisplayMessage->GetText(),
              Quorvane::Module::i18n::Localization::Instance()->GetLocalizeValue("DiscardChangeContent"));
    Answer(false);
    EXPECT_EQ(Editor().CurrentState(), State::EditMarker);
    EXPECT_EQ(Editor().MapUpdate().size(), 1u);
    // The controller's log line is the sign that the leave command was sent; a refusal must not
    // send it.
    EXPECT_FALSE(Logs().Has("[MainController.OnReceiveMarkerEditorLeaveCommand]"));

    Press(EditorScene::PathButtonClose);
    Answer(true);
    RunFrames(2);
    EXPECT_EQ(Editor().CurrentState(), State::Idle);
    EXPECT_TRUE(Logs().Has("[MainController.OnReceiveMarkerEditorLeaveCommand]"));
    EXPECT_TRUE(IsShown(ModuleScene::PathSuperView));
    EXPECT_FALSE(IsShown(EditorScene::PathButtonClose));
}

TEST_F(MarkerEditorTest, TheAngleHintFollowsThePanOnlyOnTheAngleScreen)
{
    OpenPreview(Request("preview.json"));
    EnterFeature(ModuleScene::PathButtonEditAngle);
    ASSERT_EQ(Editor().CurrentState(), State::ChangePanoramaDefaultAngle);
    const std::string hint = std::string(EditorScene::PathRoot) + "/AngleHint";
    EXPECT_TRUE(IsShown(hint));
    EXPECT_TRUE(IsShown(EditorScene::PathButtonSave));
    // The save button is not gated on this screen.
    EXPECT_TRUE(ButtonAt(EditorScene::PathButtonSave)->IsEnabled());
    for (auto [state, shown] : {std::pair{PanoramaPanController::PanState::Begin, false},
                                std::pair{PanoramaPanController::PanState::Update, false},
                                std::pair{PanoramaPanController::PanState::End, true}})
    {
        // A pan hides the hint from its first state through the updates, and its end brings the
        // hint back. The states are sent in the order of a real pan, so the last one has a hidden
        // hint to restore.
        Queue<NotifyEditorPanoramaPanStateCommand>(state);
        RunFrames(1);
        EXPECT_EQ(IsShown(hint), shown) << static_cast<int>(state);
    }
    Press(EditorScene::PathButtonClose);
    RunFrames(1);
    EXPECT_EQ(Editor().CurrentState(), State::Idle);
    // On the angle screen this same state would show the hint; after leaving it must have no
    // effect.
    Queue<NotifyEditorPanoramaPanStateCommand>(PanoramaPanController::PanState::End);
    RunFrames(1);
    EXPECT_FALSE(IsShown(hint));
}

TEST_F(MarkerEditorTest, AnAttributeWithoutAnEditedMarkerChangesNothing)
{
    OpenMarkerEditor();
    // The value travels in a std::any, so its exact type matters: a bare literal would be stored
    // as a const char* and not as a std::string.
    Queue<NotifyEditorUpdateDataAttributeCommand>(MarkerEditor::DataAction::UpdateIcon,
                                                  std::any(std::string("leftArrow")));
    RunFrames(1);
    EXPECT_TRUE(
        Logs().Has("[MarkerEditor.OnReceiveUpdateMarkerDataAttributeCommand] Current editing data is null"));
    EXPECT_FALSE(Editor().IsExistAnyEditingData());

    // The value 7 is reported as invalid, and the editor drops from the marker screen to Idle
    // instead of keeping the screen it had.
    Queue<NotifyEditorFeatureCommand>(std::string("PnLiving01"), static_cast<MarkerEditor::Feature>(7));
    RunFrames(1);
    EXPECT_TRUE(Logs().Has("[MarkerEditor.OnReceiveFeatureCommand] Invalid feature command = 7"));
    EXPECT_EQ(Editor().CurrentState(), State::Idle);
}

TEST_F(MarkerEditorTest, TheSelectorListsPanoramasByIndexAndMarksCurrentAndNext)
{
    OpenPreview(Request("preview.json"));
    EnterFeature(ModuleScene::PathButtonChangePanorama);
    RunFrames(2);
    // Keyed by item index, so the key is the place in the sorted list: the living room, with the
    // highest index, comes last at place 2.
    std::map<int, MarkerEditorThumbnailBehaviour*> cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    // Living room has index 2, the other two index 1.
    EXPECT_EQ(cells.at(2)->PanoramaUID(), "PnLiving01");
    for (const auto& [index, cell] : cells)
    {
        EXPECT_FALSE(cell->IsEditingMarker());
        const bool current = cell->PanoramaUID() == "PnLiving01";
        EXPECT_EQ(cell->mCurrentMask->IsActiveSelf(), current) << cell->PanoramaUID();
        // The panorama already on view cannot be chosen again, so its cell is masked and disabled
        // while the other two stay tappable.
        EXPECT_EQ(cell->mButton->IsEnabled(), !current) << cell->PanoramaUID();
        // The wireframe marks the next panorama of an edited hotspot, and none is being edited
        // here.
        EXPECT_FALSE(cell->mNextPanoramaWireframe->IsActiveSelf());
    }
    EXPECT_FALSE(IsShown(EditorScene::PathIconSelector));

    // Browsing switches the panorama; the masks follow.
    TapCell("PnCourt02");
    RunFrames(2);
    EXPECT_EQ(MainController::Instance()->CurrentPanoramaUID(), "PnCourt02");
    EXPECT_EQ(Editor().CurrentState(), State::ChangePanorama);
    // Cells are looked up afresh, because the list may have rebuilt or reassigned them since the
    // map above was filled.
    EXPECT_TRUE(CellOf("PnCourt02")->mCurrentMask->IsActiveSelf());
    EXPECT_FALSE(CellOf("PnLiving01")->mCurrentMask->IsActiveSelf());
    EXPECT_TRUE(CellOf("PnLiving01")->mButton->IsEnabled());
}

TEST_F(MarkerEditorTest, WhileAHotspotIsEditedCellsChooseItsNextPanorama)
{
    OpenMarkerEditor();
    Run(Step::SelectExisting);
    ASSERT_EQ(Editor().CurrentState(), State::EditMarkerStyle);
    EXPECT_TRUE(IsShown(EditorScene::PathIconSelector));
    // MkA1 leads to the courtyard and has the front arrow.
    EXPECT_TRUE(CellOf("PnCourt02")->mNextPanoramaWireframe->IsActiveSelf());
    EXPECT_FALSE(CellOf("PnStreet03")->mNextPanoramaWireframe->IsActiveSelf());
    // This flag is false on the browsing screen and true here; it goes with a tap choosing the
    // hotspot's next panorama instead of switching the view.
    EXPECT_TRUE(CellOf("PnStreet03")->IsEditingMarker());
    EXPECT_TRUE(IsShown(std::string(EditorScene::PathIconSelector) + "/Icon2/Selected"));
}

TEST_F(MarkerEditorTest, IconTextsHighlightTheirButton)
{
    OpenMarkerEditor();
    Run(Step::SelectExisting);
    // An empty, unknown or absent text falls back to button 5, the same as "point".
    const std::pair<std::optional<std::string>, int> cases[] = {
        {"point", 5}, {"", 5}, {"sideways", 5}, {std::nullopt, 5}, {"leftArrow", 0}, {"rightFrontArrow", 3}};
    auto record = std::make_shared<Quorvane::Module::StandPoint::StandPointData>();
    for (const auto& [text, expected] : cases)
    {
        // One record is reused for all texts, so each pass also has to clear the highlight of the
        // pass before.
        record->SetBasicInformation(std::string("X"), std::string("point"), text);
        Selector()->Initialize(record, true);
        for (int icon = 0; icon < 6; ++icon)
        {
            // All six buttons are checked, so exactly one may be lit: for "leftArrow" button 0 is
            // on and 1 to 5 are off.
            EXPECT_EQ(Selector()->mButtonSelectedIcons[icon]->IsActiveSelf(), icon == expected)
                << text.value_or("(none)") << " icon " << icon;
        }
    }
}

TEST_F(MarkerEditorTest, AReleasedSaveButtonIsActiveEvenWithNothingToSave)
{
    OpenMarkerEditor();
    // Held across the close below, so the checks after leaving look at the same object that gated
    // the button before.
    auto* status = Editor().mSaveButtonStatusChecker.Get();
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(status->mImage->GetColor(), status->mColorInactive);
    // Nothing is pending, so the editor leaves at once and no answer is needed.
    Press(EditorScene::PathButtonClose);
    RunFrames(2);
    EXPECT_EQ(Editor().CurrentState(), State::Idle);
    EXPECT_FALSE(status->HasCallback());
    EXPECT_TRUE(SaveEnabled());
    EXPECT_EQ(status->mImage->GetColor(), status->mColorActive);
}

}  // namespace

namespace {

// A thousand panoramas: only the visible cells (plus the partly visible ones) exist, and a cell
// that comes back after scrolling shows its own panorama's thumbnail.
TEST_F(MarkerEditorTest, AThousandPanoramasScrollOverAFewPooledCells)
{
    OpenPreview(Request("preview.json"));
    EnterFeature(ModuleScene::PathButtonChangePanorama);
    RunFrames(2);

    const std::string picture = std::string(QUORVANE_FIXTURES_DIR) +
                                "/model/device/Quorvane/.FolderList/Bq7LmK2xPa/HighQuality/PnCourt02.jpg";
    // Each item gets its own url although the files share one picture, so a thumbnail can be
    // traced to its item by its cached texture and not by how it looks.
    auto url = [this](int i) {
        return "file://" + (mDevice.Path() / ("thumb-" + std::to_string(i) + ".jpg")).string();
    };
    auto model = std::make_shared<std::vector<std::any>>();
    for (int i = 0; i < 1000; ++i)
    {
        // Pictures only where the test looks: the first screen and around item 500.
        if (i < 6 || (i >= 500 && i < 506))
        {
            std::filesystem::copy_file(picture, mDevice.Path() / ("thumb-" + std::to_string(i) + ".jpg"));
        }
        model->emplace_back(Quorvane::Module::Scheme::PanoramaInfo::FromJson(
            Quorvane::Engine::Json{{"objectId", "P" + std::to_string(i)},
                                   {"category", "LivingRoom"},
                                   {"index", i},
                                   {"thumbnail", url(i)}}));
    }
    Quorvane::Engine::EndlessList* list = Selector()->mPanoramaScrollView.Get();
    // The three cells of the real list are cleared before the thousand items replace it.
    list->ClearCells();
    list->Load(&list->GetSceneObject(), model);
    RunFrames(2);

    const float width = list->GetSceneObject().GetComponent<Quorvane::Engine::RectLayout>()->GetWidth();
    // Rounded up so that a partly shown cell counts. For instance, a width of 1000 with cells of
    // 200 and a spacing of 20 gives 4.55, hence 5 visible and at most 7 live cells.
    const auto visible =
        static_cast<std::size_t>(std::ceil(width / (EditorScene::CellWidth + EditorScene::CellSpacing)));
    // Takes the index of the first visible item, which must also be the lowest live cell: a lower
    // one would pass the "less than 6" test and be waited for without having a picture file.
    auto checkCells = [&](int first) {
        std::map<int, MarkerEditorThumbnailBehaviour*> cells = Cells();
        EXPECT_LE(cells.size(), visible + 2);
        EXPECT_GE(cells.size(), 1u);
        // Thumbnails arrive some time after their cells, so this runs until each cell that has a
        // picture shows one, and gives up at the limit of 600.
        ASSERT_TRUE(RunUntil(
            [&] {
                for (const auto& [index, cell] : Cells())
                {
                    if (cell->mThumbnail->GetSprite() == nullptr && index - first < 6)
                    {
                        return false;
                    }
                }
                return true;
            },
            600));
        for (const auto& [index, cell] : Cells())
        {
            // A pooled cell that kept its former item would show here as an id that does not match
            // its index.
            EXPECT_EQ(cell->PanoramaUID(), "P" + std::to_string(index));
            if (index - first < 6)
            {
                auto texture = Quorvane::Module::ResourcesManagement::ResourcesManager::Instance()
                                   ->LoadFromCache<Quorvane::Engine::Texture2D>(url(index));
                ASSERT_NE(cell->mThumbnail->GetSprite(), nullptr) << index;
                // Comparing with the texture cached under this item's url catches a reused cell
                // that still shows the picture of an earlier item.
                EXPECT_EQ(cell->mThumbnail->GetSprite()->GetTexture(), texture) << index;
            }
        }
    };
    checkCells(0);
    list->ScrollToItem(500);
    RunFrames(2);
    EXPECT_EQ(Cells().begin()->first, 500);
    checkCells(500);
    // Going back makes cells that served items around 500 take on the first items again.
    list->ScrollToItem(0);
    RunFrames(2);
    EXPECT_EQ(Cells().begin()->first, 0);
    checkCells(0);
    // Every cell came from one pool that never grew past the screenful.
    EXPECT_LE(CellPoolManager::Instance()->poolDict.at(EditorScene::PathThumbnailTemplate)->GetCreatedCount(),
              static_cast<int>(visible + 2));
}

}  // namespace

// Each of the editor's questions shows the texts of its own keys on its own buttons; a swapped or
// misspelt key would still open an alert, so the texts themselves are compared.
TEST_F(MarkerEditorTest, EachQuestionShowsTheTextsOfItsOwnKeys)
{
    // The steps leading to a question, the button that raises it and the localization keys its
    // texts must come from.
    struct AlertCase
    {
        const char* name;
        std::vector<Step> before;
        const char* button;
        const char* title;  // none: the alert has no title
        const char* message;
        const char* yes;
        const char* no;
    };
    const AlertCase cases[] = {
        {"leaving with pending edits",
         {Step::SelectExisting, Step::Icon, Step::CloseStyle},
         EditorScene::PathButtonClose,
         nullptr,
         "DiscardChangeContent",
         "DiscardChangeButton",
         "Cancel"},
        {"deleting the edited hotspot",
         {Step::Add},
         EditorScene::PathButtonDelete,
         nullptr,
         "Alert-DeleteMarker",
         "Confirm",
         "Cancel"},
    };
    auto* alert = Quorvane::Module::UI::UIAlertManager::Instance();
    // Looks texts up as the running language has them, so the test pins down which key is used and
    // not the wording.
    auto text = [](const char* key) {
        return Quorvane::Module::i18n::Localization::Instance()->GetLocalizeValue(key);
    };
    for (const AlertCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        if (Editor().CurrentState() == State::Idle)
        {
            OpenMarkerEditor();
        }
        else
        {
            // Refusing the previous question left its edit pending; entering the feature again
            // clears it before this case begins.
            Queue<NotifyEditorFeatureCommand>(std::string("PnLiving01"), MarkerEditor::Feature::EditMarker);
            RunFrames(2);
        }
        for (Step step : test.before)
        {
            Run(step);
        }
        // Taken after the steps and before the press, so that a refusal is measured against the
        // exact situation in which the question came up.
        const State before = Editor().CurrentState();
        const std::size_t pending = Editor().MapCreate().size() + Editor().MapUpdate().size();
        Press(test.button);
        // A question without a title must show an empty one, not the title of an earlier alert.
        EXPECT_EQ(alert->DisplayTitle->GetText(), test.title != nullptr ? text(test.title) : "");
        EXPECT_EQ(alert->DisplayMessage->GetText(), text(test.message));
        EXPECT_EQ(alert->BtnYesText->GetText(), text(test.yes));
        EXPECT_EQ(alert->BtnNoText->GetText(), text(test.no));
        // Cancelling changes nothing.
        Answer(false);
        EXPECT_EQ(Editor().CurrentState(), before);
        EXPECT_EQ(Editor().MapCreate().size() + Editor().MapUpdate().size(), pending);
    }

    // The way back is asked with a title once the arrival angle is confirmed.
    Queue<NotifyEditorFeatureCommand>(std::string("PnLiving01"), MarkerEditor::Feature::EditMarker);
    RunFrames(2);
    Run(Step::Add);
    TapCell("PnCourt02");
    Press(EditorScene::PathButtonDone);
    EXPECT_EQ(alert->DisplayTitle->GetText(), text("ReversedHotspotTitle"));
    EXPECT_EQ(alert->DisplayMessage->GetText(), text("ReversedHotspotContent"));
    EXPECT_EQ(alert->BtnYesText->GetText(), text("Confirm"));
    EXPECT_EQ(alert->BtnNoText->GetText(), text("Cancel"));
    // Refusing the way back does not cancel the chosen panorama: the editor still returns to the
    // marker screen, only without a reversed entry.
    Answer(false);
    EXPECT_EQ(Editor().CurrentState(), State::EditMarker);
    EXPECT_TRUE(Editor().MapCreateReversed().empty());
}

// Every attribute change reports the three map sizes and the attribute, in that order, as info.
TEST_F(MarkerEditorTest, AnAttributeChangeReportsTheMapSizes)
{
    OpenMarkerEditor();
    Run(Step::Add);
    Run(Step::Delete);
    const std::string origin = "[MarkerEditor.OnReceiveUpdateMarkerDataAttributeCommand] ";
    // The lines expected from the delete: the new hotspot has left MapCreate, it was never saved
    // and so is not in MapDelete, and a delete has no attribute text to report.
    const std::vector<std::string> expected = {origin + "Create count = 0", origin + "Update count = 0",
                                               origin + "Delete count = 0", origin + "Update attribute = "};
    std::vector<std::string> reported;
    for (const auto& line : Logs().Lines())
    {
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test that skips lines merely containing the text.
        if (line.text.rfind(origin, 0) == 0)
        {
            EXPECT_EQ(line.level, Quorvane::Engine::LogLevel::Information) << line.text;
            reported.push_back(line.text);
        }
    }
    // The add filed the marker (count 1); the delete's four lines come last.
    ASSERT_GE(reported.size(), 8u);
    // Two changes of four lines each make at least 8, so the first line belongs to the add and the
    // last four to the delete.
    EXPECT_EQ(reported[0], origin + "Create count = 1");
    // Compared as a whole list, so a changed order fails as well as a wrong count.
    EXPECT_EQ(std::vector<std::string>(reported.end() - 4, reported.end()), expected);
}
