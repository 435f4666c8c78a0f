// The render interface's core: the driver list, creating and destroying a
// renderer, the draw colour and blend mode, the info, clear and present.
#include <SDL.h>

#include "render/SDL_Renderer.h"
#include "render/SDL_Texture.h"
#include "render/opengl/GL_Backend.h"

// A live renderer's magic field holds this object's address; the value stored here plays no part
// in that.
const char rendererMagic = 0;
const char textureMagic = 0;

namespace {

const char* const kRenderDataKey = "_SDL_WindowRenderData";

// The software rasteriser is not part of this build: its entry stays in the
// list, and creating it reports so.
SDL_Renderer* SW_CreateRenderer(SDL_Window*, Uint32)
{
    SDL_SetError("The software renderer is not available in this build");
    return nullptr;
}

// The position is the index callers pass in and also the order in which drivers are tried, so GL
// comes first.
const SDL_RenderDriver* const kDrivers[] = {&GL_RenderDriver, &SW_RenderDriver};
const int kNumDrivers = SDL_arraysize(kDrivers);

}  // namespace

const SDL_RenderDriver GL_RenderDriver = {
    GL_CreateRenderer,
    {"opengl",
     SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
     1,
     {SDL_PIXELFORMAT_ARGB8888},
     0,
     0}};

const SDL_RenderDriver SW_RenderDriver = {
    SW_CreateRenderer,
    {"software",
     SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE,
     8,
     {SDL_PIXELFORMAT_RGB555, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB888,
      SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA8888,
      SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGRA8888},
     0,
     0}};

int SDL_GetNumRenderDrivers(void)
{
    return kNumDrivers;
}

int SDL_GetRenderDriverInfo(int index, SDL_RendererInfo* info)
{
    if (index < 0 || index >= kNumDrivers) {
        return SDL_SetError("index must be in the range of 0 - %d", kNumDrivers - 1);
    }
    *info = kDrivers[index]->info;
    return 0;
}

SDL_Renderer* SDL_GetRenderer(SDL_Window* window)
{
    return static_cast<SDL_Renderer*>(SDL_GetWindowData(window, kRenderDataKey));
}

// A negative index lets the driver hint choose, then the flags; an index from 0 names the driver
// outright and its flags are not compared. The driver's create function supplies the renderer, and
// the shared fields are set here afterwards.
SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags)
{
    if (!window) {
        SDL_SetError("Invalid window");
        return nullptr;
    }
    if (SDL_GetRenderer(window)) {
        SDL_SetError("Renderer already associated with window");
        return nullptr;
    }

    // The hint overrides the caller's flag and has to be applied before the search, because the
    // flags also filter drivers: with PRESENTVSYNC set, the software entry, which does not list
    // it, is passed over.
    const char* vsync = SDL_GetHint(SDL_HINT_RENDER_VSYNC);
    if (vsync) {
        if (*vsync == '0') {
            flags &= ~SDL_RENDERER_PRESENTVSYNC;
        } else {
            flags |= SDL_RENDERER_PRESENTVSYNC;
        }
    }

    SDL_Renderer* renderer = nullptr;
    if (index < 0) {
        const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (hint) {
            for (const SDL_RenderDriver* driver : kDrivers) {
                if (SDL_strcasecmp(hint, driver->info.name) == 0) {
                    // The named driver is made as asked, whatever its flags.
                    renderer = driver->CreateRenderer(window, flags);
                    // A named driver that fails leaves renderer null, and the search by flags
                    // below takes over.
                    break;
                }
            }
        }
        if (!renderer) {
            for (const SDL_RenderDriver* driver : kDrivers) {
                // Every requested bit must be offered: ACCELERATED with PRESENTVSYNC fits only the
                // GL entry, SOFTWARE only the other, and 0 fits both.
                if ((driver->info.flags & flags) == flags) {
                    renderer = driver->CreateRenderer(window, flags);
                    if (renderer) {
                        break;
                    }
                }
            }
        }
        if (!renderer) {
            // This replaces whatever error a driver set; with an explicit index the driver's error
            // is kept.
            SDL_SetError("Couldn't find matching render driver");
            return nullptr;
        }
    } else {
        if (index >= kNumDrivers) {
            SDL_SetError("index must be -1 or in the range of 0 - %d", kNumDrivers - 1);
            return nullptr;
        }
        renderer = kDrivers[index]->CreateRenderer(window, flags);
        if (!renderer) {
            return nullptr;
        }
    }

    renderer->magic = &rendererMagic;
    renderer->window = window;
    renderer->scale.x = 1.0f;
    renderer->scale.y = 1.0f;
    // hidden starts from the window's present state; clear and present do nothing while it is set.
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) {
        renderer->hidden = SDL_TRUE;
    } else {
        renderer->hidden = SDL_FALSE;
    }
    // From here SDL_GetRenderer finds the renderer, and a second create for this window is
    // refused.
    SDL_SetWindowData(window, kRenderDataKey, renderer);
    SDL_RenderSetViewport(renderer, nullptr);
    // The watch holds the renderer pointer, so destroying must remove it with the same callback
    // and pointer.
    SDL_AddEventWatch(RendererEventWatch, renderer);
    SDL_LogInfo(SDL_LOG_CATEGORY_RENDER, "Created renderer: %s", renderer->info.name);
    return renderer;
}

SDL_Renderer* SDL_CreateSoftwareRenderer(SDL_Surface*)
{
    return SW_CreateRenderer(nullptr, 0);
}

int SDL_CreateWindowAndRenderer(int width, int height, Uint32 windowFlags, SDL_Window** window,
                                SDL_Renderer** renderer)
{
    *window = SDL_CreateWindow(nullptr, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                               height, windowFlags);
    if (!*window) {
        *renderer = nullptr;
        return -1;
    }
    *renderer = SDL_CreateRenderer(*window, -1, 0);
    // The window is kept when only the renderer fails; *window still points to it and the caller
    // has to destroy it.
    if (!*renderer) {
        return -1;
    }
    return 0;
}

// The order matters: the event watch goes first so that no event reaches a renderer being taken
// apart, textures go while the back end still exists, and the back end's own destroy comes last.
// The pointer must not be used afterwards.
void SDL_DestroyRenderer(SDL_Renderer* renderer)
{
    CHECK_RENDERER_MAGIC(renderer, );

    SDL_DelEventWatch(RendererEventWatch, renderer);
    // Each destroy unlinks the head; partners follow their texture.
    while (renderer->textures) {
        SDL_DestroyTexture(renderer->textures);
    }
    if (renderer->window) {
        // Without this the window would keep a dangling pointer and refuse a new renderer.
        SDL_SetWindowData(renderer->window, kRenderDataKey, nullptr);
    }
    renderer->magic = nullptr;
    renderer->DestroyRenderer(renderer);
}

int SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    *info = renderer->info;
    return 0;
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    renderer->drawColor.r = r;
    renderer->drawColor.g = g;
    renderer->drawColor.b = b;
    renderer->drawColor.a = a;
    return 0;
}

int SDL_GetRenderDrawColor(SDL_Renderer* renderer, Uint8* r, Uint8* g, Uint8* b, Uint8* a)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    // A null pointer skips that channel, so a caller can ask for alpha alone.
    if (r) {
        *r = renderer->drawColor.r;
    }
    if (g) {
        *g = renderer->drawColor.g;
    }
    if (b) {
        *b = renderer->drawColor.b;
    }
    if (a) {
        *a = renderer->drawColor.a;
    }
    return 0;
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode blendMode)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    renderer->blendMode = blendMode;
    return 0;
}

int SDL_GetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode* blendMode)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    *blendMode = renderer->blendMode;
    return 0;
}

int SDL_RenderClear(SDL_Renderer* renderer)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    // Counts as success, so a loop drawing to a hidden window sees no error.
    if (renderer->hidden) {
        return 0;
    }
    return renderer->RenderClear(renderer);
}

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    CHECK_RENDERER_MAGIC(renderer, );
    if (renderer->hidden) {
        return;
    }
    renderer->RenderPresent(renderer);
}
