#pragma once
#include "render/SDL_GLShader.h"

class CEngine;

// The five shader programs with their sources from the shader package, in the
// order the level render uses them. Made once; the records never move, since
// the renderer remembers the selected program by address.
class CShaderSet {
public:
    // Clears the handles and reads the ten sources from g_shaderPackage;
    // a missing entry leaves a null source.
    CShaderSet();
    CShaderSet(const CShaderSet&) = delete;
    CShaderSet& operator=(const CShaderSet&) = delete;

    CEngine* engine = nullptr;
    GL_ShaderProgram solid{};   // "solid.vert", "solid.frag"
    GL_ShaderProgram rgb{};     // "RGB.vert", "RGB.frag"
    GL_ShaderProgram yv12{};    // "YV12.vert", "YV12.frag"
    GL_ShaderProgram wave{};    // "wave.vert", "wave.frag"
    GL_ShaderProgram shadow{};  // "shadow.vert", "shadow.frag"
};
