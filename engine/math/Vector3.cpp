/*
 * Measures angles and projections, with guards against near-zero lengths.
 */
#include "engine/math/Vector3.h"

#include <algorithm>

#include "engine/math/MathUtil.h"

namespace Quorvane::Engine {

float Vector3::Angle(Vector3 from, Vector3 to)
{
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f)
    {
        return 0.0f;
    }
    // Rounding can leave the ratio just outside [-1, 1], where acos returns NaN.
    float cosine = std::clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * MathUtil::Rad2Deg;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal)
{
    float sqr = onNormal.SqrMagnitude();
    if (sqr < MathUtil::Epsilon * MathUtil::Epsilon)
    {
        return Zero();
    }
    // Dividing by the squared length lets onNormal have a length other than 1.
    return onNormal * (Dot(v, onNormal) / sqr);
}

}  // namespace Quorvane::Engine
