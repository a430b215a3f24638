/*
 * Checks a component that makes copies of a prefab when it starts and then removes itself. Each
 * case builds it on an inactive holder, runs one frame to see it gone, then waits to see that no
 * copies arrive later.
 */
#include "module/ui/Cloner.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/PlayerFixture.h"

namespace {

using namespace Quorvane::Engine;

class ClonerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    int Copies() const
    {
        int count = 0;
        for (SceneObject* root : const_cast<ClonerTest*>(this)->GetScene().GetRootObjects())
        {
            count += root->GetName() == "Copy" ? 1 : 0;
        }
        return count;
    }

    Cloner* MakeCloner(int waitTime, int total)
    {
        SceneObject* holder = GetScene().CreateObject("Holder");
        // Kept inactive until the fields are set, so that the code run on activation sees them.
        holder->SetActive(false);
        auto* cloner = holder->AddComponent<Cloner>();
        cloner->obj = std::make_shared<Prefab>(
            "Copy", [](Scene& scene, Transform* parent) { return scene.CreateObject("Copy", parent); });
        cloner->waitTime = waitTime;
        cloner->Total = total;
        holder->SetActive(true);
        return cloner;
    }
};

TEST_F(ClonerTest, CopiesAreMadeOnlyInTheFirstFrameAndTheComponentGoes)
{
    const struct
    {
        int waitTime;
        int total;
        int copies;
    } cases[] = {
        {0, 2, 2},  // when created; asked to go, it gets no update after that
        {0, 0, 0},
        {5, 3, 0},  // the wait is never reached: the component is gone first
    };
    for (const auto& c : cases)
    {
        // The loop walks a copy of the root list because destroying a root changes the list
        // itself. Clearing also keeps an earlier case's copies out of the count.
        for (SceneObject* root : std::vector<SceneObject*>(GetScene().GetRootObjects()))
        {
            GetScene().DestroyImmediate(root);
        }
        Cloner* cloner = MakeCloner(c.waitTime, c.total);
        // A Ref reads as null once its target is destroyed, whereas the raw pointer would dangle.
        Ref<Cloner> ref(cloner);
        RunFrames(1);
        EXPECT_EQ(ref.Get(), nullptr) << c.waitTime << "/" << c.total;
        // Longer than the largest wait of 5.
        RunSeconds(6.0);
        EXPECT_EQ(Copies(), c.copies) << c.waitTime << "/" << c.total;
    }
}

}  // namespace
