// Face extraction: one window of an equirectangular picture as a cube face over the whole
// target. _U_Angle is the window's horizontal centre in degrees (front 0, left 90, back 180,
// right 270), _V_Angle its vertical centre (up -90, horizon 0, down 90), the ranges its field.
// _isTranspose = 1 reads a picture stored taller than wide with its axes swapped. The face's
// bases are listed in README.md; SixSidedSkybox.glsl samples faces with the same ones.
// @property texture _MainTex black
// @property float _U_Angle 0
// @property float _U_Angle_Range 90
// @property float _V_Angle 0
// @property float _V_Angle_Range 90
// @property int _isTranspose 0
precision highp float;

#ifdef VERTEX
// One triangle covering the target; uv (0, 0) at its lower left. The view direction is affine in
// the face's coordinates, so it is made per corner and interpolated.
uniform float _U_Angle;
uniform float _U_Angle_Range;
uniform float _V_Angle;
uniform float _V_Angle_Range;
out vec2 vUV;
out vec3 vDirection;

// The engine rotation with Euler angles (pitch, yaw, 0): pitch about x first (positive tilts
// down), then yaw about y (positive turns right).
vec3 Rotate(vec3 v, float pitch, float yaw)
{
    vec3 p = vec3(v.x, v.y * cos(pitch) - v.z * sin(pitch), v.y * sin(pitch) + v.z * cos(pitch));
    return vec3(p.x * cos(yaw) + p.z * sin(yaw), p.y, -p.x * sin(yaw) + p.z * cos(yaw));
}

void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = corner;
    vec2 halfExtent = tan(radians(vec2(_U_Angle_Range, _V_Angle_Range)) * 0.5);
    vec3 local = vec3((corner * 2.0 - 1.0) * halfExtent, 1.0);
    vDirection = Rotate(local, radians(_V_Angle), radians(-_U_Angle));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform int _isTranspose;
in vec2 vUV;
in vec3 vDirection;
out vec4 fragColor;

#include "Equirectangular.glsl"

void main()
{
    vec2 uv = EquirectangularUV(vDirection);
    fragColor = SampleEquirectangular(_MainTex, uv, (uv.y - 0.5) * kPi, _isTranspose == 1);
}
#endif
