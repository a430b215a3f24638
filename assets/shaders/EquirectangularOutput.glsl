// The equirectangular output pass: rewrites a saved picture as a 2:1 equirectangular picture
// over the whole target. A picture stored taller than wide is read with its axes swapped
// (_isTranspose = 1); otherwise it is stretched to the target as it is. See README.md.
// @property texture _MainTex black
// @property int _isTranspose 0
precision highp float;

#ifdef VERTEX
#include "FullScreenVertex.glsl"
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform int _isTranspose;
in vec2 vUV;
in vec3 vRay;
out vec4 fragColor;
void main()
{
    vec2 uv = _isTranspose == 1 ? vUV.yx : vUV;
    fragColor = vec4(texture(_MainTex, uv).rgb, 1.0);
}
#endif
