// The mapping from logical coordinates to output pixels: logical size with
// its letterboxing, viewport, clip rectangle, scale, output size, render
// targets, and the event watch that follows the window.
#include <climits>
#include <cmath>

#include "render/SDL_Renderer.h"
#include "render/SDL_Texture.h"

namespace {

// A converted coordinate as an int: values beyond the int range (an extreme
// scale) saturate, and a NaN (a NaN scale) reads as 0, instead of being an
// undefined conversion.
int SaturateToInt(double value)
{
    // Tested first: comparisons with NaN are false, so it would pass both range checks and reach
    // the conversion.
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= double(INT_MIN)) {
        return INT_MIN;
    }
    if (value >= double(INT_MAX)) {
        return INT_MAX;
    }
    return int(value);
}

// Logical to output: positions round down, sizes up; the product is formed
// in single precision.
int ToOutputPosition(int value, float scale)
{
    // Floor rather than truncation rounds the same way on both sides of zero: -3 at 0.5 is -1.5
    // and gives -2.
    return SaturateToInt(std::floor(double(float(value) * scale)));
}

// Rounding up keeps a small size from vanishing: 1 at 0.25 gives 1, not 0.
int ToOutputSize(int value, float scale)
{
    return SaturateToInt(std::ceil(double(float(value) * scale)));
}

// Output to logical, truncated; a zero scale maps everything to 0.
int ToLogical(int value, float scale)
{
    if (scale == 0.0f) {
        return 0;
    }
    return SaturateToInt(double(float(value) / scale));
}

// The letterboxed viewport (output pixels) and scale of a logical size in an
// output size; false when the output is empty.
bool ComputeLetterbox(int logicalW, int logicalH, int outW, int outH, SDL_Rect* viewport, float* scale)
{
    // Guards the division by outH below. The logical height is nonzero because
    // SDL_RenderSetLogicalSize takes a 0 as switching off.
    if (outW <= 0 || outH <= 0) {
        return false;
    }
    const float want = float(logicalW) / float(logicalH);
    const float real = float(outW) / float(outH);
    if (std::fabs(want - real) < 0.0001f) {
        *scale = float(outW) / float(logicalW);
        *viewport = {0, 0, outW, outH};
    } else if (want > real) {
        // Bars above and below.
        *scale = float(outW) / float(logicalW);
        // For 640x480 in 800x800 the width fits at scale 1.25, the height becomes 600 and y is
        // 100.
        viewport->x = 0;
        viewport->w = outW;
        viewport->h = SaturateToInt(std::ceil(double(float(logicalH) * *scale)));
        viewport->y = (outH - viewport->h) / 2;
    } else {
        // Bars left and right.
        *scale = float(outH) / float(logicalH);
        // For 640x480 in 1280x720 the height fits at scale 1.5, the width becomes 960 and x is
        // 160.
        viewport->y = 0;
        viewport->h = outH;
        viewport->w = SaturateToInt(std::ceil(double(float(logicalW) * *scale)));
        viewport->x = (outW - viewport->w) / 2;
    }
    return true;
}

// The window's own size in output pixels, whatever the target.
int GetWindowOutputSize(SDL_Renderer* renderer, int* w, int* h)
{
    // The driver is asked first, since its output in pixels can differ from the window size on
    // high-DPI displays.
    if (renderer->GetOutputSize) {
        return renderer->GetOutputSize(renderer, w, h);
    }
    if (renderer->window) {
        SDL_GetWindowSize(renderer->window, w, h);
        return 0;
    }
    return SDL_SetError("Renderer doesn't support querying output size");
}

// The target decides which fields describe the window: without one the live viewport and scale,
// with one the backups that SDL_SetRenderTarget restores later.
void HandleSizeChanged(SDL_Renderer* renderer)
{
    // The target test is needed because logicalWidth holds the target's width while one is set.
    if (renderer->logicalWidth && !renderer->target) {
        UpdateLogicalSize(renderer);
        return;
    }
    int w = 0, h = 0;
    // Asks for the window directly; SDL_GetRendererOutputSize would give the target's size.
    if (GetWindowOutputSize(renderer, &w, &h) < 0) {
        return;
    }
    if (renderer->target) {
        // The window's mapping waits in the backups while a target is set.
        if (renderer->logicalWidthBackup) {
            SDL_Rect viewport;
            float scale;
            if (ComputeLetterbox(renderer->logicalWidthBackup, renderer->logicalHeightBackup, w, h,
                                 &viewport, &scale)) {
                renderer->viewportBackup = viewport;
                renderer->scaleBackup.x = scale;
                renderer->scaleBackup.y = scale;
            }
        } else {
            renderer->viewportBackup = {0, 0, w, h};
        }
        return;
    }
    renderer->viewport = {0, 0, w, h};
    renderer->UpdateViewport(renderer);
}

// Removes the viewport origin, then the scale: x 400 with viewport.x 160 and scale 1.5 gives 160.
// A point in the left bar comes out negative, x 100 giving -40. The difference is taken in double,
// so it cannot overflow int.
void ConvertMousePosition(SDL_Renderer* renderer, Sint32* x, Sint32* y)
{
    *x = ToLogical(SaturateToInt(double(*x) - renderer->viewport.x), renderer->scale.x);
    *y = ToLogical(SaturateToInt(double(*y) - renderer->viewport.y), renderer->scale.y);
}

// A relative motion keeps its direction: at least one logical pixel.
Sint32 ConvertRelativeMotion(Sint32 value, float scale)
{
    if (value == 0 || scale == 0.0f) {
        return value;
    }
    // At scale 1.5 a motion of 1 truncates to 0 and is raised to 1, -1 likewise stays -1, and 6
    // gives 4.
    const int converted = SaturateToInt(double(float(value) / scale));
    if (value > 0) {
        return converted < 1 ? 1 : converted;
    }
    return converted > -1 ? -1 : converted;
}

}  // namespace

// Lays the logical size out in the current output, the target's or the window's, and derives
// viewport and scale from it. Both logical dimensions must be nonzero.
int UpdateLogicalSize(SDL_Renderer* renderer)
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) < 0) {
        return -1;
    }
    SDL_Rect viewport;
    float scale;
    if (!ComputeLetterbox(renderer->logicalWidth, renderer->logicalHeight, w, h, &viewport, &scale)) {
        // Nothing to map into (a minimised window); the next size change redoes it.
        return 0;
    }
    // The viewport is already in output pixels, but SDL_RenderSetViewport multiplies by the scale:
    // at 1.5 an x of 160 would turn into 240. Hence scale 1 during the call and the real scale
    // after it.
    renderer->scale.x = 1.0f;
    renderer->scale.y = 1.0f;
    SDL_RenderSetViewport(renderer, &viewport);
    renderer->scale.x = scale;
    renderer->scale.y = scale;
    return 0;
}

int SDL_RenderSetLogicalSize(SDL_Renderer* renderer, int w, int h)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    // A zero in either dimension switches the logical size off and returns to the whole output at
    // scale 1.
    if (!w || !h) {
        renderer->logicalWidth = 0;
        renderer->logicalHeight = 0;
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
        return 0;
    }
    // Stored before the layout, which reads them, and kept when the output is empty so that a
    // later size change can use them.
    renderer->logicalWidth = w;
    renderer->logicalHeight = h;
    return UpdateLogicalSize(renderer);
}

void SDL_RenderGetLogicalSize(SDL_Renderer* renderer, int* w, int* h)
{
    CHECK_RENDERER_MAGIC(renderer, );
    if (w) {
        *w = renderer->logicalWidth;
    }
    if (h) {
        *h = renderer->logicalHeight;
    }
}

// The viewport is stored in output pixels, so a later scale change does not move it. Null takes
// the whole output, whose size is already in pixels and is not scaled.
int SDL_RenderSetViewport(SDL_Renderer* renderer, const SDL_Rect* rect)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (rect) {
        renderer->viewport.x = ToOutputPosition(rect->x, renderer->scale.x);
        renderer->viewport.y = ToOutputPosition(rect->y, renderer->scale.y);
        renderer->viewport.w = ToOutputSize(rect->w, renderer->scale.x);
        renderer->viewport.h = ToOutputSize(rect->h, renderer->scale.y);
    } else {
        renderer->viewport.x = 0;
        renderer->viewport.y = 0;
        if (SDL_GetRendererOutputSize(renderer, &renderer->viewport.w, &renderer->viewport.h) < 0) {
            return -1;
        }
    }
    return renderer->UpdateViewport(renderer);
}

// Converts back with the current scale and truncates, so a value may not return exactly: at scale
// 1.5 an x of 3 is stored as 4 and reads 2, while a width of 3 is stored as 5 and reads 3.
void SDL_RenderGetViewport(SDL_Renderer* renderer, SDL_Rect* rect)
{
    CHECK_RENDERER_MAGIC(renderer, );
    if (rect) {
        rect->x = ToLogical(renderer->viewport.x, renderer->scale.x);
        rect->y = ToLogical(renderer->viewport.y, renderer->scale.y);
        rect->w = ToLogical(renderer->viewport.w, renderer->scale.x);
        rect->h = ToLogical(renderer->viewport.h, renderer->scale.y);
    }
}

int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (rect) {
        renderer->clipRect.x = ToOutputPosition(rect->x, renderer->scale.x);
        renderer->clipRect.y = ToOutputPosition(rect->y, renderer->scale.y);
        renderer->clipRect.w = ToOutputSize(rect->w, renderer->scale.x);
        renderer->clipRect.h = ToOutputSize(rect->h, renderer->scale.y);
    } else {
        // No clip is stored as an all-zero rectangle, which SDL_RenderGetClipRect then reports.
        renderer->clipRect = {0, 0, 0, 0};
    }
    return renderer->UpdateClipRect(renderer);
}

void SDL_RenderGetClipRect(SDL_Renderer* renderer, SDL_Rect* rect)
{
    CHECK_RENDERER_MAGIC(renderer, );
    if (rect) {
        rect->x = ToLogical(renderer->clipRect.x, renderer->scale.x);
        rect->y = ToLogical(renderer->clipRect.y, renderer->scale.y);
        rect->w = ToLogical(renderer->clipRect.w, renderer->scale.x);
        rect->h = ToLogical(renderer->clipRect.h, renderer->scale.y);
    }
}

// Changes just the factor for later conversions; viewport and clip rectangle keep their pixels.
// The next layout by UpdateLogicalSize overwrites these values.
int SDL_RenderSetScale(SDL_Renderer* renderer, float scaleX, float scaleY)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    renderer->scale.x = scaleX;
    renderer->scale.y = scaleY;
    return 0;
}

void SDL_RenderGetScale(SDL_Renderer* renderer, float* scaleX, float* scaleY)
{
    CHECK_RENDERER_MAGIC(renderer, );
    if (scaleX) {
        *scaleX = renderer->scale.x;
    }
    if (scaleY) {
        *scaleY = renderer->scale.y;
    }
}

int SDL_GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (renderer->target) {
        return SDL_QueryTexture(renderer->target, nullptr, nullptr, w, h);
    }
    return GetWindowOutputSize(renderer, w, h);
}

// Needs both the driver's function and the flag. A null renderer gives false, which also makes
// this the null check of SDL_SetRenderTarget.
SDL_bool SDL_RenderTargetSupported(SDL_Renderer* renderer)
{
    if (!renderer || !renderer->SetRenderTarget) {
        return SDL_FALSE;
    }
    return (renderer->info.flags & SDL_RENDERER_TARGETTEXTURE) ? SDL_TRUE : SDL_FALSE;
}

int SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture)
{
    if (!SDL_RenderTargetSupported(renderer)) {
        return SDL_Unsupported();
    }
    if (texture == renderer->target) {
        return 0;
    }
    if (texture) {
        CHECK_TEXTURE_MAGIC(texture, -1);
        if (renderer != texture->renderer) {
            return SDL_SetError("Texture was not created with this renderer");
        }
        if (texture->access != SDL_TEXTUREACCESS_TARGET) {
            return SDL_SetError("Texture not created with SDL_TEXTUREACCESS_TARGET");
        }
        // The driver created the partner, not the converted texture, so the partner becomes the
        // target.
        if (texture->native) {
            texture = texture->native;
        }
    }

    // Saved just when leaving the window. A change from one target to another must keep the
    // backups, or the first target's mapping would replace the window's.
    if (texture && !renderer->target) {
        renderer->viewportBackup = renderer->viewport;
        renderer->clipRectBackup = renderer->clipRect;
        renderer->scaleBackup = renderer->scale;
        renderer->logicalWidthBackup = renderer->logicalWidth;
        renderer->logicalHeightBackup = renderer->logicalHeight;
    }
    renderer->target = texture;
    if (renderer->SetRenderTarget(renderer, texture) < 0) {
        return -1;
    }

    if (texture) {
        renderer->viewport = {0, 0, texture->w, texture->h};
        renderer->scale.x = 1.0f;
        renderer->scale.y = 1.0f;
        renderer->logicalWidth = texture->w;
        renderer->logicalHeight = texture->h;
    } else {
        // HandleSizeChanged may have renewed the viewport and scale backups if the window was
        // resized meanwhile.
        renderer->viewport = renderer->viewportBackup;
        renderer->clipRect = renderer->clipRectBackup;
        renderer->scale = renderer->scaleBackup;
        renderer->logicalWidth = renderer->logicalWidthBackup;
        renderer->logicalHeight = renderer->logicalHeightBackup;
    }
    if (renderer->UpdateViewport(renderer) < 0) {
        return -1;
    }
    if (renderer->UpdateClipRect(renderer) < 0) {
        return -1;
    }
    return 0;
}

SDL_Texture* SDL_GetRenderTarget(SDL_Renderer* renderer)
{
    // No tag check, as in SDL; but a null renderer has no target to read.
    return renderer ? renderer->target : nullptr;
}

// Expects the renderer as user data and edits mouse events in place, so code that reads the event
// afterwards gets logical coordinates.
int RendererEventWatch(void* userdata, SDL_Event* event)
{
    auto* renderer = static_cast<SDL_Renderer*>(userdata);

    if (event->type == SDL_WINDOWEVENT) {
        SDL_Window* window = SDL_GetWindowFromID(event->window.windowID);
        if (window != renderer->window) {
            return 0;
        }
        // The driver hears of the event first, so it can drop stale state before HandleSizeChanged
        // calls UpdateViewport.
        if (renderer->WindowEvent) {
            renderer->WindowEvent(renderer, &event->window);
        }
        switch (event->window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            HandleSizeChanged(renderer);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            renderer->hidden = SDL_TRUE;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            // A window can be hidden and minimised at once; being shown ends one of the two, so
            // the other is checked before the flag is cleared.
            if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)) {
                renderer->hidden = SDL_FALSE;
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN)) {
                renderer->hidden = SDL_FALSE;
            }
            break;
        default:
            break;
        }
    } else if (event->type == SDL_MOUSEMOTION) {
        // Without a logical size, mouse coordinates stay as they arrived.
        if (renderer->logicalWidth) {
            ConvertMousePosition(renderer, &event->motion.x, &event->motion.y);
            event->motion.xrel = ConvertRelativeMotion(event->motion.xrel, renderer->scale.x);
            event->motion.yrel = ConvertRelativeMotion(event->motion.yrel, renderer->scale.y);
        }
    } else if (event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_MOUSEBUTTONUP) {
        if (renderer->logicalWidth) {
            ConvertMousePosition(renderer, &event->button.x, &event->button.y);
        }
    }
    return 0;
}
