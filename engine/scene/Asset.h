#pragma once
// Base of assets (textures, materials, sprites, render textures). Assets are held by
// std::shared_ptr; destroying one frees its pixels and GPU memory at once and marks it destroyed
// for every holder, so a holder that forgets it leaks nothing big.

#include "engine/scene/Object.h"

namespace Quorvane::Engine {

class Asset : public Object
{
public:
    using Object::Object;

    // Frees the asset's resources now; later uses see an empty, destroyed asset.
    void Destroy()
    {
        if (IsDestroyed())
        {
            return;
        }
        MarkDestroyed();
        FreeResources();
    }

protected:
    virtual void FreeResources() {}
};

}  // namespace Quorvane::Engine
