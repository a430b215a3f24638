/*
 * Computes eased progress from a curve type and linear progress, without any state. The input is
 * clamped first, so callers may pass a fraction slightly outside 0 to 1.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quorvane::Engine {

float Easing::Evaluate(EaseType type, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kPi = std::numbers::pi_v<float>;
    switch (type)
    {
        case EaseType::Linear:
            return t;
        case EaseType::InQuad:
            return t * t;
        case EaseType::OutQuad:
            return t * (2.0f - t);
        case EaseType::InOutQuad:
            // The two halves meet at 0.5: both formulas give 0.5 there, so the motion has no jump.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case EaseType::InCubic:
            return t * t * t;
        case EaseType::OutCubic:
        {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case EaseType::InOutCubic:
        {
            const float u = 1.0f - t;
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        }
        case EaseType::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case EaseType::OutSine:
            return std::sin(t * kPi * 0.5f);
        case EaseType::InOutSine:
            return 0.5f * (1.0f - std::cos(t * kPi));
        case EaseType::OutBack:
        {
            constexpr float kOvershoot = 1.70158f;
            const float u = t - 1.0f;
            // Goes past 1 before settling: t = 0.5 gives about 1.088. Apply functions must
            // therefore accept values above 1.
            return 1.0f + u * u * ((kOvershoot + 1.0f) * u + kOvershoot);
        }
    }
    // Reached only by a value outside the enumerators, which then behaves as linear.
    return t;
}

}  // namespace Quorvane::Engine
