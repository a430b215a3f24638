// One axis of a picture made smaller with a Lanczos (three lobes) filter widened by the
// reduction, so detail finer than the target can hold is averaged away instead of aliasing into
// moire. Run once across (_Horizontal = 1) and once up
// (_Horizontal = 0); the axis that goes round the viewer wraps (_Wrap = 1), the other is clamped
// at the poles. _OutputSize is the target's length along the pass's axis.
// @property texture _MainTex black
// @property float _Horizontal 1
// @property float _Wrap 0
// @property float _OutputSize 1
precision highp float;
// Texel indices of a picture 4096 and more wide need more than the default medium precision.
precision highp int;

#ifdef VERTEX
#include "FullScreenVertex.glsl"
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _Horizontal;
uniform float _Wrap;
uniform float _OutputSize;
in vec2 vUV;
in vec3 vRay;
out vec4 fragColor;

const float kPi = 3.14159265358979;
const float kLobes = 3.0;

float Lanczos(float x)
{
    x = abs(x);
    if (x < 1e-4) { return 1.0; }
    if (x >= kLobes) { return 0.0; }
    float p = kPi * x;
    return kLobes * sin(p) * sin(p / kLobes) / (p * p);
}

void main()
{
    ivec2 size = textureSize(_MainTex, 0);
    bool across = _Horizontal > 0.5;
    int count = across ? size.x : size.y;
    float along = across ? gl_FragCoord.x : gl_FragCoord.y;
    float scale = max(float(count) / max(_OutputSize, 1.0), 1.0);
    float centre = along * scale;  // in source texels
    float radius = kLobes * scale;
    int first = int(floor(centre - radius));
    int last = int(ceil(centre + radius));
    ivec2 fixedAt = ivec2(gl_FragCoord.xy);
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    for (int i = first; i <= last; ++i)
    {
        float w = Lanczos((float(i) + 0.5 - centre) / scale);
        if (w == 0.0) { continue; }
        int j = _Wrap > 0.5 ? ((i % count) + count) % count : clamp(i, 0, count - 1);
        ivec2 texel = across ? ivec2(j, fixedAt.y) : ivec2(fixedAt.x, j);
        sum += w * texelFetch(_MainTex, texel, 0).rgb;
        weights += w;
    }
    fragColor = vec4(clamp(sum / weights, 0.0, 1.0), 1.0);
}
#endif
