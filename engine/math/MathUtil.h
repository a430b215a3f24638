/*
 * Stateless inline functions and constants for angles and blending. The clamped forms route their
 * blend factor through Clamp01, and DeltaAngle builds on Repeat so that LerpAngle turns the short
 * way round.
 */
#pragma once
// Scalar helpers shared by the math types: angle units, clamping, interpolation, wrapping.

#include <algorithm>
#include <cmath>

namespace Quorvane::Engine::MathUtil {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-6f;

// The upper bound is applied last, so it wins if low is greater than high.
inline float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float value)
{
    // Equal ends would divide by zero, so they give 0.
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

// Wraps value into [0, length).
inline float Repeat(float value, float length)
{
    float r = value - std::floor(value / length) * length;
    // A tiny negative value can round up to length itself; this keeps the result below it.
    return r >= length ? 0.0f : r;
}

// Shortest signed difference from one angle to another, in degrees, in (-180, 180].
inline float DeltaAngle(float from, float to)
{
    // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes -20.
    float delta = Repeat(to - from, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

inline bool Approximately(float a, float b)
{
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

inline float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

}  // namespace Quorvane::Engine::MathUtil
