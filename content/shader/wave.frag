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

void main()
{
    const float TWO_PI = 6.2831853;
    float phase = loopingtime / 1000.0 * TWO_PI;
    // The sway is measured in screen pixels, whatever the texture's kind
    // (rectangle coordinates in texels, or normalised, padded or not).
    vec2 pixel = gl_FragCoord.xy;
    vec2 unit = vec2(dFdx(v_texCoord).x, dFdy(v_texCoord).y);
    float dx = sin(pixel.y / 37.0 + phase * 40.0) * 3.0 + sin(pixel.y / 91.0 - phase * 20.0) * 2.0;
    float dy = cos(pixel.x / 53.0 + phase * 30.0) * 2.0;
    gl_FragColor = texture2D(tex0, v_texCoord + vec2(dx, dy) * unit) * v_color;
}
