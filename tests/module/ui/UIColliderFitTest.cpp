#include "module/ui/UIColliderFit.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::UI::UIColliderFit;

namespace {

class UIColliderFitTest : public Quorvane::Testing::PlayerFixture
{
protected:
    // A world-space canvas 10 units ahead at half a unit per layout unit, with an element at
    // `position` (layout units) of 40 x 20.
    SceneObject* Element(Vector2 position, float scale)
    {
        SceneObject* root = GetScene().CreateObject("Canvas");
        root->AddComponent<Canvas>()->SetMode(CanvasMode::WorldSpace);
        root->AddComponent<RectLayout>()->SetSizeDelta({0, 0});
        root->GetTransform().SetLocalPosition({0, 0, 10});
        root->GetTransform().SetLocalScale(Vector3::One() * 0.5f);
        SceneObject* element = GetScene().CreateObject("Element", root);
        auto* rect = element->AddComponent<RectLayout>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta({40, 20});
        element->GetTransform().SetLocalScale(Vector3::One() * scale);
        element->AddComponent<BoxCollider>()->SetSize({40, 20, 1});
        return element;
    }
    // What a ray straight ahead through (x, y) of the canvas plane hits.
    SceneObject* Hit(float x, float y)
    {
        RaycastHit hit;
        return Physics::Raycast(GetScene(), Ray({x, y, 0}, Vector3::Forward()), hit) ? hit.object : nullptr;
    }
};

}  // namespace

TEST_F(UIColliderFitTest, TheColliderMovesOntoTheDrawnQuad)
{
    SceneObject* element = Element({100, 50}, 1.0f);
    // Laid out, the element is drawn 50 units right and 25 up; its collider still sits at the centre.
    EXPECT_EQ(Hit(50, 25), nullptr);
    EXPECT_EQ(Hit(0, 0), element);
    auto* fit = element->AddComponent<UIColliderFit>();
    ASSERT_TRUE(fit->Fit());
    EXPECT_EQ(Hit(50, 25), element);
    EXPECT_EQ(Hit(0, 0), nullptr);
    // The quad spans 20 x 10 units about its centre: just inside and just outside its edge.
    EXPECT_EQ(Hit(59.5f, 29.5f), element);
    EXPECT_EQ(Hit(60.5f, 25), nullptr);
    // A scaled element is drawn scaled about its pivot; the fit follows each late update.
    element->GetTransform().SetLocalScale(Vector3::One() * 2.0f);
    RunFrames(1);
    EXPECT_EQ(Hit(69.5f, 25), element);
}

TEST_F(UIColliderFitTest, WithoutColliderOrWorldCanvasNothingIsFitted)
{
    SceneObject* loose = GetScene().CreateObject("Loose");
    loose->AddComponent<BoxCollider>();
    EXPECT_FALSE(loose->AddComponent<UIColliderFit>()->Fit());
    SceneObject* element = Element({0, 0}, 1.0f);
    GetScene().DestroyImmediate(element->GetComponent<BoxCollider>());
    EXPECT_FALSE(element->AddComponent<UIColliderFit>()->Fit());
}
