#include "engine/graphics/LanczosDownscale.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quorvane::Engine {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 32;

std::vector<std::uint8_t> Picture(std::uint8_t value)
{
    return std::vector<std::uint8_t>(kWidth * kHeight * 3, value);
}

std::uint8_t At(const std::vector<std::uint8_t>& pixels, int width, int x, int y)
{
    return pixels[(static_cast<std::size_t>(y) * width + x) * 3];
}

TEST(LanczosDownscaleTest, AFlatPictureStaysFlatAndAFinePatternAveragesOut)
{
    std::vector<std::uint8_t> out(16 * 8 * 3, 0);
    const auto flat = Picture(137);
    LanczosDownscale::Run(flat.data(), kWidth, kHeight, out.data(), 16, 8, true, false);
    for (std::uint8_t value : out)
    {
        ASSERT_EQ(value, 137);
    }
    // A one-pixel checkerboard is finer than a quarter of the size can hold: it becomes its mean.
    auto checker = Picture(0);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            for (int c = 0; c < 3; ++c)
            {
                checker[(static_cast<std::size_t>(y) * kWidth + x) * 3 + c] = (x + y) % 2 == 0 ? 60 : 200;
            }
        }
    }
    LanczosDownscale::Run(checker.data(), kWidth, kHeight, out.data(), 16, 8, true, false);
    for (std::uint8_t value : out)
    {
        ASSERT_NEAR(value, 130, 2);
    }
}

TEST(LanczosDownscaleTest, TheAxisRoundTheViewerWrapsAndTheOtherIsClamped)
{
    // A bright first column and a bright first row on black.
    auto picture = Picture(0);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            if (x == 0 || y == 0)
            {
                for (int c = 0; c < 3; ++c)
                {
                    picture[(static_cast<std::size_t>(y) * kWidth + x) * 3 + c] = 255;
                }
            }
        }
    }
    std::vector<std::uint8_t> out(16 * 8 * 3, 0);
    LanczosDownscale::Run(picture.data(), kWidth, kHeight, out.data(), 16, 8, true, false);
    // Across wraps: the last column sees the first; up is clamped: the last row does not.
    EXPECT_GT(At(out, 16, 15, 4), 8);
    EXPECT_LT(At(out, 16, 8, 7), 3);
    EXPECT_GT(At(out, 16, 8, 0), 30);
    LanczosDownscale::Run(picture.data(), kWidth, kHeight, out.data(), 16, 8, false, true);
    EXPECT_LT(At(out, 16, 15, 4), 3);
    EXPECT_GT(At(out, 16, 8, 7), 8);
}

}  // namespace
}  // namespace Quorvane::Engine
