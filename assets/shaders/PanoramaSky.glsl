// The panorama sky: draws _MainTex as an equirectangular sky around the viewer. A square-ish
// picture (width / height, as an integer, is 1) is top-and-bottom stereo: the lower half is the
// left eye, and the upper half is drawn when _isRightEye is 1. A partial panorama covers only
// its area of the full sphere (_Cropped*: fractions of the full panorama, top edge from the top);
// the rest of the sky is black. Directions follow README.md.
// @property texture _MainTex black
// @property float _isRightEye 0
// @property float _CroppedLeft 0
// @property float _CroppedTop 0
// @property float _CroppedWidth 1
// @property float _CroppedHeight 1
precision highp float;

#ifdef VERTEX
#include "FullScreenVertex.glsl"
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _isRightEye;
uniform float _CroppedLeft;
uniform float _CroppedTop;
uniform float _CroppedWidth;
uniform float _CroppedHeight;
in vec2 vUV;
in vec3 vRay;
out vec4 fragColor;

#include "Equirectangular.glsl"

void main()
{
    vec2 uv = EquirectangularUV(vRay);
    float latitude = (uv.y - 0.5) * kPi;
    // From the full panorama to the stored picture's own coordinates.
    vec2 area = vec2(_CroppedLeft, 1.0 - _CroppedTop - _CroppedHeight);
    vec2 extent = max(vec2(_CroppedWidth, _CroppedHeight), vec2(1e-6));
    uv = (uv - area) / extent;
    bool inside = all(greaterThanEqual(uv, vec2(0.0))) && all(lessThanEqual(uv, vec2(1.0)));
    ivec2 size = textureSize(_MainTex, 0);
    if (size.y > 0 && size.x / size.y == 1)
    {
        uv.y = uv.y * 0.5 + (_isRightEye > 0.5 ? 0.5 : 0.0);
    }
    // Sampled everywhere so the derivatives stay defined; outside the area the sky is black.
    vec4 color = SampleEquirectangular(_MainTex, clamp(uv, 0.0, 1.0), latitude, false);
    fragColor = inside ? color : vec4(0.0, 0.0, 0.0, 1.0);
}
#endif
