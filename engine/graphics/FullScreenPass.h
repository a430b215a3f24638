#pragma once
// Draws one triangle over the whole of a target: a texture copied or run through a material's
// shader (the source is sampled as "_MainTex"), or a sky material seen from the origin.

#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"

namespace Quorvane::Engine {

class Material;
class RenderTexture;
class Texture;

class FullScreenPass
{
public:
    // Makes `target` the current render target (null: the screen) and draws `source` over all of
    // it, through `material` when given, else as a plain copy. False when nothing was drawn.
    static bool Draw(Texture* source, RenderTexture* target, Material* material = nullptr);

    // Draws a sky material into the current target for a view from the origin looking along
    // `viewRotation` (vertical field of view in degrees, width / height aspect), over the whole
    // target or within `pixelRect` when it has a size.
    static bool DrawSky(const Material& material, Quaternion viewRotation, float verticalFov, float aspect,
                        Rect pixelRect = {});

    // Clears the current target to a colour.
    static void Clear(float r, float g, float b, float a);
};

}  // namespace Quorvane::Engine
