#pragma once
#include <SDL_opengl.h>

// One framebuffer object per render-target size, shared by every target of
// that size; newest first.
struct GL_FBOList {
    int width;
    int height;
    GLuint framebuffer;
    GL_FBOList* next;
};
