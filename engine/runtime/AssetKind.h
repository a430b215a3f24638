#pragma once
// The kinds of asset a packaged resource or bundle entry can be asked for.

namespace Quorvane::Engine {

enum class AssetKind
{
    Any,  // whatever the entry is: a template, a picture (as a texture) or raw bytes
    Prefab,
    Texture,  // a JPEG or PNG entry decoded as a 2D texture
    Text,     // raw bytes
    Sprite,   // a JPEG or PNG entry as a sprite of the whole picture, pivot at the centre
};

}  // namespace Quorvane::Engine
