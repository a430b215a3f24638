/*
 * Checks the wait with a timeout, the Arabic character test and the sprite conversion of
 * UtilityCommon. The wait is a coroutine, so its tests start it on a host behaviour and note the
 * frame in which it finished. The other tests need no scene.
 */
#include "module/utility/UtilityCommon.h"

#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/scene/Behaviour.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;
using Quorvane::Module::Utility::UtilityCommon;

namespace {

// Adds nothing of its own; it only gives the tests a behaviour to start tasks on.
class Host : public Behaviour
{
};

// Takes the condition by value, so it lives in the coroutine across frames. The pointer must stay
// valid until the task ends.
Task<> WaitAndRecord(std::function<bool()> condition, long long* finishedFrame)
{
    co_await UtilityCommon::WaitForAllResponseComeBack(std::move(condition));
    *finishedFrame = Time::FrameCount();
}

class UtilityCommonTest : public Quorvane::Testing::PlayerFixture
{
protected:
    Host* host = GetScene().CreateObject("Host")->AddComponent<Host>();
};

}  // namespace

TEST_F(UtilityCommonTest, WaitThatAlreadyHoldsCostsNoFrame)
{
    RunFrames(2);
    long long finished = -1;
    host->StartTask(WaitAndRecord([] { return true; }, &finished));
    // The task runs up to its first real wait inside StartTask, so it finishes here with no
    // further frame.
    EXPECT_EQ(finished, 2);
}

TEST_F(UtilityCommonTest, WaitGivesUpOnceAfterMoreThanFifteenSeconds)
{
    // The wait adds the duration of each frame it waits; the frame count where it exceeds 15 s
    // follows from that sum.
    float elapsed = 0.0f;
    int framesWaited = 0;
    while (!(elapsed > 15.0f))
    {
        // Repeats the same float additions, as their rounding decides whether the sum passes 15
        // exactly after 900 frames or one off.
        elapsed += 1.0f / 60.0f;
        ++framesWaited;
    }
    long long finished = -1;
    host->StartTask(WaitAndRecord([] { return false; }, &finished));
    RunFrames(framesWaited - 1);
    EXPECT_EQ(finished, -1);
    EXPECT_EQ(Logs().Count("[Utility.WaitForAllResponseComeBack] Timeout."), 0);
    RunFrames(1);
    EXPECT_EQ(finished, framesWaited);
    RunFrames(10);
    // The ten extra frames would show a message that is logged again.
    EXPECT_EQ(Logs().Count("[Utility.WaitForAllResponseComeBack] Timeout."), 1);
}

TEST_F(UtilityCommonTest, WaitEndsWhenTheConditionComesTrue)
{
    bool answered = false;
    long long finished = -1;
    host->StartTask(WaitAndRecord([&answered] { return answered; }, &finished));
    RunFrames(5);
    answered = true;
    RunFrames(1);
    // The answer arrives between frames 5 and 6, so the next check sees it.
    EXPECT_EQ(finished, 6);
    EXPECT_EQ(Logs().Count("[Utility.WaitForAllResponseComeBack] Timeout."), 0);
}

TEST(UtilityCommonCheckerTest, MatchesTheFourArabicRanges)
{
    const auto& checker = UtilityCommon::RegexChecker();
    // Holds both ends of each range, U+0600 to U+06FF for one, as the bounds are inclusive.
    for (char32_t c :
         {U'\u0600', U'\u0627', U'\u06FF', U'\u0750', U'\u077F', U'\uFB50', U'\uFC3F', U'\uFE70', U'\uFEFC'})
    {
        EXPECT_TRUE(checker.IsMatch(c)) << static_cast<unsigned>(c);
    }
    // Includes the direct neighbours, such as U+05FF and U+0700, which an off-by-one bound would
    // let in.
    for (char32_t c : {U'a', U'1', U' ', U'\u05FF', U'\u0700', U'\uFC40', U'\uFEFD', U'\u4E2D'})
    {
        EXPECT_FALSE(checker.IsMatch(c)) << static_cast<unsigned>(c);
    }
}

TEST(UtilityCommonSpriteTest, ConvertTexture2DToSpriteCoversTheWholeTexture)
{
    // Unequal sides reveal a swapped width and height.
    auto texture = std::make_shared<Texture2D>(300, 120);
    auto sprite = UtilityCommon::ConvertTexture2DToSprite(texture);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetRect(), Rect(0, 0, 300, 120));
    EXPECT_EQ(sprite->GetPivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->GetTexture(), texture);
    EXPECT_EQ(UtilityCommon::ConvertTexture2DToSprite(nullptr), nullptr);
}
