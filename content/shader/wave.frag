// The picture seen through moving water: texture coordinates sway with a
// smooth function of the level time. loopingtime counts tenths of a second
// from 0 to 999; the sway makes a whole number of cycles in those 100 s, so
// it wraps without a jump.
#ifdef texture2D
#extension GL_ARB_texture_rectangle : enable
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D tex0;
uniform float loopingtime;

// A wave of period 1 in t, shaped like a sine (one parabola per half
// period, within 6 % of it): a handful of operations per pixel where a
// software rasterizer spends dozens on sin and cos, for a sway of a few
// pixels whose exact shape nobody sees.
float Sway(float t)
{
    float s = fract(t + 0.5) * 2.0 - 1.0;
    return 4.0 * s * (1.0 - abs(s));
}

void main()
{
    // Cycles of the sway per 100 s loop; the phase is a fraction of it.
    float loop = loopingtime / 1000.0;
    // The sway is measured in screen pixels, whatever the texture's kind
    // (rectangle coordinates in texels, or normalised, padded or not).
    vec2 pixel = gl_FragCoord.xy;
    vec2 unit = vec2(dFdx(v_texCoord).x, dFdy(v_texCoord).y);
    const float TWO_PI = 6.2831853;
    // Rows sway sideways and columns up and down, one wave each.
    float dx = Sway(pixel.y / (37.0 * TWO_PI) + loop * 40.0) * 4.0;
    float dy = Sway(pixel.x / (53.0 * TWO_PI) + loop * 30.0 + 0.25) * 2.0;
    gl_FragColor = texture2D(tex0, v_texCoord + vec2(dx, dy) * unit) * v_color;
}
