#include "module/core/EventManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Log.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Module::EventRelative;
using Quorvane::Engine::LogLevel;

namespace {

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

class DerivedA : public CommandA
{
};

class Listener
{
public:
    std::vector<std::string>* log = nullptr;
    EventManager* bus = nullptr;

    void OnA(const CommandA& command) { log->push_back("A:" + command.Text()); }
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
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(EventManagerTest, CommandWithoutListenerIsDroppedAtQueueTime)
{
    EXPECT_FALSE(bus->QueueEvent(std::make_shared<CommandA>()));
    EXPECT_TRUE(Logs().Has(LogLevel::Warning,
                           "EventManager: QueueEvent failed due to no listeners for event: CommandA"));
    bus->AddListener(EventDelegate<CommandA>(&listener, &Listener::OnA));
    RunFrames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, SameMethodOnSameObjectIsOneListener)
{
    bus->AddListener(EventDelegate<CommandA>(&listener, &Listener::OnA));
    bus->AddListener(EventDelegate<CommandA>(&listener, &Listener::OnA));
    bus->AddListener(EventDelegate<CommandA>(&second, &Listener::OnA));
    bus->QueueEvent(std::make_shared<CommandA>("x"));
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:x", "A:x"}));  // listener once, second once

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
    EXPECT_FALSE(bus->QueueEvent(std::make_shared<DerivedA>()));
    RunFrames(1);
    EXPECT_TRUE(log.empty());
}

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
    bus->SetQueueProcessTime(2.5f / 60.0f);
    for (int i = 0; i < 10; ++i)
    {
        bus->QueueEvent(std::make_shared<CommandB>());
    }
    RunFrames(1);
    EXPECT_EQ(log.size(), 3u);
}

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

TEST_F(EventManagerTest, RemoveAllKeepsTheQueue)
{
    bus->AddListener(EventDelegate<CommandA>(&listener, &Listener::OnA));
    bus->QueueEvent(std::make_shared<CommandA>());
    bus->RemoveAll();
    EXPECT_EQ(bus->GetQueuedCount(), 1u);
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "Event: CommandA has no listeners"));
}

TEST_F(EventManagerTest, SameInstanceMayBeQueuedAgain)
{
    bus->AddListener(EventDelegate<CommandA>(&listener, &Listener::OnA));
    auto command = std::make_shared<CommandA>("again");
    bus->QueueEvent(command);
    bus->QueueEvent(command);
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:again", "A:again"}));
}
