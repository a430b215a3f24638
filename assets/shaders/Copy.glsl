// Plain copy of a texture over the whole target.
// @property texture _MainTex black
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
in vec2 vUV;
in vec3 vRay;
out vec4 fragColor;
void main()
{
    fragColor = texture(_MainTex, vUV);
}
#endif
