/*
 * Samples easing curves at their ends, outside their range and at a few inner points. The ends are
 * held to a tight tolerance because a tween has to land on its target value, and the inner points
 * tell curves apart that share the same ends.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

namespace Quorvane::Engine {
namespace {

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside)
{
    const EaseType all[] = {EaseType::Linear,  EaseType::InQuad,   EaseType::OutQuad,   EaseType::InOutQuad,
                            EaseType::InCubic, EaseType::OutCubic, EaseType::InCubic,   EaseType::InOutCubic,
                            EaseType::InSine,  EaseType::OutSine,  EaseType::InOutSine, EaseType::OutBack};
    for (EaseType type : all)
    {
        EXPECT_NEAR(Easing::Evaluate(type, 0.0f), 0.0f, 1e-6f) << static_cast<int>(type);
        EXPECT_NEAR(Easing::Evaluate(type, 1.0f), 1.0f, 1e-6f) << static_cast<int>(type);
        EXPECT_NEAR(Easing::Evaluate(type, -3.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(type, 7.0f), 1.0f, 1e-6f);
    }
    // Worked values: InQuad gives 0.5 * 0.5 = 0.25, OutQuad 1 - 0.25 = 0.75, InOutQuad 2 * 0.25 *
    // 0.25 = 0.125 and OutCubic 1 - 0.125 = 0.875.
    const struct
    {
        EaseType type;
        float t;
        float value;
    } points[] = {
        {EaseType::Linear, 0.25f, 0.25f},   {EaseType::InQuad, 0.5f, 0.25f},
        {EaseType::OutQuad, 0.5f, 0.75f},   {EaseType::InOutQuad, 0.25f, 0.125f},
        {EaseType::OutCubic, 0.5f, 0.875f}, {EaseType::InOutSine, 0.5f, 0.5f},
    };
    for (const auto& p : points)
    {
        EXPECT_NEAR(Easing::Evaluate(p.type, p.t), p.value, 1e-5f);
    }
    EXPECT_GT(Easing::Evaluate(EaseType::OutBack, 0.8f), 1.0f);  // overshoots before settling
    EXPECT_EQ(Easing::kDefault, EaseType::OutQuad);
}

}  // namespace
}  // namespace Quorvane::Engine
