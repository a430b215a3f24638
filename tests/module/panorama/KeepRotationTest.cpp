/*
 * Spins an object with mSpeed 30 for 60 frames, one simulated second, and expects a local yaw of
 * 30 degrees, so the speed counts in degrees per second.
 */
#include "module/panorama/KeepRotation.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "tests/support/PlayerFixture.h"

using namespace Quorvane::Engine;

namespace {
class KeepRotationTest : public Quorvane::Testing::PlayerFixture
{
};
}  // namespace

TEST_F(KeepRotationTest, KeepRotationSpinsAtItsRateWithTheRunsClock)
{
    SceneObject* spinner = GetScene().CreateObject("Spinner");
    spinner->AddComponent<KeepRotation>()->mSpeed = 30.0f;
    RunFrames(60);  // one second
    EXPECT_NEAR(spinner->GetTransform().GetLocalEulerAngles().y, 30.0f, 1e-2f);
}
