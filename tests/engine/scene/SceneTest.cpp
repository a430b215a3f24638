/*
 * Checks the order of behaviour callbacks, the lifetime of objects and the lookups in a scene.
 * Recorder appends a tagged line to gEvents at each callback, and most lifecycle tests compare the
 * whole list, so a missing, extra or misplaced call fails alike. On an active object AddComponent
 * delivers Awake and OnEnable at once, while Start and the updates need RunFrames. Several tests
 * clear the list midway, so that only the events of the next step are compared.
 */
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Contract.h"
#include "engine/runtime/Log.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;

namespace {

// Shared by all recorders, since their callbacks take no argument to report through. The fixture
// empties it before each test.
std::vector<std::string> gEvents;

class Recorder : public Behaviour
{
public:
    // AddComponent hands its arguments to this constructor, as in AddComponent<Recorder>("P"), so
    // two recorders can be told apart in one list.
    explicit Recorder(std::string tag = "R") : mTag(std::move(tag)) {}

protected:
    void Awake() override { gEvents.push_back(mTag + ".Awake"); }
    void OnEnable() override { gEvents.push_back(mTag + ".OnEnable"); }
    void Start() override { gEvents.push_back(mTag + ".Start"); }
    void Update() override { gEvents.push_back(mTag + ".Update"); }
    void LateUpdate() override { gEvents.push_back(mTag + ".LateUpdate"); }
    void OnDisable() override { gEvents.push_back(mTag + ".OnDisable"); }
    void OnDestroy() override { gEvents.push_back(mTag + ".OnDestroy"); }

private:
    std::string mTag;
};

// Driven some other way: the frame passes skip it, its other callbacks still run.
class OffTheLoop : public Recorder
{
public:
    OffTheLoop() : Recorder("O") {}

protected:
    bool HasFrameCallbacks() const override { return false; }
};

class Thrower : public Behaviour
{
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

class SceneTest : public Quorvane::Testing::PlayerFixture
{
protected:
    SceneTest() { gEvents.clear(); }
};

}  // namespace

TEST_F(SceneTest, LifecycleRunsInOrder)
{
    SceneObject* object = GetScene().CreateObject("Object");
    object->AddComponent<Recorder>();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    RunFrames(2);
    // Start comes once, in the first frame and before that frame's Update. The second frame
    // repeats only the two updates.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"R.Awake", "R.OnEnable", "R.Start", "R.Update",
                                                 "R.LateUpdate", "R.Update", "R.LateUpdate"}));
}

TEST_F(SceneTest, InactiveObjectsWakeWhenFirstActivated)
{
    SceneObject* parent = GetScene().CreateObject("Parent");
    SceneObject* child = GetScene().CreateObject("Child", parent);
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    RunFrames(1);
    // The child is active itself, but its parent's state counts too, so even Awake is held back.
    EXPECT_TRUE(gEvents.empty());
    EXPECT_FALSE(child->IsActiveInHierarchy());
    EXPECT_TRUE(child->IsActiveSelf());

    parent->SetActive(true);
    // No frame is needed: SetActive delivers both callbacks before it returns.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    gEvents.clear();
    parent->SetActive(false);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"R.OnDisable"}));
}

TEST_F(SceneTest, DisabledBehaviourGetsNoUpdates)
{
    SceneObject* object = GetScene().CreateObject("Object");
    auto* recorder = object->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    gEvents.clear();
    RunFrames(1);
    EXPECT_TRUE(gEvents.empty());
    recorder->SetEnabled(true);
    RunFrames(1);
    // Start was put off while the behaviour was disabled, not lost: it comes in the first frame
    // after enabling, ahead of Update.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}));
}

TEST_F(SceneTest, ABehaviourWithoutFrameCallbacksStartsButIsLeftOutOfTheFramePasses)
{
    SceneObject* object = GetScene().CreateObject("Object");
    object->AddComponent<OffTheLoop>();
    object->AddComponent<Recorder>();
    RunFrames(2);
    // Both Start calls come before R.Update, so starting is a step of its own that
    // HasFrameCallbacks does not switch off.
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"O.Awake", "O.OnEnable", "R.Awake", "R.OnEnable", "O.Start",
                                        "R.Start", "R.Update", "R.LateUpdate", "R.Update", "R.LateUpdate"}));
    // One that is disabled before its first frame still starts once enabled.
    gEvents.clear();
    auto* late = GetScene().CreateObject("Late")->AddComponent<OffTheLoop>();
    late->SetEnabled(false);
    RunFrames(1);
    late->SetEnabled(true);
    RunFrames(1);
    // The R events come from the recorder of the first part, which is still alive. The first
    // OffTheLoop adds nothing, having started already.
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"O.Awake", "O.OnEnable", "O.OnDisable", "R.Update", "R.LateUpdate",
                                        "O.OnEnable", "O.Start", "R.Update", "R.LateUpdate"}));
}

TEST_F(SceneTest, DestroyTakesEffectAtEndOfFrameWithChildren)
{
    SceneObject* parent = GetScene().CreateObject("Parent");
    SceneObject* child = GetScene().CreateObject("Child", parent);
    parent->AddComponent<Recorder>("P");
    child->AddComponent<Recorder>("C");
    // A Ref turns false once its object is gone, whereas the raw pointers would dangle and could
    // not be tested after the frame.
    Ref<SceneObject> parentRef(parent);
    Ref<SceneObject> childRef(child);
    RunFrames(1);
    gEvents.clear();

    GetScene().Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    RunFrames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GetScene().GetObjectCount(), 0u);
    // The child goes before its parent, and each is disabled before it is destroyed. No Update is
    // listed, so an object awaiting destruction is left out of its last frame.
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
    gEvents.clear();
    // A second frame must not deliver the end callbacks again.
    RunFrames(1);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(SceneTest, DestroyingAComponentKeepsTheObject)
{
    SceneObject* object = GetScene().CreateObject("Object");
    auto* recorder = object->AddComponent<Recorder>();
    Ref<Recorder> ref(recorder);
    // Takes effect before the call returns, unlike Destroy, so the Ref can be checked without
    // running a frame.
    GetScene().DestroyImmediate(recorder);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(object->GetComponent<Transform>(), nullptr);
}

TEST_F(SceneTest, FindsObjectsAndComponents)
{
    SceneObject* canvas = GetScene().CreateObject("Canvas");
    SceneObject* preview = GetScene().CreateObject("Preview", canvas);
    SceneObject* button = GetScene().CreateObject("Button", preview);
    button->AddComponent<Recorder>();
    EXPECT_EQ(GetScene().Find("Canvas/Preview/Button"), button);
    EXPECT_EQ(GetScene().Find("Button"), button);
    // Button stays active itself, which shows that one inactive ancestor is enough to hide it from
    // Find and from FindComponents without the true argument.
    preview->SetActive(false);
    EXPECT_EQ(GetScene().Find("Canvas/Preview/Button"), nullptr);
    EXPECT_EQ(GetScene().FindIncludingInactive("Canvas/Preview/Button"), button);
    EXPECT_TRUE(GetScene().FindComponents<Recorder>().empty());
    EXPECT_EQ(GetScene().FindComponents<Recorder>(true).size(), 1u);
}

// A plain name is looked for in the whole hierarchy by both lookups, inactive parts included
// for the second one (it used to look at the roots only).
TEST_F(SceneTest, APlainNameIsFoundAnywhereByBothLookups)
{
    SceneObject* canvas = GetScene().CreateObject("Canvas");
    SceneObject* hidden = GetScene().CreateObject("Hidden", canvas);
    SceneObject* deep = GetScene().CreateObject("Deep", hidden);
    hidden->SetActive(false);
    EXPECT_EQ(GetScene().FindIncludingInactive("Deep"), deep);
    EXPECT_EQ(GetScene().FindIncludingInactive("Hidden"), hidden);
    EXPECT_EQ(GetScene().Find("Deep"), nullptr);
    hidden->SetActive(true);
    EXPECT_EQ(GetScene().Find("Deep"), deep);
}

TEST_F(SceneTest, AMalformedNameOrPathBreaksTheContract)
{
    // With Canvas present, a null for "/Canvas" or "Canvas/" comes from the form of the path and
    // not from a missing object.
    GetScene().CreateObject("Canvas");
    // Each of these has an empty part: the whole text, before the first slash, after the last one,
    // or between two.
    for (const char* path : {"", "/Canvas", "Canvas/", "Canvas//Preview"})
    {
        SCOPED_TRACE(path);
        if constexpr (Contract::kAborts)
        {
            GTEST_FLAG_SET(death_test_style, "threadsafe");
            // The expected text is a regular expression. Unescaped brackets would form a group and
            // no longer match the brackets in the message.
            EXPECT_DEATH(
                GetScene().FindIncludingInactive(path),
                "Scene::FindIncludingInactive: precondition failed: IsWellFormedPath\\(nameOrPath\\)");
        }
        else
        {
            EXPECT_EQ(GetScene().FindIncludingInactive(path), nullptr);
            EXPECT_TRUE(Logs().Has(LogLevel::Error,
                                   "[Contract] Scene::FindIncludingInactive: precondition failed: "
                                   "IsWellFormedPath(nameOrPath)"));
        }
    }
}

TEST_F(SceneTest, ChangeSceneKeepsPersistentObjects)
{
    SceneObject* keep = GetScene().CreateObject("Keep");
    keep->SetPersistent(true);
    GetScene().CreateObject("Drop");
    GetScene().ChangeScene();
    // Ends the test on failure, because the next line reads element 0. No frame is run, so "Drop"
    // must be gone when ChangeScene returns.
    ASSERT_EQ(GetScene().GetRootObjects().size(), 1u);
    EXPECT_EQ(GetScene().GetRootObjects()[0], keep);
}

TEST_F(SceneTest, AFailingUpdateIsLoggedAndOthersStillRun)
{
    GetScene().CreateObject("Bad")->AddComponent<Thrower>();
    GetScene().CreateObject("Good")->AddComponent<Recorder>();
    RunFrames(1);
    // The exception is caught within the frame and its text follows the log prefix. RunFrames
    // itself does not throw.
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "[Scene] Update failed: boom"));
    // Good records its other callbacks as well, so the list is searched for one entry instead of
    // compared whole.
    EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "R.Update"), gEvents.end());
}
