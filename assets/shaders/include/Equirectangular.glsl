// Reading an equirectangular picture: the texture coordinates of a direction and a seam-aware
// sampler. Fragment stages only (the sampler takes derivatives). See README.md for the convention.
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
    vec2 size = vec2(textureSize(picture, 0));
    if (transpose)
    {
        uv = uv.yx;
        dx = dx.yx;
        dy = dy.yx;
    }
    float footprint = max(length(dx * size), length(dy * size));
    return textureLod(picture, uv, log2(max(footprint, 1e-6)));
}
