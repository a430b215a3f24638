#pragma once
// A shader with property values: textures (with scale and offset), floats, ints and colours.
// Values are kept by name whether or not the shader has them; HasProperty answers from the
// shader's declarations. A material holds its textures by shared_ptr; a destroyed texture reads
// as none and samples the property's fallback.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Asset.h"

namespace Quorvane::Engine {

class Material : public Asset
{
public:
    static constexpr std::string_view kMainTexture = "_MainTex";

    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
    ~Material() override;
    // A new material with the same shader and values (textures are shared, not copied).
    std::shared_ptr<Material> Copy() const;

    const std::shared_ptr<Shader>& GetShader() const { return mShader; }
    void SetShader(std::shared_ptr<Shader> shader) { mShader = std::move(shader); }
    bool HasProperty(std::string_view name) const { return mShader != nullptr && mShader->HasProperty(name); }

    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // The texture set under the name; null when none was set or it was destroyed.
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTexture, std::move(texture)); }
    std::shared_ptr<Texture> GetMainTexture() const { return GetTexture(kMainTexture); }
    void SetTextureScale(std::string_view name, Vector2 scale);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view name) const;

    // Unset values read as the shader's declared default (else zero, white for colours).
    void SetFloat(std::string_view name, float value) { mFloats[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value) { mInts[std::string(name)] = value; }
    int GetInt(std::string_view name) const;
    void SetColor(std::string_view name, Color value) { mColors[std::string(name)] = value; }
    Color GetColor(std::string_view name) const;

    // Makes the shader current and writes every declared property. `mainOverride`, when given,
    // is sampled as "_MainTex" for this draw only (a pass's source). False without a shader.
    bool Bind(Texture* mainOverride = nullptr) const;

protected:
    // Destroy drops the shader and every value.
    void FreeResources() override;

private:
    struct TextureSlot
    {
        std::shared_ptr<Texture> texture;
        Vector2 scale = Vector2::One();
        Vector2 offset = Vector2::Zero();
    };
    const TextureSlot* FindSlot(std::string_view name) const;

    std::shared_ptr<Shader> mShader;
    std::map<std::string, TextureSlot, std::less<>> mTextures;
    std::map<std::string, float, std::less<>> mFloats;
    std::map<std::string, int, std::less<>> mInts;
    std::map<std::string, Color, std::less<>> mColors;
};

}  // namespace Quorvane::Engine
