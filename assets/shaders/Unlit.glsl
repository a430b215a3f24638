// Unlit textured surface for plane renderers: _MainTex tinted by _Color, tiled by the material's
// texture scale and offset. The plane is 10 x 10 units in its object's x-z plane.
// @property texture _MainTex white
// @property color _Color 1 1 1 1
precision highp float;

#ifdef VERTEX
uniform mat4 uObjectToClip;
uniform vec4 _MainTex_ScaleOffset;
out vec2 vUV;
void main()
{
    // Two triangles from the vertex id: corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
    vec2 corner = corners[gl_VertexID];
    vUV = corner * _MainTex_ScaleOffset.xy + _MainTex_ScaleOffset.zw;
    gl_Position = uObjectToClip * vec4((corner.x - 0.5) * 10.0, 0.0, (corner.y - 0.5) * 10.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 vUV;
out vec4 fragColor;
void main()
{
    fragColor = texture(_MainTex, vUV) * _Color;
}
#endif
