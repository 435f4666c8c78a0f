// The five shader-program calls: each forwards to its renderer slot. A
// renderer without the slot (or no renderer at all) makes no GL call.
#include "render/SDL_GLShader.h"
#include "render/SDL_Renderer.h"

int SDL_GL_CompileShader(SDL_Renderer* renderer, GL_ShaderProgram* program)
{
    if (!renderer || !renderer->CompileShader) {
        return 0;
    }
    return renderer->CompileShader(renderer, program);
}

void SDL_GL_SetShader(SDL_Renderer* renderer, GL_ShaderProgram* program)
{
    if (renderer && renderer->SetShader) {
        renderer->SetShader(renderer, program);
    }
}

int SDL_GL_GetUniform(SDL_Renderer* renderer, const char* name)
{
    if (!renderer || !renderer->GetUniform) {
        return -1;
    }
    return renderer->GetUniform(renderer, name);
}

void SDL_GL_SetUniform(SDL_Renderer* renderer, int location, float value)
{
    if (renderer && renderer->SetUniform) {
        renderer->SetUniform(renderer, location, value);
    }
}

unsigned SDL_GL_GetTextureID(SDL_Renderer* renderer, SDL_Texture* texture)
{
    if (!renderer || !renderer->GetTextureID) {
        return 0;
    }
    return renderer->GetTextureID(texture);
}
