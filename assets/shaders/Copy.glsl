// Plain copy of a texture over the whole target.
// @property texture _MainTex black
precision highp float;

#ifdef VERTEX
#include "FullScreenVertex.glsl"
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
in vec2 vUV;
in vec3 vRay;
out vec4 fragColor;
void main()
{
    fragColor = texture(_MainTex, vUV);
}
#endif
