/*
 * Holds the GL functions that the shader code calls, filled in by name at run time. The table in
 * GL_Shader.cpp finds the pointers by field name and offset, so a new function needs a field here
 * and an entry there.
 */
#pragma once
#include <SDL.h>
#include <SDL_opengl.h>

// The ARB shader-object entry points; null when shaders are off or missing.
struct GL_ShaderContext {
    GLenum (APIENTRY* glGetError)(void);
    PFNGLATTACHOBJECTARBPROC glAttachObjectARB;
    PFNGLCOMPILESHADERARBPROC glCompileShaderARB;
    PFNGLCREATEPROGRAMOBJECTARBPROC glCreateProgramObjectARB;
    PFNGLCREATESHADEROBJECTARBPROC glCreateShaderObjectARB;
    PFNGLDELETEOBJECTARBPROC glDeleteObjectARB;
    PFNGLGETINFOLOGARBPROC glGetInfoLogARB;
    PFNGLGETOBJECTPARAMETERIVARBPROC glGetObjectParameterivARB;
    PFNGLGETUNIFORMLOCATIONARBPROC glGetUniformLocationARB;
    PFNGLLINKPROGRAMARBPROC glLinkProgramARB;
    PFNGLSHADERSOURCEARBPROC glShaderSourceARB;
    PFNGLUNIFORM1IARBPROC glUniform1iARB;
    PFNGLUNIFORM1FARBPROC glUniform1fARB;
    PFNGLUSEPROGRAMOBJECTARBPROC glUseProgramObjectARB;
    // Decides whether fragment sources get the rectangle defines.
    SDL_bool hasTextureRectangle;
};
