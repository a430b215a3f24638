/*
 * Sends clicks on marker badges through a running preview scene and checks what they cause: a
 * hotspot leads to the next panorama, tags and memos open cards, and a click in the editor only
 * raises an event. The tap tests open the preview, turn to a badge with LookAt, tap it and then
 * run frames until tweens and photo loading are done. StandPointEventController holds the current
 * receiver, which a turn of the rig drops together with its open card. The headset test raises the
 * click event itself, and the last test drives receivers directly to reach each error line.
 */
#include "module/standpoint/StandPointEventController.h"

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TextLabel.h"
#include "module/core/EventManager.h"
#include "module/core/MainController.h"
#include "module/core/MainModel.h"
#include "module/core/commands/NotifyEditorClickMarkerCommand.h"
#include "module/standpoint/StandPointEventMediator.h"
#include "module/standpoint/StandPointEventReceiverFactory.h"
#include "module/standpoint/StandPointEventReceiverMemo.h"
#include "module/standpoint/StandPointEventReceiverNull.h"
#include "module/standpoint/StandPointEventReceiverPoint.h"
#include "module/standpoint/StandPointEventReceiverTag.h"
#include "module/vr/VRGazeLeaveDetecter.h"
#include "tests/module/standpoint/StandPointSceneFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::MarkerScene;
using Quorvane::Module::ModuleScene;
using namespace Quorvane::Module::StandPoint;

namespace {

// The helpers look their objects up anew on each call, so they stay right after a change of
// panorama. They use the result of Find without a null check, so a path given to them must name an
// object that Find returns.
class StandPointEventControllerTest : public Quorvane::Testing::StandPointSceneFixture
{
protected:
    float RigYaw()
    {
        return GetScene().Find(ModuleScene::PathCameraRigPreview)->GetTransform().GetLocalEulerAngles().y;
    }
    SceneObject* Card(const char* path) { return GetScene().Find(path); }
    // The collider a headset card takes the gaze with.
    static BoxCollider* GazeTarget(Transform& card)
    {
        return card.GetSceneObject().GetComponentInChildren<BoxCollider>(true);
    }
    // A card is open when grown to full size.
    bool IsOpen(const char* path) { return Card(path)->GetTransform().GetLocalScale().x > 0.99f; }
    // Between 0.01 and 0.99 a card counts as neither open nor closed. A test must therefore wait
    // for the state it wants and can't take the opposite of the other one.
    bool IsClosed(const char* path) { return Card(path)->GetTransform().GetLocalScale().x < 0.01f; }
    StandPointUserMenuTag* TagMenu()
    {
        return Card(MarkerScene::PathTagCard)->GetComponent<StandPointUserMenuTag>();
    }
    // The ids come in the order in which the viewer's marker map is walked, and the tests compare
    // that order too. A viewer that has no markers set gives an empty list, the same as one with
    // an empty map.
    std::vector<std::string> ShownIds()
    {
        std::vector<std::string> ids;
        if (PreviewViewer()->Markers())
        {
            for (const auto& [id, badge] : *PreviewViewer()->Markers())
            {
                ids.push_back(id);
            }
        }
        return ids;
    }
};

}  // namespace

TEST(StandPointEventReceiverFactoryTest, EachKindGetsItsOwnReceiverAndTheRestTheNullOne)
{
    using Kind = StandPointBehaviour::BehaviourType;
    auto point = StandPointEventReceiverFactory::GetReceiver(Kind::Point);
    auto memo = StandPointEventReceiverFactory::GetReceiver(Kind::Memo);
    auto tag = StandPointEventReceiverFactory::GetReceiver(Kind::Tag);
    auto invalid = StandPointEventReceiverFactory::GetReceiver(Kind::Invalid);
    EXPECT_NE(dynamic_cast<StandPointEventReceiverPoint*>(point.get()), nullptr);
    EXPECT_NE(dynamic_cast<StandPointEventReceiverMemo*>(memo.get()), nullptr);
    EXPECT_NE(dynamic_cast<StandPointEventReceiverTag*>(tag.get()), nullptr);
    EXPECT_NE(dynamic_cast<StandPointEventReceiverNull*>(invalid.get()), nullptr);
    // A second request gives another object, so receivers of the same kind share no state between
    // clicks. The first one is still held by point, so the addresses can't be equal by chance.
    EXPECT_NE(StandPointEventReceiverFactory::GetReceiver(Kind::Point), point);
}

TEST_F(StandPointEventControllerTest, TappingAHotspotReleasesTheBadgesTurnsTheRigAndShowsTheNextPanorama)
{
    OpenPreview(Request("preview.json"));
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"MkA1", "MkA2", "MkA3"}));
    LookAt("MkA1");
    // Emptied after the turn towards the badge, so the lines checked below can only stem from the
    // tap or what follows it.
    Logs().Clear();
    TapBadge("MkA1");
    RunFrames(3);
    // The three released badges are those of the list checked before the tap.
    EXPECT_TRUE(Logs().Has("[StandPointViewer.Release] Release count = 3"));
    // The stored arrival rotation has y = 10: the rig turns to 90 - 10, the camera looks straight.
    EXPECT_NEAR(RigYaw(), 80.0f, 1e-3f);
    Camera* camera = GetScene().Find(ModuleScene::PathCameraPreview)->GetComponent<Camera>();
    EXPECT_NEAR(Quaternion::Angle(camera->GetTransform().GetLocalRotation(), Quaternion::Identity()), 0.0f,
                1e-3f);
    EXPECT_EQ(MainController::Instance()->CurrentPanoramaUID(), "PnCourt02");
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"MkB1", "MkB2"}));
    EXPECT_TRUE(Logs().Has("[StickerController.Initialize] Sticker pano UID = PnCourt02"));
    EXPECT_TRUE(
        Logs().Has("[PanoramaSephere.PreprocessPanoramaData] current path = " + mDevice.Path().string() +
                   "/Quorvane/.FolderList/Bq7LmK2xPa/HighQuality/PnCourt02.jpg"));
    // The old badges are gone at the end of their frame.
    EXPECT_EQ(GetScene().FindComponents<StandPointBehaviour>().size(), 2u);
}

TEST_F(StandPointEventControllerTest, ATagOpensItsCardWithThePhotoFrameSizedToThePhotoAndClosesWithItsButton)
{
    OpenPreview(Request("preview.json"));
    const struct
    {
        const char* id;
        const char* title;
        const char* price;
        // The size expected of the frame around the photo. One entry is wider than tall and the
        // other taller than wide, so a frame of fixed shape would fail.
        Vector2 frame;
    } tags[] = {{"MkA2", "Corner sofa", "1,290 EUR", {400, 300}},
                {"MkA3", "Floor lamp", "240 EUR", {200, 400}}};
    for (const auto& tag : tags)
    {
        LookAt(tag.id);
        TapBadge(tag.id);
        ASSERT_TRUE(RunUntil([this] { return IsOpen(MarkerScene::PathTagCard); }, 60)) << tag.id;
        // The photo appears independently of the card's growth, so it needs a wait of its own
        // before the frame size below can be read.
        ASSERT_TRUE(RunUntil([this] { return TagMenu()->ItemPhoto->GetSprite() != nullptr; }, 60)) << tag.id;
        EXPECT_EQ(TagMenu()->Title->GetText(), tag.title);
        EXPECT_EQ(TagMenu()->Price->GetText(), tag.price);
        EXPECT_EQ(TagMenu()->mRectTransParent->GetSizeDelta(), tag.frame) << tag.id;
        // Gives the reveal of the photo time to run to its end, where the factor is 1.
        RunSeconds(0.5);
        EXPECT_FLOAT_EQ(TagMenu()->PhotoTweener->GetFactor(), 1.0f);

        TapPath(MarkerScene::PathTagCardClose);
        ASSERT_TRUE(RunUntil([this] { return IsClosed(MarkerScene::PathTagCard); }, 60)) << tag.id;
        // The photo's sprite goes once its reveal has played back.
        ASSERT_TRUE(RunUntil([this] { return TagMenu()->ItemPhoto->GetSprite() == nullptr; }, 60)) << tag.id;
    }
    // The card's texts were those of the last tag; a tag without a photo shows its texts only.
    EXPECT_EQ(TagMenu()->Description->GetText(), "Brass floor lamp.");
}

TEST_F(StandPointEventControllerTest, LongCardTextsShrinkToFitAndAreCutAtAFrameInsideTheirCard)
{
    OpenPreview(Request("preview.json"));
    const struct
    {
        const char* card;
        const char* text;
    } texts[] = {{MarkerScene::PathMemoCard, "Text"}, {MarkerScene::PathTagCard, "Description"}};
    for (const auto& entry : texts)
    {
        // The card has not been opened here, so the lookup must also find it while it is inactive.
        SceneObject* card = GetScene().FindIncludingInactive(entry.card);
        ASSERT_NE(card, nullptr) << entry.card;
        // A closed card has a scale near zero, which would shrink all rectangles to almost a point
        // and make the comparisons below worthless. Full size is set by hand, without a tap or a
        // tween.
        card->GetTransform().SetLocalScale(Vector3::One());
        TextLabel* label = nullptr;
        for (TextLabel* candidate : card->GetComponentsInChildren<TextLabel>(true))
        {
            // Keeps the current label unless the candidate's name matches; with several matches
            // the last one wins.
            label = candidate->GetSceneObject().GetName() == entry.text ? candidate : label;
        }
        ASSERT_NE(label, nullptr) << entry.card;
        EXPECT_TRUE(label->IsWrapping() && label->IsBestFit()) << entry.card;
        // Searched upwards from the label, so this is a mask that really cuts this text. If its
        // rectangle lies within the card on all four sides, a text too long even at the smallest
        // size can't spill over the card's edge.
        RectMask* mask = label->GetComponentInParent<RectMask>();
        ASSERT_NE(mask, nullptr) << entry.card;
        auto frame = Canvas::GetScreenRect(mask->GetSceneObject());
        auto outline = Canvas::GetScreenRect(*card);
        ASSERT_TRUE(frame.has_value() && outline.has_value()) << entry.card;
        EXPECT_GE(frame->XMin(), outline->XMin()) << entry.card;
        EXPECT_LE(frame->XMax(), outline->XMax()) << entry.card;
        EXPECT_GE(frame->YMin(), outline->YMin()) << entry.card;
        EXPECT_LE(frame->YMax(), outline->YMax()) << entry.card;
    }
}

TEST_F(StandPointEventControllerTest, AMemoShowsItsNoteAndARigTurnClosesAnOpenCard)
{
    // The request is changed before it is sent, so the preview starts in the panorama that has
    // both a memo, MkC1, and a tag, MkC2.
    OpenPreview(
        Request("preview.json", [](nlohmann::ordered_json& json) { json["currentPanoId"] = "PnStreet03"; }));
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"MkC1", "MkC2", "MkC3"}));
    LookAt("MkC1");
    TapBadge("MkC1");
    ASSERT_TRUE(RunUntil([this] { return IsOpen(MarkerScene::PathMemoCard); }, 60));
    EXPECT_EQ(Card(MarkerScene::PathMemoCard)->GetComponentInChildren<TextLabel>()->GetText(),
              "Two spaces in the garage under the building.");

    StandPointEventController* events = StandPointEventController::Instance();
    // The receiver stays in place as long as its card is open; it is what the turn below has to
    // release.
    ASSERT_NE(events->GetReceiver(), nullptr);
    events->UpdateCameraRotation(StandPointMode::VRPreview, {0, 30, 0}, false);
    // The receiver is gone as soon as the call returns, while the card takes some frames to
    // shrink. That is why the card is waited for and the receiver is not.
    EXPECT_EQ(events->GetReceiver(), nullptr);
    // The heading is 90 minus the given y, here 90 - 30 = 60.
    EXPECT_NEAR(RigYaw(), 60.0f, 1e-3f);
    EXPECT_TRUE(RunUntil([this] { return IsClosed(MarkerScene::PathMemoCard); }, 60));

    // The same for a tag card: the turn also releases the card's photo.
    LookAt("MkC2");
    TapBadge("MkC2");
    ASSERT_TRUE(RunUntil([this] { return IsOpen(MarkerScene::PathTagCard); }, 60));
    // Without a photo on the card first, the check at the end for its removal would prove nothing.
    ASSERT_TRUE(RunUntil([this] { return TagMenu()->ItemPhoto->GetSprite() != nullptr; }, 60));
    events->UpdateCameraRotation(StandPointMode::VRPreview, {0, 0, 0}, false);
    EXPECT_TRUE(RunUntil([this] { return IsClosed(MarkerScene::PathTagCard); }, 60));
    EXPECT_TRUE(RunUntil([this] { return TagMenu()->ItemPhoto->GetSprite() == nullptr; }, 60));
}

TEST_F(StandPointEventControllerTest, TheHeadsetCardsAreMadeOnceOnTheFirstClick)
{
    OpenPreview(Request("preview.json"));
    // Opening the preview alone must not create the headset cards; each of them brings one gaze
    // detector, which makes them easy to count.
    EXPECT_EQ(GetScene().FindComponents<Quorvane::Module::VR::VRGazeLeaveDetecter>(true).size(), 0u);
    // Two clicks, each followed by closing the card, so a second creation would have its chance to
    // happen.
    for (const char* id : {"MkA2", "MkA3"})
    {
        LookAt(id);
        TapBadge(id);
        RunSeconds(0.5);
        TapPath(MarkerScene::PathTagCardClose);
        RunSeconds(0.5);
    }
    StandPointEventController* events = StandPointEventController::Instance();
    ASSERT_NE(events->GetResources(), nullptr);
    EXPECT_NE(events->GetResources()->VRModeUINote(), nullptr);
    EXPECT_NE(events->GetResources()->VRModeUITag(), nullptr);
    // One detector for the note card and one for the tag card. Cards made anew on each click would
    // give 4.
    EXPECT_EQ(GetScene().FindComponents<Quorvane::Module::VR::VRGazeLeaveDetecter>(true).size(), 2u);
    EXPECT_EQ(Logs().CountPrefix("[StandPointEventResourcesWrapper.DownloadVRModeResources]"), 0);
}

TEST_F(StandPointEventControllerTest, AClickInTheEditorOnlyTellsTheEditor)
{
    OpenPreview(Request("preview.json"));
    std::vector<std::string> clicked;
    // The listener appends each id to clicked, so a click reported twice would show as a second
    // entry. An absent id would be recorded as an empty text.
    Quorvane::Module::EventRelative::EventManager::Instance()->AddListener(
        Quorvane::Module::EventRelative::EventDelegate<NotifyEditorClickMarkerCommand>(
            this, "clicks", [&clicked](const NotifyEditorClickMarkerCommand& command) {
                clicked.push_back(command.MarkerData()->ObjectID().value_or(""));
            }));
    // The switch to the editor fills its viewer; before that the marker lookup below has nothing
    // to search.
    TapPath(ModuleScene::PathButtonEditMarker);
    auto* editor = GetScene().Find(MarkerScene::PathViewerEditor)->GetComponent<StandPointViewer>();
    ASSERT_TRUE(editor->Markers().has_value());
    StandPointBehaviour* badge = editor->GetExistantMarker("MkA1");
    ASSERT_NE(badge, nullptr);
    // Taken just before the click, so the check below measures only what the click does to the
    // rig.
    float yaw = RigYaw();
    // Clicked on the component itself, so neither the view direction nor the place of the badge on
    // the screen matters.
    badge->GetSceneObject().GetComponent<Button>()->Click();
    RunFrames(3);
    EXPECT_EQ(clicked, (std::vector<std::string>{"MkA1"}));
    EXPECT_NEAR(RigYaw(), yaw, 1e-4f);
    EXPECT_TRUE(IsClosed(MarkerScene::PathTagCard));
    EXPECT_TRUE(IsClosed(MarkerScene::PathMemoCard));
}

TEST_F(StandPointEventControllerTest, AHeadsetMemoCardOpensAtItsBadgeClosesOnGazeLeaveOrRigTurnAndOpensAgain)
{
    OpenPreview(
        Request("preview.json", [](nlohmann::ordered_json& json) { json["currentPanoId"] = "PnStreet03"; }));
    // The headset view as the VR switch leaves it: its rig active and its container filled.
    GetScene().FindIncludingInactive(ModuleScene::PathCardboardRoot)->SetActive(true);
    // Fills the headset container by hand with the markers the model holds for this panorama. The
    // result of GetMarkers is dereferenced unchecked, so the preview must have been opened first.
    MarkerController::Instance()->Create(StandPointMode::InGlass,
                                         *MainModel::Instance()->GetMarkers("PnStreet03"));
    auto* headset =
        GetScene().FindIncludingInactive(MarkerScene::PathViewerVR)->GetComponent<StandPointViewer>();
    StandPointBehaviour* memo = headset->GetExistantMarker("MkC1");
    ASSERT_NE(memo, nullptr);
    // The curved canvas under the headset rig, which is the card's parent while it is open.
    Transform* curved =
        &GetScene().FindIncludingInactive("CardboardRoot/CameraRigCurved/CurvedUI")->GetTransform();
    StandPointEventController* events = StandPointEventController::Instance();
    // Raises the click event that a gaze would lead to and then waits half a second, so the card
    // has finished opening when the checks start.
    auto gazeOn = [&] {
        StandPointEventMediator::Instance()->OnBtnClicked.Invoke(StandPointMode::InGlass, memo,
                                                                 memo->CurrentData());
        RunSeconds(0.5);
    };

    // The first round closes the card by the gaze leaving it, the second by a turn of the rig. The
    // second round also shows that a card closed once opens again complete.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        gazeOn();
        Transform* card = events->GetResources()->VRModeUINote();
        ASSERT_NE(card, nullptr);
        // The path is built from the card in each round, because the card changes its parent on
        // opening and closing and its path changes with it.
        SceneObject* content =
            GetScene().FindIncludingInactive(card->GetSceneObject().GetPath() + "/Content");
        ASSERT_NE(content, nullptr) << "the card lost its content";
        EXPECT_EQ(card->GetParent(), curved);
        // Full size is 0.001 for the content of a headset card, not 1 as for the preview cards, so
        // IsOpen would never hold for it.
        EXPECT_NEAR(content->GetTransform().GetLocalScale().x, 0.001f, 1e-6f);
        EXPECT_EQ(content->GetComponentInChildren<TextLabel>()->GetText(),
                  "Two spaces in the garage under the building.");
        // The badge hides while its card is open; the card takes the gaze.
        EXPECT_FALSE(memo->GetSceneObject().IsActiveInHierarchy());
        auto* detector =
            card->GetSceneObject().GetComponentInChildren<Quorvane::Module::VR::VRGazeLeaveDetecter>(true);
        ASSERT_NE(detector, nullptr);
        // The detector must be armed by the opening, since the first round closes the card through
        // its exit handler.
        EXPECT_TRUE(detector->IsArmed());
        EXPECT_GT(GazeTarget(*card)->GetSize().x, 0.5f);

        if (round == 0)
        {
            detector->OnPointerExit();
        }
        else
        {
            events->UpdateCameraRotation(StandPointMode::InGlass, {0, 0, 0}, true);
        }
        RunSeconds(0.5);
        EXPECT_TRUE(memo->GetSceneObject().IsActiveInHierarchy());
        // The closed card is taken off the curved canvas but not destroyed, so it is there for the
        // next opening.
        EXPECT_EQ(card->GetParent(), nullptr);
        EXPECT_NEAR(content->GetTransform().GetLocalScale().x, 0.0f, 1e-6f);
        // A closed card catches no gaze.
        EXPECT_EQ(GazeTarget(*card)->GetSize() * GazeTarget(*card)->GetTransform().GetLossyScale().x,
                  Vector3::Zero());
    }
}

TEST_F(StandPointEventControllerTest, EveryMissingPieceOfAClickIsReportedByItsOwnErrorLine)
{
    // Cards lacking one piece after another: no button, no tween player, no text.
    auto bare = [this](const char* name, bool button, bool tween) {
        SceneObject* card = GetScene().CreateObject(name);
        if (button)
        {
            GetScene().CreateObject("Close", card)->AddComponent<Button>();
        }
        if (tween)
        {
            card->AddComponent<TweenPlayer>();
        }
        return &card->GetTransform();
    };
    SceneObject* badgeObject = GetScene().CreateObject("Badge");
    // The badge gets neither a button nor a collider; the last row counts on the missing collider.
    auto* badge = badgeObject->AddComponent<StandPointBehaviour>();
    using Kind = StandPointBehaviour::BehaviourType;
    const struct
    {
        Kind kind;
        StandPointMode mode;
        // The card handed over as the note. The rows with nullptr test something else, and the tag
        // card is nullptr in each row.
        Transform* note;
        // True if the expected line is to come from Release and not from the execution before it.
        // The two rows with mode 7 differ in this flag alone; 7 names no mode, so the message
        // shows the number.
        bool release;
        const char* line;
    } cases[] = {
        {Kind::Invalid, StandPointMode::VRPreview, nullptr, false,
         "[StandPointEventReceiverNull.ExecutePreview] Not implement current mode [VRPreview]"},
        {Kind::Invalid, StandPointMode::InGlass, nullptr, false,
         "[StandPointEventReceiverNull.ExecuteInGlass] Not implement current mode [InGlass]"},
        {Kind::Point, static_cast<StandPointMode>(7), nullptr, false,
         "[StandPointEventReceiverBase.InitializeThenExecute] Current mode [7] is invalid"},
        {Kind::Point, static_cast<StandPointMode>(7), nullptr, true,
         "[StandPointEventReceiverBase.Release] Current mode [7] is invalid"},
        {Kind::Tag, StandPointMode::VRPreview, nullptr, true,
         "[StandPointEventReceiverTag.GetManagerInstance] Can't find [StandPointUserMenuTag] manager in "
         "[VRPreview] mode"},
        {Kind::Memo, StandPointMode::VRPreview, bare("NoButton", false, true), false,
         "[StandPointEventReceiverBase.ExecutePreview] Can not find component [Button] on [NoButton]"},
        {Kind::Memo, StandPointMode::VRPreview, bare("NoTween", true, false), false,
         "[StandPointEventReceiverBase.RefreshUIView] Can not find component [TweenPlayer] on [NoTween]"},
        {Kind::Memo, StandPointMode::VRPreview, bare("NoText", true, true), false,
         "[StandPointEventReceiverMemo.RefreshUIView] Can not find component [Text] on [NoText]"},
        // The packaged headset memo card is complete; the badge lacks the collider the gaze hits.
        {Kind::Memo, StandPointMode::InGlass, nullptr, false,
         "[StandPointEventReceiverBase.ExecuteInGlass] Can not find component [BoxCollider] on [Badge]"},
    };
    for (const auto& entry : cases)
    {
        // Emptied for each row, so the error of an earlier row can't count for this one.
        Logs().Clear();
        auto resources = std::make_shared<StandPointEventResourcesWrapper>();
        resources->SetNoteAndTagResources(entry.note, nullptr);
        if (entry.mode == StandPointMode::InGlass)
        {
            // Only the headset rows need the headset cards. The memo row among them must find a
            // complete card, or it would stop at an earlier error than the missing collider.
            resources->DownloadVRModeResources(GetScene());
        }
        std::shared_ptr<StandPointEventReceiverBase> receiver =
            StandPointEventReceiverFactory::GetReceiver(entry.kind);
        receiver->InitializeThenExecute(entry.mode, resources, badge, std::make_shared<StandPointData>());
        // Some frames pass before the release and the check, so errors that are logged later than
        // the call itself are caught as well.
        RunFrames(3);
        if (entry.release)
        {
            receiver->Release();
        }
        // The level is checked along with the text: the same words logged as a plain message would
        // fail.
        EXPECT_TRUE(Logs().Has(LogLevel::Error, entry.line)) << entry.line;
    }
}
