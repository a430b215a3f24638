/*
 * Small value type for colour arithmetic and for conversion to and from 8-bit channels. The
 * operators work on all four channels without clamping, so intermediate results may leave [0, 1];
 * Lerp limits only its weight, and ToByte brings a channel back into range.
 */
#pragma once
// A colour with float channels in [0, 1], red, green, blue and alpha (not premultiplied).

#include <cstdint>

namespace Quorvane::Engine {

struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque by default, so a default colour equals Black and not Clear.
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    // From 8-bit channels.
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
    {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Differences may be negative, alpha included, which Lerp depends on when a channel falls.
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static Color Lerp(Color x, Color y, float t)
    {
        // Limiting t prevents extrapolation past either end; Black to White at 0.25 gives 0.25 in
        // each colour channel and alpha 1.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return x + (y - x) * t;
    }
    // Channel converted to a byte, rounded and clamped.
    static std::uint8_t ToByte(float channel)
    {
        // Clamping first keeps the cast within a byte: 1.2 gives 255, and 0.5 gives 127.5 + 0.5 =
        // 128.
        float c = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): c is in [0, 1], so half-up is right
        return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
    }
};

}  // namespace Quorvane::Engine
