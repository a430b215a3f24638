/*
 * Checks rotations mostly by what they do to vectors, because different angle triples can describe
 * the same rotation. Angles are in degrees, and a matrix built from a quaternion has to move
 * points the same way.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"

using namespace Quorvane::Engine;

namespace {

// Compares each component on its own with an absolute tolerance.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(QuaternionTest, GrowingYTurnsRightAndGrowingXTiltsDown)
{
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
}

TEST(QuaternionTest, EulerAppliesZThenXThenY)
{
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // A product applies its rightmost factor first, so this turns about Z, then X, then Y.
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) *
                          Quaternion::AngleAxis(30, Vector3::Right()) *
                          Quaternion::AngleAxis(50, Vector3::Forward());
    EXPECT_TRUE(q == composed);
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360)
{
    struct Case
    {
        Vector3 in;
        Vector3 out;
    };
    // Negative angles wrap, so -10 reads as 350. A pitch of 100 passes the vertical and reads as
    // 80 with Y and Z at 180, which is the same rotation.
    const Case cases[] = {
        {{10, 30, 0}, {10, 30, 0}},     {{-10, -30, 0}, {350, 330, 0}}, {{0, 360, 0}, {0, 0, 0}},
        {{45, 270, 15}, {45, 270, 15}}, {{0, -90, 0}, {0, 270, 0}},     {{100, 0, 0}, {80, 180, 180}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(Quaternion::Euler(c.in).EulerAngles(), c.out, 0.01f);
    }
}

TEST(QuaternionTest, StraightUpOrDownKeepsYawInY)
{
    // At a pitch of 90, yaw and roll turn about the same axis, so Y and Z have no unique split.
    // Forward points down whatever the yaw is; only the check with Right notices a lost yaw.
    Vector3 euler = Quaternion::Euler(90, 30, 0).EulerAngles();
    EXPECT_NEAR(euler.x, 90, 0.05f);
    ExpectNear(Quaternion::Euler(euler) * Vector3::Forward(),
               Quaternion::Euler(90, 30, 0) * Vector3::Forward());
    ExpectNear(Quaternion::Euler(euler) * Vector3::Right(), Quaternion::Euler(90, 30, 0) * Vector3::Right());
}

TEST(QuaternionTest, LookRotationAndInverse)
{
    Vector3 direction = Vector3(1, 2, 3).Normalized();
    Quaternion q = Quaternion::LookRotation(direction);
    ExpectNear(q * Vector3::Forward(), direction);
    EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), Vector3::Up()), 0.0f, 1e-4f);  // no roll
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(4, 5, 6)), Vector3(4, 5, 6));
    // Looking straight up runs parallel to the usual up vector, so the sideways axis cannot come
    // from their cross product. Only the direction is checked.
    ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
}

TEST(QuaternionTest, MatrixMatchesQuaternionRotation)
{
    Quaternion q = Quaternion::Euler(20, 70, -15);
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 2, 2});
    // Scale comes first, then rotation, then translation: (1, 0, 0) grows to (2, 0, 0) before it
    // is turned and moved.
    ExpectNear(m.MultiplyPoint({1, 0, 0}), q * Vector3(2, 0, 0) + Vector3(1, 2, 3));
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({3, -1, 2})), {3, -1, 2});
}
