#include "engine/runtime/AssetDecoding.h"

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/TextAsset.h"

namespace Quorvane::Engine {

namespace {

// Bytes that are no picture leave the texture empty (1 x 1, transparent): users that do not check the
// download's error still get a texture and show nothing. Only a refusal by the decoder's budgets
// is logged.
std::shared_ptr<Asset> DecodeTexture2D(const std::string& name, std::span<const std::uint8_t> bytes,
                                       int maxEdge)
{
    auto texture = std::make_shared<Texture2D>(0, 0, TextureFormat::RGBA32, false, name);
    texture->SetDecodeLimit(maxEdge);
    std::string error;
    bool budget = false;
    if (!texture->LoadImage(bytes, &error, &budget) && budget)
    {
        Log::Warning("[AssetDecoding] " + name + " is no picture: " + error);
    }
    return texture;
}

}  // namespace

// Small pictures share the device's sprite pages (one texture for many icons); others, and any
// picture without a device, get a texture of their own.
std::shared_ptr<Asset> AssetDecoding::DecodeSprite(const std::string& name,
                                                   std::span<const std::uint8_t> bytes)
{
    if (GraphicsDevice* device = GraphicsDevice::Get())
    {
        if (std::shared_ptr<Sprite> shared = device->GetSpriteSheet().Add(name, bytes))
        {
            return shared;
        }
    }
    return Sprite::FromTexture(std::dynamic_pointer_cast<Texture2D>(DecodeTexture(name, bytes)));
}

AssetDecoding::TextureDecoder& AssetDecoding::Decoder()
{
    static TextureDecoder decoder = DecodeTexture2D;
    return decoder;
}

void AssetDecoding::SetTextureDecoder(TextureDecoder decoder)
{
    Decoder() = decoder ? std::move(decoder) : TextureDecoder(DecodeTexture2D);
}

std::shared_ptr<Asset> AssetDecoding::DecodeTexture(const std::string& name,
                                                    std::span<const std::uint8_t> bytes, int maxEdge)
{
    return Decoder()(name, bytes, maxEdge);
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
            return LooksLikePicture(bytes) ? DecodeTexture(name, bytes) : nullptr;
        case AssetKind::Sprite:
            return LooksLikePicture(bytes) ? DecodeSprite(name, bytes) : nullptr;
        case AssetKind::Any:
            if (LooksLikePicture(bytes))
            {
                return DecodeTexture(name, bytes);
            }
            return std::make_shared<TextAsset>(name, std::move(bytes));
    }
    return nullptr;
}

}  // namespace Quorvane::Engine
