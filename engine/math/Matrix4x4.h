#pragma once
// A 4x4 float matrix stored column-major, as the graphics device takes it. Points are column
// vectors: M * p.

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Quorvane::Engine {

struct Matrix4x4
{
    // m[column * 4 + row]
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // Left-handed view frame (camera looks along +z) to GL clip space.
    static Matrix4x4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);

    float& At(int row, int column)
    {
        return m[static_cast<std::size_t>(column) * 4 + static_cast<std::size_t>(row)];
    }
    float At(int row, int column) const
    {
        return m[static_cast<std::size_t>(column) * 4 + static_cast<std::size_t>(row)];
    }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const;   // with perspective divide
    Vector3 MultiplyVector(Vector3 v) const;  // ignores translation
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
};

}  // namespace Quorvane::Engine
