#include "engine/runtime/AssetDecoding.h"

#include "engine/runtime/TextAsset.h"

namespace Quorvane::Engine
{

AssetDecoding::TextureDecoder& AssetDecoding::Decoder()
{
    static TextureDecoder decoder;
    return decoder;
}

void AssetDecoding::SetTextureDecoder(TextureDecoder decoder)
{
    Decoder() = std::move(decoder);
}

bool AssetDecoding::LooksLikePicture(std::span<const std::uint8_t> bytes)
{
    const bool jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    const bool png =
        bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    return jpeg || png;
}

std::shared_ptr<Asset> AssetDecoding::Decode(const std::string& name, std::vector<std::uint8_t> bytes,
                                             AssetKind kind)
{
    switch (kind)
    {
        case AssetKind::Prefab:
            return nullptr;
        case AssetKind::Text:
            return std::make_shared<TextAsset>(name, std::move(bytes));
        case AssetKind::Texture:
            return Decoder() ? Decoder()(name, bytes) : nullptr;
        case AssetKind::Any:
            if (LooksLikePicture(bytes) && Decoder())
            {
                return Decoder()(name, bytes);
            }
            return std::make_shared<TextAsset>(name, std::move(bytes));
    }
    return nullptr;
}

}  // namespace Quorvane::Engine
