/*
 * Checks how declared widget fields are filled from the object tree below a component. A panel
 * registers five references by name in its constructor, the test builds a small tree around it,
 * and one explicit populate call then resolves the names. The expectations separate three results:
 * a match is assigned, an absent name leaves the field as it was, and a name whose object lacks
 * the wanted component clears it.
 */
#include "module/ui/AutoBind.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/PlayerFixture.h"

namespace {

using namespace Quorvane::Engine;

class Panel : public AutoBind
{
public:
    Panel()
    {
        // The string is the object name to look for. The field's type decides what is taken from
        // that object: a component or, for mBody, the object itself.
        DeclareWidget("mTitle", mTitle);
        DeclareWidget("mIcon", mIcon);
        DeclareWidget("mBody", mBody);
        DeclareWidget("mMissing", mMissing);
        DeclareWidget("mWrongKind", mWrongKind);
    }

    Ref<TextLabel> mTitle;
    Ref<Image> mIcon;
    Ref<SceneObject> mBody;
    Ref<Image> mMissing;
    Ref<Image> mWrongKind;
};

TEST(AutoBindStaticTest, GetChildRecursiveReturnsNullForNoTransform)
{
    EXPECT_EQ(AutoBind::GetChildRecursive(nullptr, "x"), nullptr);
}

class AutoBindTest : public Quorvane::Testing::PlayerFixture
{
};

TEST_F(AutoBindTest, FieldsAreFilledFromTheFirstSameNamedObjectBelow)
{
    SceneObject* root = GetScene().CreateObject("Panel");
    SceneObject* header = GetScene().CreateObject("Header", root);
    TextLabel* title = GetScene().CreateObject("mTitle", header)->AddComponent<TextLabel>();
    GetScene().CreateObject("mTitle", root)->AddComponent<TextLabel>();  // later in depth-first order
    SceneObject* hidden = GetScene().CreateObject("Hidden", root);
    hidden->SetActive(false);
    Image* icon = GetScene().CreateObject("mIcon", hidden)->AddComponent<Image>();
    SceneObject* body = GetScene().CreateObject("mBody", root);
    GetScene().CreateObject("mWrongKind", root)->AddComponent<TextLabel>();

    auto* panel = root->AddComponent<Panel>();
    Image* kept = GetScene().CreateObject("Elsewhere")->AddComponent<Image>();
    // Both fields start out non-null, because with null fields keeping the value and clearing it
    // would look the same.
    panel->mMissing = kept;
    panel->mWrongKind = kept;
    panel->AutoPopulateDeclaredWidgetsContextMenu();

    EXPECT_EQ(panel->mTitle.Get(), title);
    EXPECT_EQ(panel->mIcon.Get(), icon);  // inactive objects count
    EXPECT_EQ(panel->mBody.Get(), body);
    EXPECT_EQ(panel->mMissing.Get(), kept);       // no such object: keeps its value
    EXPECT_EQ(panel->mWrongKind.Get(), nullptr);  // object without that component: none
    EXPECT_EQ(panel->GetDeclaredUIWidgets().size(), 5u);
    // The search includes its starting transform, so a name can also match the root itself.
    EXPECT_EQ(AutoBind::GetChildRecursive(&root->GetTransform(), "Panel"), &root->GetTransform());
}

}  // namespace
