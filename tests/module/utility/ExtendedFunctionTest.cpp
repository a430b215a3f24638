/*
 * Checks the transform, list and polyline helpers of ExtendedFunction. The fixture gives each
 * transform test a root that is rotated, moved and scaled, so a helper that skips one of these
 * parts puts the child in the wrong place. The last test covers missing data instead: a failing
 * call must log its own message and hand back a default value, not stop the program.
 */
#include "module/utility/ExtendedFunction.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;

namespace {

// Compares each axis within 0.001, since turning and scaling through floats leaves small residues.
void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class ExtendedFunctionTest : public Quorvane::Testing::PlayerFixture
{
protected:
    // A rotated, moved, scaled root with one child one unit in front of it.
    ExtendedFunctionTest()
    {
        root = GetScene().CreateObject("Root");
        child = GetScene().CreateObject("Child", root);
        root->GetTransform().SetLocalPosition({5, 0, 0});
        root->GetTransform().SetLocalEulerAngles({0, 90, 0});
        root->GetTransform().SetLocalScale({2, 2, 2});
        // With the root's scale of 2, this local offset puts the child two world units from the
        // root at (5, 0, 0).
        child->GetTransform().SetLocalPosition({0, 0, 1});
    }
    SceneObject* root;
    SceneObject* child;
};

}  // namespace

TEST_F(ExtendedFunctionTest, InitOnlyRootPlacesChildrenAsUnderAnIdentityRoot)
{
    ExtendedFunction::InitOnlyRoot(root->GetTransform());
    ExpectNear(root->GetTransform().GetPosition(), {5, 0, 0});
    // The root still stands at x = 5, so the child's local offset has to change for it to land
    // here.
    ExpectNear(child->GetTransform().GetPosition(), {0, 0, 1});
    EXPECT_EQ(child->GetTransform().GetParent(), &root->GetTransform());
}

TEST_F(ExtendedFunctionTest, ResetPivotMovesTheRootButNotTheChildren)
{
    ExtendedFunction::ResetPivot(root->GetTransform(), {0, 0, 3});
    ExpectNear(root->GetTransform().GetPosition(), {0, 0, 3});
    // The child ends where InitOnlyRoot also puts it, at its old local offset read as a world
    // position, not at the world position it had before the call.
    ExpectNear(child->GetTransform().GetPosition(), {0, 0, 1});
}

TEST_F(ExtendedFunctionTest, InitAndDestroyAllChild)
{
    GetScene().CreateObject("Second", root);
    ExtendedFunction::Init(root->GetTransform());
    ExpectNear(root->GetTransform().GetLocalPosition(), Vector3::Zero());
    ExpectNear(root->GetTransform().GetLossyScale(), Vector3::One());
    ExtendedFunction::DestroyAllChild(root->GetTransform());
    // The children are detached at once; the object count is checked a frame later, when the root
    // alone remains.
    EXPECT_EQ(root->GetTransform().GetChildCount(), 0);
    RunFrames(1);
    EXPECT_EQ(GetScene().GetObjectCount(), 1u);
}

TEST_F(ExtendedFunctionTest, ListAndLineOperationsReportMissingData)
{
    struct Case
    {
        const char* expected;
        std::function<void()> call;
    };
    std::vector<int> empty;
    const Case cases[] = {
        {"[ExtendedFunction.List.GetLast] List is null.",
         [] { EXPECT_EQ(ExtendedFunction::GetLast<int>(nullptr), 0); }},
        {"[ExtendedFunction.List.GetLast] List is empty.",
         [&] { EXPECT_EQ(ExtendedFunction::GetLast(&empty), 0); }},
        {"[ExtendedFunction.List.RemoveLast] List is null.",
         [] { ExtendedFunction::RemoveLast<int>(nullptr); }},
        {"[ExtendedFunction.List.RemoveLast] List is empty.", [&] { ExtendedFunction::RemoveLast(&empty); }},
        {"[ExtendedFunction.LineRenderer.SetLastPosition] Line is null.",
         [] { ExtendedFunction::SetLastPosition(nullptr, {}); }},
    };
    for (const Case& c : cases)
    {
        // Without clearing, a message left by an earlier case could satisfy this one.
        Logs().Clear();
        c.call();
        EXPECT_TRUE(Logs().Has(LogLevel::Error, c.expected)) << c.expected;
    }
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(ExtendedFunction::GetLast(&list), 3);
    ExtendedFunction::RemoveLast(&list);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));

    auto* line = root->AddComponent<Polyline>();
    ExtendedFunction::SetLastPosition(line, {1, 1, 1});
    EXPECT_TRUE(
        Logs().Has(LogLevel::Error, "[ExtendedFunction.LineRenderer.SetLastPosition] Line is empty."));
    ExpectNear(ExtendedFunction::GetLastPosition(line), Vector3::Zero());
    ExtendedFunction::AppendPosition(line, {1, 2, 3});
    ExtendedFunction::AppendPosition(line, {4, 5, 6});
    // Two points after two appends: the failed SetLastPosition above added none.
    EXPECT_EQ(line->GetPositionCount(), 2);
    ExpectNear(ExtendedFunction::GetLastPosition(line), {4, 5, 6});
    EXPECT_EQ(ExtendedFunction::Purple({}), Color(102 / 255.0f, 46 / 255.0f, 145 / 255.0f, 1.0f));
}
