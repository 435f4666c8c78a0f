#pragma once
#include <SDL.h>

#include "render/SDL_RenderDriver.h"

// The renderer record of our render module and the checks every call of the
// render interface makes. SDL's public records (SDL_RendererInfo, SDL_Rect,
// SDL_FPoint, SDL_FRect) are reused; the renderer and texture records are ours.

struct SDL_Texture;
struct GL_ShaderProgram;

struct SDL_Renderer {
    // &rendererMagic while the renderer is live, null once destruction began.
    const void* magic;

    // Back-end operations, in this order; a slot may be null.
    void (*WindowEvent)(SDL_Renderer* renderer, const SDL_WindowEvent* event);
    int (*GetOutputSize)(SDL_Renderer* renderer, int* w, int* h);
    int (*CreateTexture)(SDL_Renderer* renderer, SDL_Texture* texture);
    int (*SetTextureColorMod)(SDL_Renderer* renderer, SDL_Texture* texture);
    int (*SetTextureAlphaMod)(SDL_Renderer* renderer, SDL_Texture* texture);
    int (*SetTextureBlendMode)(SDL_Renderer* renderer, SDL_Texture* texture);
    int (*UpdateTexture)(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* rect,
                         const void* pixels, int pitch);
    int (*UpdateTextureYUV)(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* rect,
                            const Uint8* yPlane, int yPitch, const Uint8* uPlane, int uPitch,
                            const Uint8* vPlane, int vPitch);
    int (*LockTexture)(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* rect,
                       void** pixels, int* pitch);
    void (*UnlockTexture)(SDL_Renderer* renderer, SDL_Texture* texture);
    int (*SetRenderTarget)(SDL_Renderer* renderer, SDL_Texture* texture);
    int (*UpdateViewport)(SDL_Renderer* renderer);
    int (*UpdateClipRect)(SDL_Renderer* renderer);
    int (*RenderClear)(SDL_Renderer* renderer);
    int (*RenderDrawPoints)(SDL_Renderer* renderer, const SDL_FPoint* points, int count);
    int (*RenderDrawLines)(SDL_Renderer* renderer, const SDL_FPoint* points, int count);
    int (*RenderFillRects)(SDL_Renderer* renderer, const SDL_FRect* rects, int count);
    int (*RenderCopy)(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                      const SDL_FRect* dstrect);
    int (*RenderCopyEx)(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                        const SDL_FRect* dstrect, double angle, const SDL_FPoint* center,
                        SDL_RendererFlip flip);
    int (*RenderReadPixels)(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format,
                            void* pixels, int pitch);
    void (*RenderPresent)(SDL_Renderer* renderer);
    void (*DestroyTexture)(SDL_Renderer* renderer, SDL_Texture* texture);
    void (*DestroyRenderer)(SDL_Renderer* renderer);
    void (*SetShader)(SDL_Renderer* renderer, GL_ShaderProgram* program);
    void (*SetUniform)(SDL_Renderer* renderer, int location, float value);
    int (*GetUniform)(SDL_Renderer* renderer, const char* name);
    unsigned (*GetTextureID)(SDL_Texture* texture);
    int (*CompileShader)(SDL_Renderer* renderer, GL_ShaderProgram* program);
    int (*BindTexture)(SDL_Renderer* renderer, SDL_Texture* texture, float* texw, float* texh);
    int (*UnbindTexture)(SDL_Renderer* renderer, SDL_Texture* texture);

    SDL_RendererInfo info;
    SDL_Window* window;          // null for a renderer on a surface
    Uint32 hidden;               // clear and present do nothing while set

    int logicalWidth;
    int logicalHeight;
    int logicalWidthBackup;
    int logicalHeightBackup;
    SDL_Rect viewport;           // output pixels
    SDL_Rect viewportBackup;
    SDL_Rect clipRect;           // output pixels; all zero: no clipping
    SDL_Rect clipRectBackup;
    SDL_FPoint scale;            // x, y
    SDL_FPoint scaleBackup;

    SDL_Texture* textures;       // head of the texture list
    SDL_Texture* target;         // drawn into, or null for the window

    SDL_Color drawColor;         // clears, points, lines, fills
    SDL_BlendMode blendMode;     // of points, lines and fills
    void* driverData;            // GL_RenderData for the "opengl" driver
};

// The addresses of these two bytes tag live renderers and textures.
extern const char rendererMagic;
extern const char textureMagic;

// The drivers in list order: "opengl", then "software".
extern const SDL_RenderDriver GL_RenderDriver;
extern const SDL_RenderDriver SW_RenderDriver;

// True when the pointer is a live renderer of this module.
inline bool SDL_IsRenderer(const SDL_Renderer* renderer)
{
    return renderer && renderer->magic == &rendererMagic;
}

// Fails the calling function with "Invalid renderer" unless the renderer is
// live; pass nothing as retval in a function without a result.
#define CHECK_RENDERER_MAGIC(renderer, retval)  \
    if (!SDL_IsRenderer(renderer)) {            \
        SDL_SetError("Invalid renderer");       \
        return retval;                          \
    }

// Fails the calling function with "Invalid texture" unless the texture is
// live (needs the full SDL_Texture record).
#define CHECK_TEXTURE_MAGIC(texture, retval)                        \
    if (!(texture) || (texture)->magic != &textureMagic) {          \
        SDL_SetError("Invalid texture");                            \
        return retval;                                              \
    }

// Redoes the letterboxing of the logical size into the output; -1 when the
// output size cannot be had.
int UpdateLogicalSize(SDL_Renderer* renderer);
// The renderer's event watch: window size and visibility, mouse positions.
int RendererEventWatch(void* userdata, SDL_Event* event);
