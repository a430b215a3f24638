// The vertex stage of a pass over the whole target: one triangle covering it, uv (0, 0) at its
// lower left, and the world direction through each pixel (from uClipToWorld) for sky shaders.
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
