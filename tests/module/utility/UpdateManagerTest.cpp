/*
 * Checks which behaviours UpdateManager calls in each flow, in what order, and when changes to its
 * lists take effect. Behaviours enter the lists as they are created, and the test classes write
 * "name.flow" into a shared call log through Record. Most tests run one flow by hand with Run and
 * compare the whole log, which proves order and absence as well as presence. Others let real
 * frames drive the manager.
 */
#include "module/utility/UpdateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "module/utility/ExampleEngineUpdate.h"
#include "module/utility/ExampleUpdateManagerUpdate.h"
#include "tests/support/PlayerFixture.h"

namespace {

using Flow = UpdateManager::Flow;

// Points at the running test's log, because the scene creates the behaviours without constructor
// arguments through which to pass it. It is null outside a test, and Record then does nothing.
std::vector<std::string>* gCalls = nullptr;

void Record(const Quorvane::Engine::Component& who, const char* flow)
{
    if (gCalls != nullptr)
    {
        gCalls->push_back(who.GetSceneObject().GetName() + "." + flow);
    }
}

// The class passes itself as the first template argument. A second one names the base to derive
// from, as InheritsLate does with OnlyLate.
class OnlyUpdate : public Overridable<OnlyUpdate>
{
public:
    void UpdateMe() override { Record(*this, "UpdateMe"); }
};

class OnlyLate : public Overridable<OnlyLate>
{
public:
    void LateUpdateMe() override { Record(*this, "LateUpdateMe"); }
};

// Overrides nothing itself; inherits the late flow.
class InheritsLate : public Overridable<InheritsLate, OnlyLate>
{
};

class AllThree : public Overridable<AllThree>
{
public:
    void UpdateMe() override { Record(*this, "UpdateMe"); }
    void FixedUpdateMe() override { Record(*this, "FixedUpdateMe"); }
    void LateUpdateMe() override { Record(*this, "LateUpdateMe"); }
};

// Runs an action from its UpdateMe once.
class Actor : public Overridable<Actor>
{
public:
    std::function<void()> action;
    void UpdateMe() override
    {
        Record(*this, "UpdateMe");
        if (action)
        {
            // Empties the member before the call, so the action runs once even if it leads to
            // another UpdateMe.
            std::exchange(action, nullptr)();
        }
    }
};

class UpdateManagerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    UpdateManagerTest() { gCalls = &mCalls; }
    // Runs before mCalls and the base fixture are destroyed, so a behaviour called during that
    // teardown can't write to a dead vector.
    ~UpdateManagerTest() override { gCalls = nullptr; }

    template <typename T>
    T* Make(const std::string& name)
    {
        // No AddItem is needed here: adding the component already registers it for the flows its
        // class overrides.
        return GetScene().CreateObject(name)->AddComponent<T>();
    }
    static UpdateManager* Manager() { return UpdateManager::Instance(); }
    std::vector<std::string> Run(Flow flow)
    {
        // Drops what earlier runs recorded, so the result holds the calls of this pass alone.
        mCalls.clear();
        Manager()->ExecuteFlow(flow);
        return mCalls;
    }

    std::vector<std::string> mCalls;
};

using Calls = std::vector<std::string>;

TEST_F(UpdateManagerTest, EachFlowCallsOnlyWhatAClassOverrides)
{
    Make<OnlyUpdate>("U");
    Make<OnlyLate>("L");
    Make<InheritsLate>("I");
    Make<AllThree>("A");
    Make<OverridableBehaviour>("N");  // overrides nothing: in no flow
    // Within a flow the calls follow the order of creation, U before A.
    EXPECT_EQ(Run(Flow::UpdateMe), (Calls{"U.UpdateMe", "A.UpdateMe"}));
    EXPECT_EQ(Run(Flow::FixedUpdateMe), (Calls{"A.FixedUpdateMe"}));
    EXPECT_EQ(Run(Flow::LateUpdateMe), (Calls{"L.LateUpdateMe", "I.LateUpdateMe", "A.LateUpdateMe"}));
    EXPECT_EQ(Manager()->GetItems(Flow::LateUpdateMe).size(), 3u);

    auto* probe = Make<InheritsLate>("Probe");
    // The answer is the class that holds the override, not the object's own class. A method
    // overridden nowhere, or an unknown name such as Tick, yields OverridableBehaviour.
    EXPECT_EQ(Manager()->GetDeclaringType(probe, "LateUpdateMe"), std::type_index(typeid(OnlyLate)));
    EXPECT_EQ(Manager()->GetDeclaringType(probe, "UpdateMe"), std::type_index(typeid(OverridableBehaviour)));
    EXPECT_EQ(Manager()->GetDeclaringType(probe, "Tick"), std::type_index(typeid(OverridableBehaviour)));
    // A plain information line: the flow is skipped, nothing has failed.
    EXPECT_TRUE(
        Logs().Has(Quorvane::Engine::LogLevel::Information,
                   "[UpdateManager.GetDeclaringType] Behaviour [Probe] doesn't define method [Tick]"));
}

TEST_F(UpdateManagerTest, TheFramesRunTheFlowsThroughTheManagersOwnCallbacks)
{
    auto* all = Make<AllThree>("A");
    (void)all;
    RunFrames(1);  // the manager starts
    mCalls.clear();
    RunFrames(3);  // frames 2 to 4: t = 0.033, 0.05, 0.067 have the steps of 0.02, 0.04 and 0.06
    EXPECT_EQ(std::count(mCalls.begin(), mCalls.end(), "A.UpdateMe"), 3);
    EXPECT_EQ(std::count(mCalls.begin(), mCalls.end(), "A.LateUpdateMe"), 3);
    EXPECT_EQ(std::count(mCalls.begin(), mCalls.end(), "A.FixedUpdateMe"), 3);
    // Within a frame: the physics step, then the update, then the late update.
    EXPECT_EQ(Calls(mCalls.begin(), mCalls.begin() + 3),
              (Calls{"A.FixedUpdateMe", "A.UpdateMe", "A.LateUpdateMe"}));
}

TEST_F(UpdateManagerTest, RemovalKeepsTheOthersInOrderAndDestructionUnregisters)
{
    auto* first = Make<OnlyUpdate>("1");
    Make<OnlyUpdate>("2");
    auto* third = Make<OnlyUpdate>("3");
    Manager()->RemoveSpecificItem(first);
    EXPECT_EQ(Run(Flow::UpdateMe), (Calls{"2.UpdateMe", "3.UpdateMe"}));
    // Added twice, called twice; one removal takes one occurrence.
    Manager()->AddItem(third);
    // The third was registered on creation, so AddItem gives it a second entry at the end.
    EXPECT_EQ(Run(Flow::UpdateMe), (Calls{"2.UpdateMe", "3.UpdateMe", "3.UpdateMe"}));
    Manager()->RemoveSpecificItem(third);
    EXPECT_EQ(Run(Flow::UpdateMe), (Calls{"2.UpdateMe", "3.UpdateMe"}));
    // No removal call comes first: destruction alone has to take the entry out, or the next run
    // would call a dead object.
    GetScene().DestroyImmediate(&third->GetSceneObject());
    EXPECT_EQ(Run(Flow::UpdateMe), (Calls{"2.UpdateMe"}));

    auto* last = Make<OnlyUpdate>("4");
    Manager()->RemoveSpecificItemAndDestroyIt(last);
    // The entry is gone at once, while the object is looked up only after a frame has passed.
    EXPECT_EQ(Run(Flow::UpdateMe), (Calls{"2.UpdateMe"}));
    RunFrames(1);
    EXPECT_EQ(GetScene().Find("4"), nullptr);
}

TEST_F(UpdateManagerTest, ChangesDuringARunTakeEffectFromTheNextRun)
{
    auto* actor = Make<Actor>("Actor");
    auto* removed = Make<OnlyUpdate>("Removed");
    auto* destroyed = Make<OnlyUpdate>("Destroyed");
    Make<OnlyUpdate>("Kept");
    // Runs inside the pass, as the first of its calls, so the three changes hit a list that is
    // being walked.
    actor->action = [&] {
        Manager()->RemoveSpecificItem(removed);
        GetScene().DestroyImmediate(&destroyed->GetSceneObject());
        Make<OnlyUpdate>("Added");
    };
    // The removed one still runs this time; the destroyed one never again; the added one waits.
    EXPECT_EQ(Run(Flow::UpdateMe), (Calls{"Actor.UpdateMe", "Removed.UpdateMe", "Kept.UpdateMe"}));
    // The action was emptied by its first call, so this pass repeats none of the changes and shows
    // their result.
    EXPECT_EQ(Run(Flow::UpdateMe), (Calls{"Actor.UpdateMe", "Kept.UpdateMe", "Added.UpdateMe"}));
}

TEST_F(UpdateManagerTest, InitializeTwiceKeepsTheListsOfTheFirstCall)
{
    Make<OnlyUpdate>("U");
    Manager()->Initialize();
    Manager()->Initialize();
    // U was registered before both calls; a list built anew would have lost it.
    EXPECT_EQ(Run(Flow::UpdateMe), (Calls{"U.UpdateMe"}));
    // The live lists grow; the initial ones they started from stay empty.
    for (Flow flow : {Flow::UpdateMe, Flow::FixedUpdateMe, Flow::LateUpdateMe})
    {
        EXPECT_TRUE(Manager()->GetInitialItems(flow).empty());
    }
}

TEST_F(UpdateManagerTest, TheTwoExamplesCountTheirFrames)
{
    auto* engine = Make<ExampleEngineUpdate>("Engine");
    auto* managed = Make<ExampleUpdateManagerUpdate>("Managed");
    // Neither route may miss the first frame after creation: ten frames must give ten on both
    // sides.
    RunFrames(10);
    EXPECT_EQ(engine->i, 10);
    EXPECT_EQ(managed->i, 10);
}

}  // namespace
