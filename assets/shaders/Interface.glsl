// Interface batches: coloured, textured triangles of images, glyphs and sprites. Each vertex names
// one of eight bound textures (a batch changes texture without a new draw call) or none (-1, plain
// colour); the glyph atlas is white with coverage in alpha, so every texture is a plain multiply
// with the vertex colour.
precision highp float;

#ifdef VERTEX
uniform mat4 uToClip;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSlot;
out vec2 vUV;
out vec4 vColor;
flat out int vSlot;
void main()
{
    vUV = aUV;
    vColor = aColor;
    vSlot = int(round(aSlot));
    gl_Position = uToClip * vec4(aPosition, 1.0);
}
#endif

#ifdef FRAGMENT
// SLOTS (0, 1, 2, 4 or 8) is defined by the renderer: the fewest textures that hold the batch,
// since every slot costs a texture read per fragment on software rasterisers (0: plain colour).
#ifndef SLOTS
#define SLOTS 8
#endif
#if SLOTS > 0
uniform sampler2D uTexture0;
#endif
#if SLOTS > 1
uniform sampler2D uTexture1;
#endif
#if SLOTS > 2
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
#endif
#if SLOTS > 4
uniform sampler2D uTexture4;
uniform sampler2D uTexture5;
uniform sampler2D uTexture6;
uniform sampler2D uTexture7;
#endif
in vec2 vUV;
in vec4 vColor;
flat in int vSlot;
out vec4 fragColor;
void main()
{
    // Plain colour (slot -1) reads no texture: a panel over the whole screen then costs no texture
    // reads on a software rasteriser.
    vec4 texel = vec4(1.0);
#if SLOTS > 0
    if (vSlot >= 0)
    {
        texel = texture(uTexture0, vUV);
#if SLOTS > 1
        if (vSlot == 1) texel = texture(uTexture1, vUV);
#endif
#if SLOTS > 2
        if (vSlot == 2) texel = texture(uTexture2, vUV);
        if (vSlot == 3) texel = texture(uTexture3, vUV);
#endif
#if SLOTS > 4
        if (vSlot == 4) texel = texture(uTexture4, vUV);
        if (vSlot == 5) texel = texture(uTexture5, vUV);
        if (vSlot == 6) texel = texture(uTexture6, vUV);
        if (vSlot == 7) texel = texture(uTexture7, vUV);
#endif
    }
#endif
    fragColor = texel * vColor;
}
#endif
