// The six-sided skybox: a sky of six cube faces, each a texture seen from inside the cube.
// Face bases (forward, right along s, up along t) are those of FaceExtraction.glsl and
// README.md, so a sky of the six faces of a picture matches the panorama sky of it.
// @property texture _FrontTex black
// @property texture _BackTex black
// @property texture _LeftTex black
// @property texture _RightTex black
// @property texture _UpTex black
// @property texture _DownTex black
precision highp float;

#ifdef VERTEX
#include "FullScreenVertex.glsl"
#endif

#ifdef FRAGMENT
uniform sampler2D _FrontTex;
uniform sampler2D _BackTex;
uniform sampler2D _LeftTex;
uniform sampler2D _RightTex;
uniform sampler2D _UpTex;
uniform sampler2D _DownTex;
in vec2 vUV;
in vec3 vRay;
out vec4 fragColor;

vec2 FaceUV(vec3 d, vec3 forward, vec3 right, vec3 up)
{
    float depth = dot(d, forward);
    return (vec2(dot(d, right), dot(d, up)) / depth + 1.0) * 0.5;
}

void main()
{
    vec3 d = normalize(vRay);
    vec3 a = abs(d);
    // Faces are sampled at their top level: a sky magnifies them, and a branch per face has
    // no reliable derivatives.
    if (a.z >= a.x && a.z >= a.y)
    {
        fragColor = d.z > 0.0 ? textureLod(_FrontTex, FaceUV(d, vec3(0, 0, 1), vec3(1, 0, 0), vec3(0, 1, 0)), 0.0)
                              : textureLod(_BackTex, FaceUV(d, vec3(0, 0, -1), vec3(-1, 0, 0), vec3(0, 1, 0)), 0.0);
    }
    else if (a.x >= a.y)
    {
        fragColor = d.x > 0.0 ? textureLod(_RightTex, FaceUV(d, vec3(1, 0, 0), vec3(0, 0, -1), vec3(0, 1, 0)), 0.0)
                              : textureLod(_LeftTex, FaceUV(d, vec3(-1, 0, 0), vec3(0, 0, 1), vec3(0, 1, 0)), 0.0);
    }
    else
    {
        fragColor = d.y > 0.0 ? textureLod(_UpTex, FaceUV(d, vec3(0, 1, 0), vec3(1, 0, 0), vec3(0, 0, -1)), 0.0)
                              : textureLod(_DownTex, FaceUV(d, vec3(0, -1, 0), vec3(1, 0, 0), vec3(0, 0, 1)), 0.0);
    }
}
#endif
