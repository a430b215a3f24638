#pragma once
// Turns the bytes of a packaged file or a bundle entry into an asset of the asked kind. Pictures
// become textures through the decoder the graphics layer installs; everything else is kept as a
// TextAsset.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/AssetKind.h"
#include "engine/scene/Asset.h"

namespace Quorvane::Engine
{

class AssetDecoding
{
public:
    using TextureDecoder =
        std::function<std::shared_ptr<Asset>(const std::string& name, std::span<const std::uint8_t> bytes)>;

    // Null when the bytes are not of the kind asked for (a picture that does not decode, or a
    // texture asked for while no decoder is installed).
    static std::shared_ptr<Asset> Decode(const std::string& name, std::vector<std::uint8_t> bytes,
                                         AssetKind kind);

    static void SetTextureDecoder(TextureDecoder decoder);
    static bool LooksLikePicture(std::span<const std::uint8_t> bytes);

private:
    static TextureDecoder& Decoder();
};

}  // namespace Quorvane::Engine
