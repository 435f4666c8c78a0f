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

void main()
{
    const float AMBIENT = 0.06;
    const float LANTERN_RADIUS = 190.0;
    vec2 here = gl_FragCoord.xy;
    float radius = max(r, 1.0);
    float light = 1.0 - smoothstep(radius * 0.55, radius, distance(here, vec2(pos_pl_x, pos_pl_y)));
    if (pos_en_x != 0.0 || pos_en_y != 0.0) {
        float lantern = 1.0 - smoothstep(LANTERN_RADIUS * 0.4, LANTERN_RADIUS, distance(here, vec2(pos_en_x, pos_en_y)));
        light = max(light, lantern * 0.9);
    }
    light = max(light, AMBIENT);
    vec4 colour = texture2D(tex0, v_texCoord) * v_color;
    gl_FragColor = vec4(colour.rgb * light, colour.a);
}
