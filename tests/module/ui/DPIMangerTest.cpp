/*
 * Checks how a drag threshold in pixels is scaled by screen density and written into the event
 * router, first as a plain function and then through the component.
 */
#include "module/ui/DPIManger.h"

#include <gtest/gtest.h>

#include "engine/runtime/Screen.h"
#include "engine/ui/UiEventRouter.h"
#include "tests/support/PlayerFixture.h"

namespace {

using namespace Quorvane::Engine;

TEST(DPIMangerStaticTest, ThresholdGrowsWithDensityAndNeverShrinks)
{
    // The results fit threshold times dpi divided by 160, with the fraction dropped: 7 at 250
    // gives 10.94, so 10. For 10 at 120 the product is 7.5, and the original 10 is kept.
    const struct
    {
        int threshold;
        float dpi;
        int expected;
    } cases[] = {{10, 480.0f, 30}, {5, 320.0f, 10}, {10, 160.0f, 10},
                 {10, 120.0f, 10}, {7, 250.0f, 10}, {0, 480.0f, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(DPIManger::AdjustedThreshold(c.threshold, c.dpi), c.expected)
            << c.threshold << " at " << c.dpi;
    }
}

// Each test's player starts with the default screen.
class DPIMangerTest : public Quorvane::Testing::PlayerFixture
{
};

TEST_F(DPIMangerTest, SetsTheRoutersThresholdOnceWhenFirstEnabled)
{
    Screen::SetDpi(320.0f);
    auto* router = GetScene().CreateObject("EventSystem")->AddComponent<UiEventRouter>();
    router->SetDragThreshold(5);
    auto* manager = GetScene().CreateObject("DPI")->AddComponent<DPIManger>();
    EXPECT_EQ(router->GetDragThreshold(), 10);
    EXPECT_TRUE(Logs().Has("[DPIManger] Set pixel drag threshold to 10"));
    // Scaling again on re-enable would start from 10 and give 20 at this density.
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    EXPECT_EQ(router->GetDragThreshold(), 10);
    EXPECT_EQ(Logs().CountPrefix("[DPIManger] Set pixel drag threshold to "), 1);
}

}  // namespace
