#pragma once
#include <SDL.h>

#include <string>

struct GL_ShaderProgram;

namespace rendertest {

// One call that reached the renderer's back end while a Recorder was on.
struct Call {
    enum Kind { kSelect, kLookup, kSetUniform, kCopy, kFill } kind;
    SDL_Texture* target = nullptr;             // drawn into at the time; null for the window
    const GL_ShaderProgram* program = nullptr; // kSelect
    std::string name;                          // kLookup's name; kSetUniform's, from its lookup
    int location = -1;                         // kLookup's result, kSetUniform's argument
    float value = 0;                           // kSetUniform
    SDL_Texture* texture = nullptr;            // kCopy
    SDL_Rect src{};                            // kCopy
    SDL_FRect dst{};                           // kCopy, kFill
};

}  // namespace rendertest
