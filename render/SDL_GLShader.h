#pragma once
#include <SDL.h>

// The render module's shader-program calls, which libSDL2 does not have:
// compile a GLSL pair, select it for all later drawing, feed it float
// uniforms, and ask a texture's GL name.

struct SDL_Texture;

// One program, owned by the caller. The renderer remembers the selected
// program by this record's address, so it must not move while selected.
struct GL_ShaderProgram {
    Uint32 program;              // GL program object, written by compiling
    Uint32 vertexShader;         // GL vertex shader object, written by compiling
    Uint32 fragmentShader;       // GL fragment shader object, written by compiling
    const char* vertexSource;    // zero-terminated; needed only while compiling
    const char* fragmentSource;  // zero-terminated; needed only while compiling
};

extern "C" {
// Compiles and links the record's sources: 1 with no GL error pending, else 0.
int SDL_GL_CompileShader(SDL_Renderer* renderer, GL_ShaderProgram* program);
// Selects the program for every later draw; selecting the current one costs nothing.
void SDL_GL_SetShader(SDL_Renderer* renderer, GL_ShaderProgram* program);
// The location of a uniform in the selected program, -1 when there is none.
int SDL_GL_GetUniform(SDL_Renderer* renderer, const char* name);
// Sets a float uniform of the program GL has in use; -1 changes nothing.
void SDL_GL_SetUniform(SDL_Renderer* renderer, int location, float value);
// The texture's GL name, 0 for none.
unsigned SDL_GL_GetTextureID(SDL_Renderer* renderer, SDL_Texture* texture);
}
