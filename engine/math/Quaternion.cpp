/*
 * Creates, combines and blends rotations, and converts them to and from Euler angles and direction
 * vectors. AngleAxis is the base for Euler and for half turns, and LookRotation builds three axes
 * that FromBasis converts. Results built from unnormalized sums pass through Normalized, which
 * also replaces degenerate values with the identity. Since q and -q are the same rotation,
 * blending and comparison take the sign of the dot product into account.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace Quorvane::Engine {

namespace {

float WrapDegrees(float degrees)
{
    float wrapped = MathUtil::Repeat(degrees, 360.0f);
    // Rounding can leave a value a hair below 360 that prints as 360.
    return wrapped >= 359.9999f ? 0.0f : wrapped;
}

// Expects perpendicular unit axes. Each branch solves for a large component first, with s being
// four times that component, and divides the others by s, so the divisor stays well away from
// zero. The identity has trace 3, giving s = 4 and w = 1; a half turn about y has trace -1 and
// takes the m11 branch with y = 1.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward)
{
    // Columns of the rotation matrix are the rotated axes.
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 > m22)
    {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    Vector3 n = axis.Normalized();
    // Normalized returns zero for an axis too short to have a direction, and that means no
    // rotation.
    if (n.SqrMagnitude() == 0.0f)
    {
        return Identity();
    }
    // Applying a quaternion to a vector uses it twice, so it stores half the angle.
    float half = degrees * MathUtil::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees)
{
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const
{
    Quaternion q = Normalized();
    // Rotation matrix entries of q = Ry * Rx * Rz.
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);

    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sinX = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey;
    float ez;
    // Away from the poles, both arguments of each atan2 carry the same positive cos(x) factor,
    // which cancels. Within about 0.26 degrees of 90 that factor is too close to zero to give a
    // reliable angle.
    if (std::fabs(sinX) < 0.99999f)
    {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    else
    {
        // Looking straight up or down: roll and yaw share an axis, keep it all in yaw.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * MathUtil::Rad2Deg), WrapDegrees(ey * MathUtil::Rad2Deg),
            WrapDegrees(ez * MathUtil::Rad2Deg)};
}

Quaternion Quaternion::Normalized() const
{
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f)
    {
        return Identity();
    }
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f)
    {
        return Identity();
    }
    // The cross product drops the part of up that lies along forward. The real up is then rebuilt
    // from f and r, so forward is kept exactly and up gives way.
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f)
    {
        // Forward parallel to up: any right vector perpendicular to forward will do.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::Right() : Vector3::Forward(), f).Normalized();
        // A second cross product with f keeps r perpendicular to it. Looking along +y, the first
        // gives +z and this one +x, so right stays +x.
        r = Vector3::Cross(f, r).Normalized();
    }
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to)
{
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    // A zero-length input normalizes to zero, so d and the cross product are 0 and the last line
    // returns the identity.
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f)
    {
        return Identity();
    }
    if (d <= -1.0f + 1e-6f)
    {
        // Opposite directions have no unique axis, so one perpendicular to a is picked. If a lies
        // along x, the product vanishes and the y axis is used instead.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f)
        {
            axis = Vector3::Cross(Vector3::Up(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product and 1 + d form the half-angle quaternion up to a scale factor, so no
    // trigonometry is needed. From x to y this is (0, 0, 1, 1), which normalizes to 90 degrees
    // about z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    t = MathUtil::Clamp01(t);
    float cosine = Dot(a, b);
    // A negative dot product means the blend would take the long way round; negating b keeps its
    // rotation and picks the shorter arc.
    if (cosine < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    // Close to parallel, sin(angle) nears zero and the weights below would lose precision, so a
    // normalized straight blend stands in. The switch comes at about 3.6 degrees of rotation.
    if (cosine > 0.9995f)
    {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float angle = std::acos(cosine);
    float sa = std::sin((1.0f - t) * angle) / std::sin(angle);
    float sb = std::sin(t * angle) / std::sin(angle);
    return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}
        .Normalized();
}

// Blends components and renormalizes, which is cheaper than Slerp but does not turn at an even
// rate.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
{
    t = MathUtil::Clamp01(t);
    if (Dot(a, b) < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // The dot product gives the cosine of half the angle, hence the doubling. Differences below
    // about 0.16 degrees read as 0.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * MathUtil::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees)
{
    float angle = Angle(from, to);
    // Avoids dividing by zero and snaps to the target once Angle treats the two as equal.
    if (angle == 0.0f)
    {
        return to;
    }
    // With 90 degrees left and a limit of 30, t is 1/3. The cap stops a larger limit from
    // overshooting.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Inverse(Quaternion q)
{
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (n < 1e-12f)
    {
        return Identity();
    }
    // Dividing by the squared length makes this a true inverse for non-unit input too.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::operator*(Quaternion o) const
{
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * inverse(q) into two cross products. It assumes unit length; otherwise the vector
// is distorted.
Vector3 Quaternion::operator*(Vector3 v) const
{
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

// Tolerant comparison for unit quaternions: q and -q are equal, as are rotations less than about
// 0.16 degrees apart.
bool Quaternion::operator==(const Quaternion& o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }

}  // namespace Quorvane::Engine
