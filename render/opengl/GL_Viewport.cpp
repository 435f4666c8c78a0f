// The OpenGL back end's mapping: viewport and projection, the scissor,
// render targets through EXT framebuffer objects, and the window events
// that make the context be bound again.
#include "render/SDL_Renderer.h"
#include "render/SDL_Texture.h"
#include "render/opengl/GL_Backend.h"
#include "render/opengl/GL_TextureData.h"

#include <climits>

namespace {

// Sums and differences of output coordinates, formed wide and kept in GL's
// int range, so that a viewport or clip rectangle near the int limits (an
// extreme scale) cannot overflow.
GLint SumToGL(long long value)
{
    return GLint(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

}  // namespace

void GL_WindowEvent(SDL_Renderer*, const SDL_WindowEvent* event)
{
    if (event->event == SDL_WINDOWEVENT_SHOWN || event->event == SDL_WINDOWEVENT_HIDDEN ||
        event->event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        GL_CurrentContext = nullptr;
    }
}

int GL_GetOutputSize(SDL_Renderer* renderer, int* w, int* h)
{
    SDL_GL_GetDrawableSize(renderer->window, w, h);
    return 0;
}

GL_FBOList* GL_GetFBO(GL_RenderData* data, int w, int h)
{
    if (!data->hasFramebufferObjects) {
        return nullptr;
    }
    for (GL_FBOList* node = data->framebuffers; node; node = node->next) {
        if (node->width == w && node->height == h) {
            return node;
        }
    }
    auto* node = static_cast<GL_FBOList*>(SDL_malloc(sizeof(GL_FBOList)));
    if (!node) {
        return nullptr;
    }
    node->width = w;
    node->height = h;
    node->framebuffer = 0;
    data->glGenFramebuffersEXT(1, &node->framebuffer);
    node->next = data->framebuffers;
    data->framebuffers = node;
    return node;
}

int GL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    GL_ActivateRenderer(renderer);

    if (!texture) {
        data->glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        return 0;
    }
    auto* texturedata = static_cast<GL_TextureData*>(texture->driverData);
    if (!texturedata || !texturedata->fbo) {
        return SDL_SetError("The target texture has no framebuffer");
    }
    data->glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, texturedata->fbo->framebuffer);
    data->glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, texturedata->target,
                                    texturedata->texture, 0);
    if (data->glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
        return SDL_SetError("glFramebufferTexture2DEXT() failed");
    }
    return 0;
}

int GL_UpdateViewport(SDL_Renderer* renderer)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    if (GL_CurrentContext != data->context) {
        // Applied by the next activation.
        return 0;
    }

    const SDL_Rect& viewport = renderer->viewport;
    if (renderer->target) {
        data->glViewport(viewport.x, viewport.y, viewport.w, viewport.h);
    } else {
        // Asked of the back end itself: this runs during creation too, before
        // the renderer is tagged live. GL counts rows from the bottom.
        int w = 0, h = 0;
        GL_GetOutputSize(renderer, &w, &h);
        data->glViewport(viewport.x, SumToGL((long long)h - viewport.y - viewport.h), viewport.w,
                         viewport.h);
    }

    data->glMatrixMode(GL_PROJECTION);
    data->glLoadIdentity();
    if (viewport.w && viewport.h) {
        if (renderer->target) {
            data->glOrtho(0.0, viewport.w, 0.0, viewport.h, 0.0, 1.0);
        } else {
            data->glOrtho(0.0, viewport.w, viewport.h, 0.0, 0.0, 1.0);
        }
    }
    data->glMatrixMode(GL_MODELVIEW);
    // The scissor is placed relative to the viewport, so it moves with it.
    GL_UpdateClipRect(renderer);
    return GL_CHECK_ERROR("", renderer, 1062);
}

int GL_UpdateClipRect(SDL_Renderer* renderer)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    const SDL_Rect& clip = renderer->clipRect;
    if (clip.w > 0 && clip.h > 0) {
        // The clip rectangle is relative to the viewport. Inside a target
        // rows count upward from the viewport's origin; in the window GL
        // counts from the bottom of the output.
        const SDL_Rect& viewport = renderer->viewport;
        long long y;
        if (renderer->target) {
            y = (long long)viewport.y + clip.y;
        } else {
            int w = 0, h = 0;
            GL_GetOutputSize(renderer, &w, &h);
            y = h - ((long long)viewport.y + clip.y + clip.h);
        }
        data->glEnable(GL_SCISSOR_TEST);
        data->glScissor(SumToGL((long long)viewport.x + clip.x), SumToGL(y), clip.w, clip.h);
    } else {
        data->glDisable(GL_SCISSOR_TEST);
    }
    return 0;
}
