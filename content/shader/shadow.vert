// Passes the fixed-function position, colour and first texture coordinate on.
varying vec4 v_color;
varying vec2 v_texCoord;

void main()
{
    gl_Position = ftransform();
    v_color = gl_Color;
    v_texCoord = vec2(gl_MultiTexCoord0);
}
