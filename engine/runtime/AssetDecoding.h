#pragma once
// Turns the bytes of a packaged file, a bundle entry or a download into an asset of the asked
// kind. Pictures become 2D textures (JPEG or PNG; bytes that are no picture give an empty texture,
// the smallest one, transparent); everything else is kept as a TextAsset. Tests may install another texture
// decoder.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/AssetKind.h"
#include "engine/scene/Asset.h"

namespace Quorvane::Engine {

class AssetDecoding
{
public:
    // `maxEdge` is the largest edge the picture is decoded at (0: the device's texture limit).
    using TextureDecoder = std::function<std::shared_ptr<Asset>(
        const std::string& name, std::span<const std::uint8_t> bytes, int maxEdge)>;

    // Null when the bytes cannot be of the kind asked for (a template from bytes).
    static std::shared_ptr<Asset> Decode(const std::string& name, std::vector<std::uint8_t> bytes,
                                         AssetKind kind);

    // Always a texture: an empty one when the bytes are no picture.
    static std::shared_ptr<Asset> DecodeTexture(const std::string& name, std::span<const std::uint8_t> bytes,
                                                int maxEdge = 0);

    // Null puts the 2D texture decoder back.
    static void SetTextureDecoder(TextureDecoder decoder);
    static bool LooksLikePicture(std::span<const std::uint8_t> bytes);
    // A picture as a sprite of all of it, pivot at the centre: small pictures share the graphics
    // device's sprite pages.
    static std::shared_ptr<Asset> DecodeSprite(const std::string& name, std::span<const std::uint8_t> bytes);

private:
    static TextureDecoder& Decoder();
};

}  // namespace Quorvane::Engine
