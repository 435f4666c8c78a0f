#pragma once
// The OpenGL back end's record of one texture, kept in SDL_Texture::driverData.
#include <SDL.h>
#include <SDL_opengl.h>

struct GL_FBOList;

struct GL_TextureData {
    GLuint texture;       // GL texture (the Y plane of YV12 and IYUV)
    GLenum target;        // GL_TEXTURE_RECTANGLE_ARB or GL_TEXTURE_2D
    GLfloat texw, texh;   // texture-coordinate extent of the whole image
    GLenum format;        // upload format
    GLenum formatType;    // upload pixel type
    void* pixels;         // streaming buffer (streaming access only)
    int pitch;            // bytes per row of pixels: width times bytes per pixel
    SDL_Rect lockedRect;  // rectangle of the last lock
    int yuv;              // 1 for YV12 and IYUV
    GLuint uTexture;      // half-size U plane
    GLuint vTexture;      // half-size V plane
    GL_FBOList* fbo;      // framebuffer node for this size (target access); the renderer's
};
