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
// One triangle covering the target; uv (0, 0) at its lower left.
uniform mat4 uClipToWorld;
out vec2 vUV;
out vec3 vRay;
void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = corner;
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 far = uClipToWorld * vec4(ndc, 1.0, 1.0);
    vRay = far.xyz / far.w;
    gl_Position = vec4(ndc, 0.0, 1.0);
}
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

// Equirectangular texture coordinates of a direction (see README.md for the convention).
const float kPi = 3.14159265358979;
vec2 EquirectangularUV(vec3 direction)
{
    vec3 d = normalize(direction);
    float longitude = atan(d.x, d.z);
    float latitude = asin(clamp(d.y, -1.0, 1.0));
    return vec2(0.5 + longitude / (2.0 * kPi), 0.5 + latitude / kPi);
}

// Samples across the seam behind the viewer without a line: the derivative of u is taken
// from whichever side of the seam is continuous. Towards the poles a step in u covers less and
// less of the view (cos latitude, in radians), so the u derivative is scaled by it; else the poles would be
// drawn from a needlessly coarse level.
vec4 SampleEquirectangular(sampler2D picture, vec2 uv, float latitude, bool transpose)
{
    vec2 dx = dFdx(uv);
    vec2 dy = dFdy(uv);
    if (abs(dx.x) > 0.5) { dx.x -= sign(dx.x); }
    if (abs(dy.x) > 0.5) { dy.x -= sign(dy.x); }
    float shrink = max(cos(latitude), 0.0);
    dx.x *= shrink;
    dy.x *= shrink;
    if (transpose)
    {
        return textureGrad(picture, uv.yx, dx.yx, dy.yx);
    }
    return textureGrad(picture, uv, dx, dy);
}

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
