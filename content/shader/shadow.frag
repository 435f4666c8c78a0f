// Darkness lit around the player (radius r) and around the lantern. The
// positions are logical screen pixels from the top-left; a lantern at (0, 0)
// means there is none.
#ifdef texture2D
#extension GL_ARB_texture_rectangle : enable
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D tex0;
uniform float pos_pl_x;
uniform float pos_pl_y;
uniform float pos_en_x;
uniform float pos_en_y;
uniform float r;

// Full light within inner of the centre, none beyond outer, and between them
// a ramp over the squared distance: no square root and no smoothstep, which a
// software rasterizer pays for on every pixel of the screen.
float Light(vec2 toCentre, float inner, float outer)
{
    float d2 = dot(toCentre, toCentre);
    return clamp((outer * outer - d2) / (outer * outer - inner * inner), 0.0, 1.0);
}

void main()
{
    const float AMBIENT = 0.06;
    const float LANTERN_RADIUS = 190.0;
    vec2 here = gl_FragCoord.xy;
    float radius = max(r, 1.0);
    float light = Light(here - vec2(pos_pl_x, pos_pl_y), radius * 0.55, radius);
    float lanternOn = (pos_en_x != 0.0 || pos_en_y != 0.0) ? 0.9 : 0.0;
    light = max(light, Light(here - vec2(pos_en_x, pos_en_y), LANTERN_RADIUS * 0.4, LANTERN_RADIUS) * lanternOn);
    light = max(light, AMBIENT);
    vec4 colour = texture2D(tex0, v_texCoord) * v_color;
    gl_FragColor = vec4(colour.rgb * light, colour.a);
}
