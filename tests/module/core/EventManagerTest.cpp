/*
 * Pins down how the event bus queues commands and delivers them to listeners when a frame runs.
 * Plain Listener objects write to a shared log, so a single comparison checks order and count.
 * Ear, an engine component, serves the tests in which listeners are destroyed. Both fixtures use
 * the bus from EventManager::Instance() and drive it by running frames, because queueing alone
 * delivers nothing.
 */
#include "module/core/EventManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Module::EventRelative;
using Quorvane::Engine::LogLevel;

namespace {

// Carries a text so that the log can tell one command of this type from another; CommandB and
// CommandC are told apart by type alone.
class CommandA : public BaseEvent
{
public:
    explicit CommandA(std::string text = "a") : mText(std::move(text)) {}
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};

class CommandB : public BaseEvent
{
};

class CommandC : public BaseEvent
{
};

// Adds nothing to its base: it is there to show that a listener for CommandA does not hear a
// derived command.
class DerivedA : public CommandA
{
};

// Log and bus are borrowed pointers that must be set before a command arrives; the fixture sets
// them. Two listeners may share a log, and the entries do not say which of them wrote.
class Listener
{
public:
    std::vector<std::string>* log = nullptr;
    EventManager* bus = nullptr;

    void OnA(const CommandA& command) { log->push_back("A:" + command.Text()); }
    // Queues from inside a delivery, to show where such a command lands in the queue that is being
    // drained.
    void OnAQueuesC(const CommandA&)
    {
        log->push_back("A");
        bus->QueueEvent(std::make_shared<CommandC>());
    }
    void OnB(const CommandB&) { log->push_back("B"); }
    void OnC(const CommandC&) { log->push_back("C"); }
    void OnBThrows(const CommandB&) { throw std::runtime_error("listener broke"); }
};

class EventManagerTest : public Quorvane::Testing::PlayerFixture
{
protected:
    // Both listeners write to the same log, so its length counts deliveries across the two.
    EventManagerTest()
    {
        bus = EventManager::Instance();
        listener.log = &log;
        listener.bus = bus;
        second.log = &log;
        second.bus = bus;
    }

    EventManager* bus;
    std::vector<std::string> log;
    Listener listener;
    Listener second;
};

}  // namespace

TEST_F(EventManagerTest, DeliversNextFrameInQueueOrderIncludingCommandsQueuedDuringTheDrain)
{
    bus->AddListener(EventDelegate<CommandA>(&listener, &Listener::OnAQueuesC));
    bus->AddListener(EventDelegate<CommandB>(&listener, &Listener::OnB));
    bus->AddListener(EventDelegate<CommandC>(&listener, &Listener::OnC));
    EXPECT_TRUE(bus->QueueEvent(std::make_shared<CommandA>()));
    EXPECT_TRUE(bus->QueueEvent(std::make_shared<CommandB>()));
    EXPECT_TRUE(log.empty());  // never inside the sender's call
    // A is delivered first and queues C behind the waiting B. The same drain goes on until the
    // queue is empty, so one frame gives A, B, C.
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(EventManagerTest, CommandWithoutListenerIsDroppedAtQueueTime)
{
    EXPECT_FALSE(bus->QueueEvent(std::make_shared<CommandA>()));
    EXPECT_TRUE(Logs().Has(LogLevel::Warning,
                           "EventManager: QueueEvent failed due to no listeners for event: CommandA"));
    // The listener comes after the refusal. The empty log shows that the command was discarded and
    // not held until someone listened.
    bus->AddListener(EventDelegate<CommandA>(&listener, &Listener::OnA));
    RunFrames(1);
    EXPECT_TRUE(log.empty());
}

// A delegate is identified by its object and method. The second AddListener repeats the first and
// adds nothing, while the same method on another object counts separately: three calls, two
// deliveries.
TEST_F(EventManagerTest, SameMethodOnSameObjectIsOneListener)
{
    bus->AddListener(EventDelegate<CommandA>(&listener, &Listener::OnA));
    bus->AddListener(EventDelegate<CommandA>(&listener, &Listener::OnA));
    bus->AddListener(EventDelegate<CommandA>(&second, &Listener::OnA));
    bus->QueueEvent(std::make_shared<CommandA>("x"));
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:x", "A:x"}));  // listener once, second once

    // A newly built delegate is enough to remove or look up a listener, because it compares equal
    // to the registered one; no handle has to be kept.
    bus->RemoveListener(EventDelegate<CommandA>(&listener, &Listener::OnA));
    EXPECT_FALSE(bus->HasListener(EventDelegate<CommandA>(&listener, &Listener::OnA)));
    EXPECT_TRUE(bus->HasListener(EventDelegate<CommandA>(&second, &Listener::OnA)));
    log.clear();
    bus->QueueEvent(std::make_shared<CommandA>("y"));
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:y"}));
}

TEST_F(EventManagerTest, DeliveryIsByExactType)
{
    bus->AddListener(EventDelegate<CommandA>(&listener, &Listener::OnA));
    // The lookup uses the command's own type. DerivedA has no listener of its own, so it is
    // refused at once even though its base has one.
    EXPECT_FALSE(bus->QueueEvent(std::make_shared<DerivedA>()));
    RunFrames(1);
    EXPECT_TRUE(log.empty());
}

// At least one command goes out each frame even with no time allowed, so a queue cannot stall.
// Three commands take three frames, and the log grows 1, 2, 3.
TEST_F(EventManagerTest, TimeBudgetOfZeroDeliversOneCommandPerFrame)
{
    bus->AddListener(EventDelegate<CommandB>(&listener, &Listener::OnB));
    bus->SetLimitQueueProcesing(true);
    bus->SetQueueProcessTime(0.0f);
    for (int i = 0; i < 3; ++i)
    {
        bus->QueueEvent(std::make_shared<CommandB>());
    }
    for (std::size_t frame = 1; frame <= 3; ++frame)
    {
        RunFrames(1);
        EXPECT_EQ(log.size(), frame);
    }
}

TEST_F(EventManagerTest, TimeBudgetDeliversFloorOfBudgetOverFrameTimePlusOne)
{
    bus->AddListener(EventDelegate<CommandB>(&listener, &Listener::OnB));
    bus->SetLimitQueueProcesing(true);
    // The budget is 2.5 frame times: floor(2.5) + 1 = 3 commands, and seven stay queued. The half
    // keeps the quotient away from a whole number, where float rounding could change the floor.
    bus->SetQueueProcessTime(2.5f / 60.0f);
    for (int i = 0; i < 10; ++i)
    {
        bus->QueueEvent(std::make_shared<CommandB>());
    }
    RunFrames(1);
    EXPECT_EQ(log.size(), 3u);
}

// The listener is gone after the first delivery. Command 2 was accepted while it was still
// registered, so it fails with a warning when drained; command 3 finds no listener and is refused
// when queued.
TEST_F(EventManagerTest, OnceListenerHearsOneCommand)
{
    bus->AddListenerOnce(EventDelegate<CommandA>(&listener, &Listener::OnA));
    bus->QueueEvent(std::make_shared<CommandA>("1"));
    bus->QueueEvent(std::make_shared<CommandA>("2"));  // queued before the first delivery
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:1"}));
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "Event: CommandA has no listeners"));
    EXPECT_FALSE(bus->QueueEvent(std::make_shared<CommandA>("3")));
    EXPECT_TRUE(Logs().Has(LogLevel::Warning,
                           "EventManager: QueueEvent failed due to no listeners for event: CommandA"));
}

// The exception skips the second listener of the same command and stops the drain, so C is still
// queued. The broken command has already left the queue and is not tried again: the next frame
// gives just C.
TEST_F(EventManagerTest, FailingListenerEndsTheFrameAndLaterCommandsWait)
{
    bus->AddListener(EventDelegate<CommandB>(&listener, &Listener::OnBThrows));
    bus->AddListener(EventDelegate<CommandB>(&second, &Listener::OnB));
    bus->AddListener(EventDelegate<CommandC>(&listener, &Listener::OnC));
    bus->QueueEvent(std::make_shared<CommandB>());
    bus->QueueEvent(std::make_shared<CommandC>());
    RunFrames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bus->GetQueuedCount(), 1u);
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"C"}));
}

// Listeners and queue are separate. The command accepted earlier stays, and on the next frame it
// is taken out with a warning because nobody is left to hear it.
TEST_F(EventManagerTest, RemoveAllKeepsTheQueue)
{
    bus->AddListener(EventDelegate<CommandA>(&listener, &Listener::OnA));
    bus->QueueEvent(std::make_shared<CommandA>());
    bus->RemoveAll();
    EXPECT_EQ(bus->GetQueuedCount(), 1u);
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "Event: CommandA has no listeners"));
}

// The queue holds pointers and does not look for duplicates, so one object queued twice is
// delivered twice.
TEST_F(EventManagerTest, SameInstanceMayBeQueuedAgain)
{
    bus->AddListener(EventDelegate<CommandA>(&listener, &Listener::OnA));
    auto command = std::make_shared<CommandA>("again");
    bus->QueueEvent(command);
    bus->QueueEvent(command);
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:again", "A:again"}));
}

namespace {

// A listener that is an engine object. It records only its own address, never reads a member,
// so a call on a destroyed one is counted (not a crash) even in a build without AddressSanitizer.
class Ear : public Quorvane::Engine::Behaviour
{
public:
    // The record is static, so it outlives the ears, and it is shared by them all: addresses
    // appear in the order in which the ears were called.
    static std::vector<const void*>& Heard()
    {
        static std::vector<const void*> heard;
        return heard;
    }
    void OnA(const CommandA&) { Heard().push_back(this); }
    void OnADestroysOther(const CommandA&);
    void OnARemovesOther(const CommandA&);
    // The listener the two methods above act on, set by the test.
    static Ear*& Other()
    {
        static Ear* other = nullptr;
        return other;
    }
};

// Frees the other ear's object while the bus is still going through its listeners for this
// command. Other() has to be set and alive.
void Ear::OnADestroysOther(const CommandA&)
{
    Heard().push_back(this);
    GetSceneObject().GetScene().DestroyImmediate(&Other()->GetSceneObject());
}

// Removes the other ear's OnA registration; the object itself lives on.
void Ear::OnARemovesOther(const CommandA&)
{
    Heard().push_back(this);
    EventManager::Instance()->RemoveListener(EventDelegate<CommandA>(Other(), &Ear::OnA));
}

// Builds an equal delegate each time for the same ear, so adding, removing and looking up can each
// call it.
EventDelegate<CommandA> HearA(Ear* ear) { return EventDelegate<CommandA>(ear, &Ear::OnA); }

class EventBusLifeTest : public Quorvane::Testing::PlayerFixture
{
protected:
    EventBusLifeTest() : bus(EventManager::Instance())
    {
        // Both values are static and would otherwise carry over from the previous test, Other()
        // possibly as a pointer to a freed ear.
        Ear::Heard().clear();
        Ear::Other() = nullptr;
    }
    ~EventBusLifeTest() override { Ear::Heard().clear(); }

public:
    // Public because the setUp lambdas reach it through an EventBusLifeTest reference, and a
    // derived test class may not use a protected member of its base that way.
    void Kill(Ear* ear) { GetScene().DestroyImmediate(&ear->GetSceneObject()); }

protected:
    Ear* MakeEar(const char* name) { return GetScene().CreateObject(name)->AddComponent<Ear>(); }
    // Queues one command a frame and returns, per command, which of the ears heard it.
    std::vector<std::vector<const void*>> Deliver(int commands)
    {
        std::vector<std::vector<const void*>> heard;
        for (int i = 0; i < commands; ++i)
        {
            // Clearing before each command makes every entry the list of ears that heard that one
            // command.
            Ear::Heard().clear();
            bus->QueueEvent(std::make_shared<CommandA>());
            RunFrames(1);
            heard.push_back(Ear::Heard());
        }
        return heard;
    }

    EventManager* bus;
};

}  // namespace

// The listener life cases: what each command reaches, what HasListener says, what stays held.
TEST_F(EventBusLifeTest, ListenersLiveAsLongAsTheirObjects)
{
    struct Expect
    {
        std::vector<std::vector<int>> heard;  // per command, the ears (0 x, 1 y, 2 z) that heard it
        std::vector<bool> has;                // HasListener of their OnA for x, y, z afterwards
        std::size_t held;                     // listeners the bus holds for CommandA afterwards
    };
    struct Case
    {
        const char* name;
        // Registers and removes listeners, may destroy ears.
        std::function<void(EventBusLifeTest&, EventManager&, Ear* x, Ear* y, Ear* z)> setUp;
        Expect expect;
    };
    // Read the last case like this: x destroys y during the delivery, so ears 0 and 2 hear the
    // command. HasListener is true for z alone, as x is registered with a method other than OnA.
    // The bus still holds two listeners, x and z.
    const Case cases[] = {
        {"a destroyed listener is never called and is dropped",
         [](EventBusLifeTest& t, EventManager& bus, Ear* x, Ear* y, Ear*) {
             bus.AddListener(HearA(x));
             bus.AddListener(HearA(y));
             t.Kill(x);
         },
         {{{1}, {1}}, {false, true, false}, 1}},
        {"the address-reuse sequence leaves z hearing every command",
         [](EventBusLifeTest&, EventManager& bus, Ear* x, Ear* y, Ear* z) {
             // Several commands are needed here. If the once mark of x stayed behind and were
             // applied to z, z would hear the first command and then fall silent; the next case
             // checks the same for x itself.
             bus.AddListenerOnce(HearA(x));
             bus.RemoveListener(HearA(x));
             bus.AddListener(HearA(y));
             bus.RemoveListener(HearA(y));
             bus.AddListener(HearA(z));
         },
         {{{2}, {2}, {2}}, {false, false, true}, 1}},
        {"a listener once removed and added again as a normal one hears every command",
         [](EventBusLifeTest&, EventManager& bus, Ear* x, Ear*, Ear*) {
             bus.AddListenerOnce(HearA(x));
             bus.RemoveListener(HearA(x));
             bus.AddListener(HearA(x));
         },
         {{{0}, {0}, {0}}, {true, false, false}, 1}},
        {"a once listener hears one command, a normal one beside it every command",
         [](EventBusLifeTest&, EventManager& bus, Ear* x, Ear* y, Ear*) {
             bus.AddListenerOnce(HearA(x));
             bus.AddListener(HearA(y));
         },
         {{{0, 1}, {1}, {1}}, {false, true, false}, 1}},
        {"a listener removed during a delivery still hears that command, not the next",
         [](EventBusLifeTest&, EventManager& bus, Ear* x, Ear* y, Ear*) {
             // The removal takes effect from the next command on: y is still called for the first
             // one, giving {0, 1}, then {0}.
             Ear::Other() = y;
             bus.AddListener(EventDelegate<CommandA>(x, &Ear::OnARemovesOther));
             bus.AddListener(HearA(y));
         },
         {{{0, 1}, {0}}, {false, false, false}, 1}},  // x listens with another method
        {"a listener destroyed during a delivery is not called for it",
         [](EventBusLifeTest&, EventManager& bus, Ear* x, Ear* y, Ear* z) {
             Ear::Other() = y;
             bus.AddListener(EventDelegate<CommandA>(x, &Ear::OnADestroysOther));
             bus.AddListener(HearA(y));
             bus.AddListener(HearA(z));
         },
         {{{0, 2}}, {false, false, true}, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The bus is shared by the cases, so listeners left by the previous one are cleared before
        // new ears register.
        bus->RemoveAll();
        Ear* ears[] = {MakeEar("x"), MakeEar("y"), MakeEar("z")};
        const EventDelegate<CommandA> delegates[] = {HearA(ears[0]), HearA(ears[1]), HearA(ears[2])};
        c.setUp(*this, *bus, ears[0], ears[1], ears[2]);
        // The table names ears by index, while Heard() holds addresses, so the indices are turned
        // into this case's pointers before comparing.
        std::vector<std::vector<const void*>> expected;
        for (const std::vector<int>& command : c.expect.heard)
        {
            expected.emplace_back();
            for (int ear : command)
            {
                expected.back().push_back(ears[ear]);
            }
        }
        // The length of the expected list also decides how many commands are sent.
        EXPECT_EQ(Deliver(static_cast<int>(expected.size())), expected);
        for (std::size_t ear = 0; ear < 3; ++ear)
        {
            // Made before anything was destroyed: a delegate keeps its object's id and life record.
            EXPECT_EQ(bus->HasListener(delegates[ear]), c.expect.has[ear]) << "xyz"[ear];
        }
        RunFrames(1);  // the drain lets go of what died since the last one
        EXPECT_EQ(bus->GetListenerCount<CommandA>(), c.expect.held);
        for (std::size_t ear = 0; ear < 3; ++ear)
        {
            // An ear may already have been destroyed by the case, and its pointer would then
            // dangle. The delegate can still be asked, and ears that are left are destroyed before
            // the next case makes its own.
            if (delegates[ear].IsAlive())
            {
                Kill(ears[ear]);
            }
        }
    }
}

// A listener that died counts as no listener at both points: the command queued while it lived is
// drained with a warning, and the next one is refused when queued.
TEST_F(EventBusLifeTest, ADestroyedOnlyListenerLeavesTheWarningsAsTheyAre)
{
    Ear* ear = MakeEar("only");
    bus->AddListener(HearA(ear));
    EXPECT_TRUE(bus->QueueEvent(std::make_shared<CommandA>()));  // queued while it lived
    Kill(ear);
    RunFrames(1);
    EXPECT_TRUE(Ear::Heard().empty());
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "Event: CommandA has no listeners"));
    EXPECT_FALSE(bus->QueueEvent(std::make_shared<CommandA>()));
    EXPECT_TRUE(Logs().Has(LogLevel::Warning,
                           "EventManager: QueueEvent failed due to no listeners for event: CommandA"));
    EXPECT_EQ(bus->GetListenerCount<CommandA>(), 0u);
}

TEST_F(EventBusLifeTest, AListenerDestroyedAtTheEndOfTheFrameHearsNothingAfter)
{
    Ear* ear = MakeEar("late");
    Ear* stays = MakeEar("stays");
    bus->AddListener(HearA(ear));
    bus->AddListener(HearA(stays));
    // Destroy puts the removal off to the end of the frame, unlike the DestroyImmediate used by
    // Kill. Commands are sent after that frame, and each then reaches just the ear that stays.
    GetScene().Destroy(&ear->GetSceneObject());
    RunFrames(1);  // freed at the end of this frame
    EXPECT_EQ(Deliver(2), (std::vector<std::vector<const void*>>{{stays}, {stays}}));
    EXPECT_EQ(bus->GetListenerCount<CommandA>(), 1u);
}
