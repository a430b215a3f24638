#pragma once
// A packaged file or bundle entry kept as its raw bytes (text, JSON, or data nobody decoded).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"

namespace Quorvane::Engine {

class TextAsset : public Asset
{
public:
    TextAsset(std::string name, std::vector<std::uint8_t> bytes)
        : Asset(std::move(name)), mBytes(std::move(bytes))
    {
    }

    const std::vector<std::uint8_t>& GetBytes() const { return mBytes; }
    std::string GetText() const { return std::string(mBytes.begin(), mBytes.end()); }

protected:
    void FreeResources() override
    {
        mBytes.clear();
        mBytes.shrink_to_fit();
    }

private:
    std::vector<std::uint8_t> mBytes;
};

}  // namespace Quorvane::Engine
