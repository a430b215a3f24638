#include "engine/runtime/Player.h"

#include <thread>

#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;

namespace {

class Receiver : public Behaviour
{
public:
    std::vector<std::string> received;
    std::vector<long long> frames;

protected:
    void Awake() override
    {
        RegisterHostMethod("OnPing", [this](const std::string& text) {
            received.push_back(text);
            frames.push_back(Time::FrameCount());
        });
    }
};

class PlayerTest : public Quorvane::Testing::PlayerFixture
{
};

}  // namespace

TEST_F(PlayerTest, HostCallsArriveOnTheMainThreadAtTheNextFrame)
{
    auto* receiver = GetScene().CreateObject("Native")->AddComponent<Receiver>();
    std::thread sender([this] { GetPlayer().SendHostMessage("Native", "OnPing", "from host"); });
    sender.join();
    GetPlayer().SendHostMessage("Native", "OnPing", "second");
    EXPECT_TRUE(receiver->received.empty());
    RunFrames(1);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"from host", "second"}));
    EXPECT_EQ(receiver->frames, (std::vector<long long>{1, 1}));
    EXPECT_TRUE(GetPlayer().HasHostMethod("Native", "OnPing"));
    EXPECT_FALSE(GetPlayer().HasHostMethod("Native", "OnPong"));
}

TEST_F(PlayerTest, UnknownReceiverIsLogged)
{
    GetPlayer().SendHostMessage("Nobody", "OnPing", "x");
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "[Player] Host call OnPing has no receiver on Nobody"));
}

TEST_F(PlayerTest, FixedClockGivesEveryFrameOneStep)
{
    RunFrames(1);
    EXPECT_NEAR(Time::DeltaTime(), 1.0 / 60.0, 1e-6);
    RunSeconds(15.0);
    EXPECT_EQ(Time::FrameCount(), 901);
    EXPECT_NEAR(Time::Now(), 901.0 / 60.0, 1e-9);
}
