/*
 * Drives the two marker menus, the tag card and the panorama menu, inside the fixture's real
 * scene. The card tests open the preview first, call Init with a decoded tag record and a mode,
 * then run frames while the photo loads from a file URL. Sprite, frame size, tween factor and
 * measured screen rectangles tell how far the card got, and Release ends a card's use. The
 * panorama test builds its own object tree instead, wiring four buttons and a tween group by hand
 * before turning the menu on and off.
 */
#include "module/standpoint/StandPointUserMenuPano.h"
#include "module/standpoint/StandPointUserMenuTag.h"

#include <gtest/gtest.h>

#include "engine/tween/TweenPlayer.h"
#include "engine/ui/Canvas.h"
#include "module/ui/TweenGroupController.h"
#include "tests/module/standpoint/StandPointSceneFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::MarkerScene;
using namespace Quorvane::Module::StandPoint;

namespace {

class StandPointUserMenuTest : public Quorvane::Testing::StandPointSceneFixture
{
protected:
    StandPointUserMenuTag* TagMenu()
    {
        return GetScene()
            .FindIncludingInactive(MarkerScene::PathTagCard)
            ->GetComponent<StandPointUserMenuTag>();
    }
    // Screen rectangles of the open card and of its photo frame and title.
    struct CardRects
    {
        Rect card;
        Rect frame;
        Rect title;
    };
    CardRects Rects()
    {
        SceneObject* card = GetScene().FindIncludingInactive(MarkerScene::PathTagCard);
        // Full scale makes the measurement independent of the scale the card has at that moment,
        // and the frame is run before the rectangles are read. This changes the live card, so a
        // test calls it only after its checks on the opening.
        card->GetTransform().SetLocalScale(Vector3::One());
        RunFrames(1);
        return {Canvas::GetScreenRect(*card).value_or(Rect()),
                Canvas::GetScreenRect(TagMenu()->mRectTransParent->GetSceneObject()).value_or(Rect()),
                Canvas::GetScreenRect(TagMenu()->Title->GetSceneObject()).value_or(Rect())};
    }
    StandPointData::Ptr Tag(const std::string& photo)
    {
        // An empty name must yield an empty URL; joined to the folder it would name the photos
        // folder itself and start a different case.
        std::string url = photo.empty() ? "" : "file://" + mServer.Path().string() + "/photos/" + photo;
        return StandPointData::Decode(nlohmann::ordered_json{
            {"objectId", "MkT"},
            {"type", "tag"},
            {"name", "Oak table"},
            {"price", "480 EUR"},
            {"description", "Seats six."},
            {"photo", url}}.dump());
    }
};

}  // namespace

TEST_F(StandPointUserMenuTest, ThePhotoFrameTakesThePhotosShapeWithItsLongEdgeAtTheModesUnit)
{
    // The long edge gets the unit, 400 for VRPreview and 300 for InGlass and Edit, and the short
    // edge follows the picture's ratio. So sofa.jpg at 1600 x 1200 gives 400 x (400 * 1200 / 1600)
    // = 400 x 300, and lamp.jpg at 1000 x 2000 gives 200 x 400.
    const struct
    {
        const char* photo;
        StandPointMode mode;
        Vector2 frame;
    } cases[] = {
        {"sofa.jpg", StandPointMode::VRPreview, {400, 300}},
        {"sofa.jpg", StandPointMode::InGlass, {300, 225}},
        {"lamp.jpg", StandPointMode::VRPreview, {200, 400}},
        {"lamp.jpg", StandPointMode::InGlass, {150, 300}},
        {"bench.jpg", StandPointMode::VRPreview, {400, 400}},
        {"bench.jpg", StandPointMode::Edit, {300, 300}},
    };
    // The card does its work while the preview is shown.
    OpenPreview(Request("preview.json"));
    StandPointUserMenuTag* menu = TagMenu();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.photo);
        // A size no case expects, so a frame left over from the case before cannot satisfy the
        // check.
        menu->mRectTransParent->SetSizeDelta({1, 1});
        menu->Init(Tag(c.photo), c.mode);
        ASSERT_TRUE(RunUntil([menu] { return menu->ItemPhoto->GetSprite() != nullptr; }, 60));
        EXPECT_EQ(menu->mRectTransParent->GetSizeDelta(), c.frame);
        EXPECT_TRUE(menu->PhotoTweener->IsForward());
        // The name hangs below the photo, whatever its height, and the card holds both.
        CardRects rects = Rects();
        // Accepts the title on either side of the frame, since it depends on the direction of the
        // y axis which one has the larger values. Touching edges pass, overlapping ones do not.
        EXPECT_TRUE(rects.title.YMax() <= rects.frame.YMin() || rects.frame.YMax() <= rects.title.YMin());
        EXPECT_GT(rects.card.height, rects.frame.height + rects.title.height);
        menu->Release();
        // The old sprite must be gone before the next round, or its wait for a photo would end at
        // once on the previous picture.
        ASSERT_TRUE(RunUntil([menu] { return menu->ItemPhoto->GetSprite() == nullptr; }, 60));
    }
}

TEST_F(StandPointUserMenuTest, WithoutAPhotoOrWhenClosedEarlyOnlyTheTextsShow)
{
    OpenPreview(Request("preview.json"));
    StandPointUserMenuTag* menu = TagMenu();
    menu->Init(Tag(""), StandPointMode::VRPreview);
    RunFrames(10);
    EXPECT_EQ(menu->Title->GetText(), "Oak table");
    EXPECT_EQ(menu->Price->GetText(), "480 EUR");
    EXPECT_EQ(menu->Description->GetText(), "Seats six.");
    EXPECT_EQ(menu->ItemPhoto->GetSprite(), nullptr);
    // No empty photo space: the name sits near the card's top, and the card is the shorter for it.
    CardRects rects = Rects();
    // Compares both pairs of edges and takes the nearer, so the check holds whichever way y grows.
    const float fromTop = std::min(std::abs(rects.card.YMax() - rects.title.YMax()),
                                   std::abs(rects.card.YMin() - rects.title.YMin()));
    EXPECT_LT(fromTop, 100.0f);
    EXPECT_LT(rects.card.height, 450.0f);
    EXPECT_FLOAT_EQ(menu->PhotoTweener->GetFactor(), 0.0f);

    // A missing picture: no reveal either.
    menu->Init(Tag("no-such.jpg"), StandPointMode::VRPreview);
    RunFrames(10);
    EXPECT_EQ(menu->ItemPhoto->GetSprite(), nullptr);
    EXPECT_FLOAT_EQ(menu->PhotoTweener->GetFactor(), 0.0f);

    // Closing in the same frame as opening stops the download: the photo never shows.
    menu->Init(Tag("sofa.jpg"), StandPointMode::VRPreview);
    // No frame runs between Init and Release, so the close comes before the load has had a frame
    // to finish.
    menu->Release();
    RunFrames(30);
    EXPECT_EQ(menu->ItemPhoto->GetSprite(), nullptr);
    EXPECT_FLOAT_EQ(menu->PhotoTweener->GetFactor(), 0.0f);
}

TEST_F(StandPointUserMenuTest, ThePanoramaMenuGivesEachButtonOnlyItsLatestActionAndShowsAndHides)
{
    SceneObject* root = GetScene().CreateObject("PanoMenu");
    auto* tween = root->AddComponent<TweenPlayer>();
    // The setter does nothing because only the tween's factor is read. The track lasts 0.2
    // seconds, so the 0.3 second runs below outlast it.
    tween->AddTrack(TweenTrack::Value(0.0f, 1.0f, 0.2f, [](float) {}));
    auto* group = root->AddComponent<TweenGroupController>();
    group->AllPlayTweens.push_back(tween);
    auto* menu = root->AddComponent<StandPointUserMenuPano>();
    menu->TweenerPano = group;
    Button* buttons[4];
    for (int i = 0; i < 4; ++i)
    {
        buttons[i] = GetScene()
                         .CreateObject("Button" + std::to_string(i), &root->GetTransform())
                         ->AddComponent<Button>();
    }
    menu->BtnEditViewAngle = buttons[0];
    menu->BtnEditPanorama = buttons[1];
    menu->BtnReturn = buttons[2];
    menu->BtnCancel = buttons[3];

    std::vector<std::string> heard;
    auto say = [&heard](std::string what) { return [&heard, what] { heard.push_back(what); }; };
    // There is no TurnOff between the two calls. If the second added its actions to the first, the
    // four clicks would leave eight entries in the list instead of four.
    menu->TurnOn(say("old angle"), say("old pano"), say("old return"), say("old cancel"));
    menu->TurnOn(say("angle"), say("pano"), say("return"), say("cancel"));
    for (Button* button : buttons)
    {
        button->Click();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"angle", "pano", "return", "cancel"}));
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(tween->GetFactor(), 1.0f);
    menu->TurnOff();
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(tween->GetFactor(), 0.0f);
}
