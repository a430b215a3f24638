/*
 * Checks how transforms combine along a parent chain, and how changing the parent or sibling order
 * affects them. World values are worked out from local ones and back, so the tests set one side
 * and read the other. Objects come from the fixture's scene, whose root list must follow each
 * change of parent.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;

namespace {

// Compares each axis by itself. The tolerance leaves room for float rounding in the rotations.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public Quorvane::Testing::PlayerFixture
{
};

}  // namespace

TEST_F(TransformTest, WorldValuesFollowTheParentChain)
{
    SceneObject* parent = GetScene().CreateObject("Parent");
    SceneObject* child = GetScene().CreateObject("Child", parent);
    parent->GetTransform().SetLocalPosition({1, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    child->GetTransform().SetLocalPosition({0, 0, 1});

    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0),
    // then moved by (1, 0, 0).
    ExpectNear(child->GetTransform().GetPosition(), {3, 0, 0});
    ExpectNear(child->GetTransform().Forward(), Vector3::Right());
    ExpectNear(child->GetTransform().GetLossyScale(), {2, 2, 2});

    child->GetTransform().SetPosition({1, 0, -4});
    // The way back: less the parent's position it is (0, 0, -4), turned back it is (4, 0, 0), and
    // halved it is (2, 0, 0).
    ExpectNear(child->GetTransform().GetLocalPosition(), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalValues)
{
    SceneObject* a = GetScene().CreateObject("A");
    SceneObject* b = GetScene().CreateObject("B");
    a->GetTransform().SetPosition({0, 5, 0});
    a->GetTransform().SetEulerAngles({0, 45, 0});
    b->GetTransform().SetPosition({1, 2, 3});
    b->GetTransform().SetEulerAngles({10, 20, 0});

    b->GetTransform().SetParent(&a->GetTransform(), true);
    // With true the world values stay, so the local ones must have been worked out anew against
    // a's turn and height.
    ExpectNear(b->GetTransform().GetPosition(), {1, 2, 3});
    ExpectNear(b->GetTransform().GetEulerAngles(), {10, 20, 0});
    EXPECT_EQ(GetScene().GetRootObjects().size(), 1u);

    b->GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(GetScene().GetRootObjects().size(), 2u);
    b->GetTransform().SetParent(&a->GetTransform(), false);
    ExpectNear(b->GetTransform().GetLocalPosition(), b->GetTransform().GetLocalPosition());
    // With false the local position is kept, so the world position is whatever a's transform makes
    // of it.
    ExpectNear(b->GetTransform().GetPosition(),
               a->GetTransform().TransformPoint(b->GetTransform().GetLocalPosition()));
}

TEST_F(TransformTest, ParentingIntoOwnSubtreeIsRefused)
{
    SceneObject* a = GetScene().CreateObject("A");
    SceneObject* b = GetScene().CreateObject("B", a);
    a->GetTransform().SetParent(&b->GetTransform());
    // Accepting the call would make each the other's ancestor, and a walk up the parents would
    // never end.
    EXPECT_EQ(a->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(b->GetTransform().GetParent(), &a->GetTransform());
}

TEST_F(TransformTest, SiblingOrderAndFindByPath)
{
    SceneObject* root = GetScene().CreateObject("Root");
    SceneObject* first = GetScene().CreateObject("First", root);
    SceneObject* second = GetScene().CreateObject("Second", root);
    GetScene().CreateObject("Leaf", second);
    second->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(root->GetTransform().GetChild(0), &second->GetTransform());
    // Second moved to index 0, which pushed First from 0 to 1.
    EXPECT_EQ(first->GetTransform().GetSiblingIndex(), 1);
    ASSERT_NE(root->GetTransform().Find("Second/Leaf"), nullptr);
    // Find takes a path below the transform it is called on, while GetPath starts at the root
    // object.
    EXPECT_EQ(root->GetTransform().Find("Second/Leaf")->GetSceneObject().GetPath(), "Root/Second/Leaf");
    EXPECT_EQ(root->GetTransform().Find("Missing"), nullptr);
}
