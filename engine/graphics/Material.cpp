/*
 * Keeps shader inputs by name and turns them into OpenGL state when a draw needs them. The setters
 * only store values; Bind walks the shader's properties, takes the stored value or a default for
 * each, and writes it as a uniform, giving textures consecutive units. Bind therefore needs the GL
 * context current on its thread, and a value set after it shows only at the next Bind.
 */
#include "engine/graphics/Material.h"

#include <GLES3/gl3.h>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/GraphicsStats.h"
#include "engine/graphics/Texture2D.h"

namespace Quorvane::Engine {

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : Asset(std::move(name)), mShader(std::move(shader))
{
    GraphicsStats::AddMaterial(1);
}

// The count follows the object's lifetime, not Destroy: a destroyed material that is still held
// stays counted.
Material::~Material() { GraphicsStats::AddMaterial(-1); }

// Goes through the constructor, so the copy is counted too. The maps are copied, so later changes
// to one material don't reach the other.
std::shared_ptr<Material> Material::Copy() const
{
    auto copy = std::make_shared<Material>(mShader, GetName());
    copy->mTextures = mTextures;
    copy->mFloats = mFloats;
    copy->mInts = mInts;
    copy->mColors = mColors;
    return copy;
}

// The pointer stays valid until FreeResources clears the map. A slot may exist without a texture,
// when only its scale or offset was set.
const Material::TextureSlot* Material::FindSlot(std::string_view name) const
{
    auto found = mTextures.find(name);
    return found == mTextures.end() ? nullptr : &found->second;
}

// An existing slot keeps its scale and offset when its texture is replaced or set to null.
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture)
{
    auto found = mTextures.find(name);
    if (found == mTextures.end())
    {
        found = mTextures.emplace(std::string(name), TextureSlot{}).first;
    }
    found->second.texture = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const
{
    const TextureSlot* slot = FindSlot(name);
    if (slot == nullptr || slot->texture == nullptr || slot->texture->IsDestroyed())
    {
        return nullptr;
    }
    return slot->texture;
}

// Creates the slot if needed, so the scale may be set before the texture.
void Material::SetTextureScale(std::string_view name, Vector2 scale)
{
    auto found = mTextures.find(name);
    if (found == mTextures.end())
    {
        found = mTextures.emplace(std::string(name), TextureSlot{}).first;
    }
    found->second.scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view name) const
{
    const TextureSlot* slot = FindSlot(name);
    return slot != nullptr ? slot->scale : Vector2::One();
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset)
{
    auto found = mTextures.find(name);
    if (found == mTextures.end())
    {
        found = mTextures.emplace(std::string(name), TextureSlot{}).first;
    }
    found->second.offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view name) const
{
    const TextureSlot* slot = FindSlot(name);
    return slot != nullptr ? slot->offset : Vector2::Zero();
}

// The material's own value wins, even for a name the shader doesn't declare.
float Material::GetFloat(std::string_view name) const
{
    auto found = mFloats.find(name);
    if (found != mFloats.end())
    {
        return found->second;
    }
    const ShaderProperty* property = mShader != nullptr ? mShader->FindProperty(name) : nullptr;
    return property != nullptr ? property->floatValue : 0.0f;
}

int Material::GetInt(std::string_view name) const
{
    auto found = mInts.find(name);
    if (found != mInts.end())
    {
        return found->second;
    }
    const ShaderProperty* property = mShader != nullptr ? mShader->FindProperty(name) : nullptr;
    return property != nullptr ? property->intValue : 0;
}

Color Material::GetColor(std::string_view name) const
{
    auto found = mColors.find(name);
    if (found != mColors.end())
    {
        return found->second;
    }
    const ShaderProperty* property = mShader != nullptr ? mShader->FindProperty(name) : nullptr;
    return property != nullptr ? property->colorValue : Color::White();
}

bool Material::Bind(Texture* mainOverride) const
{
    GraphicsDevice* device = GraphicsDevice::Get();
    if (device == nullptr || mShader == nullptr || IsDestroyed())
    {
        return false;
    }
    // The glUniform calls below write to the current program, so this comes first.
    glUseProgram(mShader->GetProgram());
    int unit = 0;
    for (const ShaderProperty& property : mShader->GetProperties())
    {
        // A location below 0 means the linked program doesn't use that uniform. With both absent
        // the property is skipped and takes no texture unit.
        if (property.location < 0 && property.scaleOffsetLocation < 0)
        {
            continue;
        }
        switch (property.type)
        {
            case ShaderPropertyType::Texture:
            {
                const TextureSlot* slot = FindSlot(property.name);
                Texture* texture = slot != nullptr ? slot->texture.get() : nullptr;
                // Only the texture is replaced; the slot's scale and offset still apply.
                if (mainOverride != nullptr && property.name == kMainTexture)
                {
                    texture = mainOverride;
                }
                // A texture that cannot be bound falls back as a missing one does, so the unit
                // doesn't keep what an earlier draw left there.
                if (texture == nullptr || !texture->BindForSampling(unit))
                {
                    Texture2D& fallback =
                        property.whiteTexture ? device->GetWhiteTexture() : device->GetBlackTexture();
                    fallback.BindForSampling(unit);
                }
                // A sampler uniform takes the unit's index, not the texture's GL name. If its
                // location is -1, GL ignores the call.
                glUniform1i(property.location, unit);
                Vector2 scale = slot != nullptr ? slot->scale : Vector2::One();
                Vector2 offset = slot != nullptr ? slot->offset : Vector2::Zero();
                // Packed as scale in xy and offset in zw; an unset slot gives (1, 1, 0, 0), which
                // leaves coordinates unchanged.
                glUniform4f(property.scaleOffsetLocation, scale.x, scale.y, offset.x, offset.y);
                ++unit;
                break;
            }
            case ShaderPropertyType::Float:
                glUniform1f(property.location, GetFloat(property.name));
                break;
            case ShaderPropertyType::Int:
                glUniform1i(property.location, GetInt(property.name));
                break;
            case ShaderPropertyType::Color:
            {
                Color color = GetColor(property.name);
                glUniform4f(property.location, color.r, color.g, color.b, color.a);
                break;
            }
        }
    }
    return true;
}

// Without a shader, Bind returns false and the getters give zero or white. Textures are only let
// go, so other holders keep theirs.
void Material::FreeResources()
{
    mShader.reset();
    mTextures.clear();
    mFloats.clear();
    mInts.clear();
    mColors.clear();
}

}  // namespace Quorvane::Engine
