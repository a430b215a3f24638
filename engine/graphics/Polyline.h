#pragma once
// An ordered list of 3D points drawn as a line (data; drawn by the graphics layer).

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Quorvane::Engine {

class Polyline : public Component
{
public:
    int GetPositionCount() const { return static_cast<int>(mPositions.size()); }
    // Growing keeps the existing points and adds points at the origin.
    void SetPositionCount(int count) { mPositions.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }
    Vector3 GetPosition(int index) const
    {
        return index >= 0 && index < GetPositionCount() ? mPositions[static_cast<std::size_t>(index)]
                                                        : Vector3{};
    }
    void SetPosition(int index, Vector3 position)
    {
        if (index >= 0 && index < GetPositionCount())
        {
            mPositions[static_cast<std::size_t>(index)] = position;
        }
    }
    const std::vector<Vector3>& GetPositions() const { return mPositions; }

    float GetWidth() const { return mWidth; }
    void SetWidth(float width) { mWidth = width; }
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }

private:
    std::vector<Vector3> mPositions;
    float mWidth = 0.01f;
    Color mColor = Color::White();
};

}  // namespace Quorvane::Engine
