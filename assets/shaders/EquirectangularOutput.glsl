// The equirectangular output pass: rewrites a saved picture as a 2:1 equirectangular picture
// over the whole target. A picture stored taller than wide is read with its axes swapped
// (_isTranspose = 1); otherwise it is stretched to the target as it is. See README.md.
// @property texture _MainTex black
// @property int _isTranspose 0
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
uniform int _isTranspose;
in vec2 vUV;
in vec3 vRay;
out vec4 fragColor;
void main()
{
    // A plain transpose of the landscape picture (see README.md).
    vec2 uv = _isTranspose == 1 ? vec2(1.0) - vUV.yx : vUV;
    fragColor = vec4(texture(_MainTex, uv).rgb, 1.0);
}
#endif
