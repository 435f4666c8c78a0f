// The texture modulated by the draw colour.
#ifdef texture2D
#extension GL_ARB_texture_rectangle : enable
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D tex0;

void main()
{
    gl_FragColor = texture2D(tex0, v_texCoord) * v_color;
}
