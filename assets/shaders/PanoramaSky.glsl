// The panorama sky: draws _MainTex as an equirectangular sky around the viewer. A square-ish
// picture (width / height, as an integer, is 1) is top-and-bottom stereo: the lower half is the
// left eye, and the upper half is drawn when _isRightEye is 1. Directions follow README.md.
// @property texture _MainTex black
// @property float _isRightEye 0
precision highp float;

#ifdef VERTEX
#include "FullScreenVertex.glsl"
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _isRightEye;
in vec2 vUV;
in vec3 vRay;
out vec4 fragColor;

#include "Equirectangular.glsl"

void main()
{
    vec2 uv = EquirectangularUV(vRay);
    float latitude = (uv.y - 0.5) * kPi;
    ivec2 size = textureSize(_MainTex, 0);
    if (size.y > 0 && size.x / size.y == 1)
    {
        uv.y = uv.y * 0.5 + (_isRightEye > 0.5 ? 0.5 : 0.0);
    }
    fragColor = SampleEquirectangular(_MainTex, uv, latitude, false);
}
#endif
