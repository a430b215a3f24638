#pragma once
// Put by an ObjectPool on every instance it manages: which pool it belongs to and whether it
// rests in that pool now.

#include <string>

#include "engine/scene/Component.h"

namespace Quorvane::Engine {

class PoolMarker : public Component
{
public:
    const std::string& GetPoolName() const { return mPoolName; }
    void SetPoolName(std::string name) { mPoolName = std::move(name); }
    bool IsPooled() const { return mPooled; }
    void SetPooled(bool pooled) { mPooled = pooled; }

private:
    std::string mPoolName;
    bool mPooled = false;
};

}  // namespace Quorvane::Engine
