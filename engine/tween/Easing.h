#pragma once
// Easing curves for tweens: each maps linear progress 0..1 to eased progress (0 at 0, 1 at 1).

namespace Quorvane::Engine {

enum class EaseType
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
};

class Easing
{
public:
    // The curve every tween uses unless it asks for another.
    static constexpr EaseType kDefault = EaseType::OutQuad;

    static float Evaluate(EaseType type, float t);
};

}  // namespace Quorvane::Engine
