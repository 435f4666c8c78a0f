// A picture in three planes (Y full size, U and V half size) turned into RGB
// with the BT.601 studio-range coefficients.
#ifdef texture2D
#extension GL_ARB_texture_rectangle : enable
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;

void main()
{
#ifdef texture2D
    // Rectangle textures: the chroma planes have half the pixels.
    vec2 chroma = v_texCoord * 0.5;
#else
    vec2 chroma = v_texCoord;
#endif
    float y = 1.164 * (texture2D(tex0, v_texCoord).r - 0.0625);
    float u = texture2D(tex1, chroma).r - 0.5;
    float v = texture2D(tex2, chroma).r - 0.5;
    vec3 rgb = vec3(y + 1.596 * v, y - 0.391 * u - 0.813 * v, y + 2.018 * u);
    gl_FragColor = vec4(rgb, 1.0) * v_color;
}
