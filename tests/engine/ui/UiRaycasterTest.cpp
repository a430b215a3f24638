/*
 * Checks which elements lie under a screen point and in which order they are hit, from the front
 * to the back. The tests build small hierarchies and vary one influence at a time: sibling and
 * canvas order, switched-off parts, groups, masks and canvases placed in the world. CastAll gives
 * the whole list, which is compared by name, and CastTop only its first entry or null when nothing
 * is there.
 */
#include "engine/ui/UiRaycaster.h"

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace Quorvane::Engine;

namespace {

class UiRaycasterTest : public Quorvane::Testing::UiSceneFixture
{
};

// Keeps the order of the hits, since the order is half of what is tested, and makes a failed
// comparison readable.
std::vector<std::string> Names(const std::vector<SceneObject*>& hits)
{
    std::vector<std::string> names;
    names.reserve(hits.size());
    for (SceneObject* hit : hits)
    {
        names.push_back(hit->GetName());
    }
    return names;
}

}  // namespace

TEST_F(UiRaycasterTest, HitsComeTopFirstAndSkipWhatCannotBeHit)
{
    SceneObject* back = Element("Back", nullptr, 0, 0, 500, 500);
    Element("Front", nullptr, 100, 100, 100, 100);
    // The child covers 120..140. Front comes after Back in the hierarchy, so it lies over Back and
    // over Back's child as well.
    SceneObject* child = Element("Child", back, 120, 120, 20, 20);
    // This element and the next two share Front's rectangle, so each would show up at (130, 130)
    // if its own way of being left out failed: inactive, not a pointer target, or in a group that
    // lets the pointer through.
    SceneObject* hidden = Element("Hidden", nullptr, 100, 100, 100, 100);
    hidden->SetActive(false);
    Element("NoTarget", nullptr, 100, 100, 100, 100)->GetComponent<Image>()->SetPointerTarget(false);
    SceneObject* faded = Element("InOpenGroup", nullptr, 100, 100, 100, 100);
    faded->AddComponent<UiGroup>()->SetBlockingPointer(false);
    SceneObject* label = GetScene().CreateObject("Label", back);
    label->AddComponent<RectLayout>()->SetSizeDelta({10, 10});
    label->AddComponent<TextLabel>();

    SceneObject* overlay = GetScene().CreateObject("Overlay");
    // A higher sort order puts this canvas over the fixture's. Its popup ends at 110, so it is hit
    // at (105, 105) but not at (130, 130).
    overlay->AddComponent<Canvas>()->SetSortOrder(5);
    Element("Popup", overlay, 0, 0, 110, 110);
    SceneObject* disabled = GetScene().CreateObject("Disabled");
    // The highest order and a rectangle over the whole screen would put this element first at
    // every point if its canvas were not disabled.
    disabled->AddComponent<Canvas>()->SetSortOrder(9);
    disabled->GetComponent<Canvas>()->SetEnabled(false);
    Element("Unseen", disabled, 0, 0, 1000, 1000);

    struct Case
    {
        Vector2 point;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{130, 130}, {"Front", "Child", "Back"}},
        {{105, 105}, {"Popup", "Front", "Back"}},
        {{300, 300}, {"Back"}},
        // The label's default rectangle is centred in its parent (245..255).
        {{250, 250}, {"Label", "Back"}},
        {{700, 700}, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Names(UiRaycaster::CastAll(GetScene(), c.point)), c.expected)
            << c.point.x << "," << c.point.y;
    }
    // Disabling the image alone is enough to take an element out of the hits; its object stays
    // active.
    child->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(Names(UiRaycaster::CastAll(GetScene(), {130, 130})),
              (std::vector<std::string>{"Front", "Back"}));
    EXPECT_EQ(UiRaycaster::CastTop(GetScene(), {700, 700}), nullptr);
}

TEST_F(UiRaycasterTest, GroupsMultiplyTheirOpacityAndABlockingGroupCoversItsSubtree)
{
    SceneObject* outer = Element("Outer", nullptr, 0, 0, 100, 100);
    auto* outerGroup = outer->AddComponent<UiGroup>();
    outerGroup->SetAlpha(0.5f);
    SceneObject* inner = Element("Inner", outer, 0, 0, 50, 50);
    inner->AddComponent<UiGroup>()->SetAlpha(0.5f);
    // The alphas multiply up the hierarchy, 0.5 * 0.5. Once the inner group ignores its parents
    // only its own 0.5 is left.
    EXPECT_FLOAT_EQ(UiGroup::GetEffectiveAlpha(*inner), 0.25f);
    inner->GetComponent<UiGroup>()->SetIgnoringParentGroups(true);
    EXPECT_FLOAT_EQ(UiGroup::GetEffectiveAlpha(*inner), 0.5f);

    // The outer group now lets the pointer through for its whole subtree, except for the inner
    // group while that one ignores its parents. When it stops doing so, nothing is left to hit.
    outerGroup->SetBlockingPointer(false);
    EXPECT_EQ(Names(UiRaycaster::CastAll(GetScene(), {10, 10})), (std::vector<std::string>{"Inner"}));
    inner->GetComponent<UiGroup>()->SetIgnoringParentGroups(false);
    EXPECT_TRUE(UiRaycaster::CastAll(GetScene(), {10, 10}).empty());
}

TEST_F(UiRaycasterTest, MasksHideTheHitsOfWhatLiesOutsideThemNestedOnesTheirCommonPart)
{
    // A list 100 x 100 at (100, 100) whose rows run past its bottom and right edges.
    SceneObject* list = Element("List", nullptr, 100, 100, 100, 100);
    auto* mask = list->AddComponent<RectMask>();
    Element("Row", list, 0, -60, 150, 80);                        // 100..250 x 40..120
    SceneObject* card = Element("Card", list, 50, 50, 100, 100);  // 150..250 x 150..250
    card->AddComponent<RectMask>();
    Element("Photo", card, -40, -40, 200, 200);  // 110..310 x 110..310, seen only in 150..200

    struct Case
    {
        Vector2 point;
        std::vector<std::string> expected;
    };
    // A point must lie inside every mask above an element. For the photo that is the list's
    // 100..200 cut with the card's 150..250, so (170, 170) hits it and (230, 170) does not.
    const Case cases[] = {
        {{150, 110}, {"Row", "List"}},
        {{150, 60}, {}},                // the row below the list
        {{220, 110}, {}},               // the row right of the list
        {{120, 115}, {"Row", "List"}},  // the photo is outside the card here
        {{170, 170}, {"Photo", "Card", "List"}},
        {{230, 170}, {}},  // inside the card, outside the list
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Names(UiRaycaster::CastAll(GetScene(), c.point)), c.expected)
            << c.point.x << "," << c.point.y;
    }
    // Without the list's mask the row is hit below the list, and the card's own mask alone limits
    // the photo. The list itself is missing from both results because the points lie outside its
    // rectangle.
    mask->SetEnabled(false);
    EXPECT_EQ(Names(UiRaycaster::CastAll(GetScene(), {150, 60})), (std::vector<std::string>{"Row"}));
    EXPECT_EQ(Names(UiRaycaster::CastAll(GetScene(), {230, 170})),
              (std::vector<std::string>{"Photo", "Card"}));
}

TEST_F(UiRaycasterTest, WorldBadgesAreHitNearestFirstAndUnderTheScreenInterface)
{
    GetScene().CreateObject("Camera")->AddComponent<Camera>();
    SceneObject* badges = GetScene().CreateObject("Badges");
    auto* canvas = badges->AddComponent<Canvas>();
    canvas->SetMode(CanvasMode::WorldSpace);
    canvas->SetFacingCamera(true);
    // The near badge comes first in the hierarchy, yet it is drawn over the far one.
    const struct
    {
        const char* name;
        Vector3 position;
        float scale;
    } placed[] = {{"Near", {0.0f, 0.0f, 1.0f}, 0.002f}, {"Far", {0.05f, 0.0f, 2.0f}, 0.008f}};
    // The near badge is 100 * 0.002 = 0.2 units wide at depth 1. The far one is 0.8 wide at depth
    // 2, which looks like 0.4 at depth 1, so both cover the middle of the screen and the far one
    // sticks out around the near one.
    for (const auto& p : placed)
    {
        SceneObject* badge = GetScene().CreateObject(p.name, badges);
        badge->AddComponent<RectLayout>()->SetSizeDelta({100, 100});
        badge->GetTransform().SetLocalPosition(p.position);
        badge->GetTransform().SetLocalScale(Vector3::One() * p.scale);
        badge->AddComponent<Image>();
        SceneObject* label = GetScene().CreateObject("Label", badge);
        label->AddComponent<RectLayout>()->SetSizeDelta({20, 20});
        label->AddComponent<TextLabel>();
    }
    // Each badge stays together with its label on top; the two labels are not sorted ahead of both
    // images.
    EXPECT_EQ(Names(UiRaycaster::CastAll(GetScene(), {500, 500})),
              (std::vector<std::string>{"Label", "Near", "Label", "Far"}));

    // A screen-space button over them is hit first although its canvas comes first in the scene.
    Element("Button", nullptr, 450, 450, 100, 100);
    EXPECT_EQ(UiRaycaster::CastTop(GetScene(), {500, 500})->GetName(), "Button");
    // The button ends at 550, so just right of it the near badge shows again, beyond its small
    // label.
    EXPECT_EQ(UiRaycaster::CastTop(GetScene(), {560, 500})->GetName(), "Near");
}
