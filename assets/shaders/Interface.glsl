// Interface batches: coloured, textured triangles of images, glyphs and sprites. Each vertex names
// one of eight bound textures (a batch changes texture without a new draw call); the glyph atlas
// is white with coverage in alpha, so every texture is a plain multiply with the vertex colour.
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
    vSlot = int(aSlot + 0.5);
    gl_Position = uToClip * vec4(aPosition, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
uniform sampler2D uTexture4;
uniform sampler2D uTexture5;
uniform sampler2D uTexture6;
uniform sampler2D uTexture7;
in vec2 vUV;
in vec4 vColor;
flat in int vSlot;
out vec4 fragColor;
void main()
{
    vec4 texel;
    if (vSlot == 0) texel = texture(uTexture0, vUV);
    else if (vSlot == 1) texel = texture(uTexture1, vUV);
    else if (vSlot == 2) texel = texture(uTexture2, vUV);
    else if (vSlot == 3) texel = texture(uTexture3, vUV);
    else if (vSlot == 4) texel = texture(uTexture4, vUV);
    else if (vSlot == 5) texel = texture(uTexture5, vUV);
    else if (vSlot == 6) texel = texture(uTexture6, vUV);
    else texel = texture(uTexture7, vUV);
    fragColor = texel * vColor;
}
#endif
