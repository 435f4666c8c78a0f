// The OpenGL back end's planar YUV uploads, streaming locks and binding for
// the caller's own GL drawing.
#include "render/SDL_Texture.h"
#include "render/opengl/GL_Backend.h"
#include "render/opengl/GL_TextureData.h"

// Moves planar and streamed pixels into GL textures and binds a texture for drawing outside the
// renderer. A lock hands out a pointer into the texture's own buffer; the unlock sends the same
// rectangle through GL_UpdateTexture, which comes back to GL_UploadPlanes for planar formats.
// GL_UpdateTextureYUV reaches the same upload with three separate planes. GL_UploadPlanes expects
// the renderer to be activated and the target enabled by its caller. GL_BindTexture and
// GL_UnbindTexture form a pair, and both leave texture unit 0 active.
void GL_UploadPlanes(GL_RenderData* renderdata, GL_TextureData* data, const SDL_Rect* rect,
                     const Uint8* yPlane, int yRowLength, const Uint8* uPlane, int uRowLength,
                     const Uint8* vPlane, int vRowLength)
{
    renderdata->glBindTexture(data->target, data->texture);
    renderdata->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The planes hold one byte per pixel, so a pitch in bytes serves directly as GL's row length
    // in pixels.
    renderdata->glPixelStorei(GL_UNPACK_ROW_LENGTH, yRowLength);
    renderdata->glTexSubImage2D(data->target, 0, rect->x, rect->y, rect->w, rect->h,
                                data->format, data->formatType, yPlane);
    // The chroma planes are half-size, so the rectangle is converted once and used for both.
    const SDL_Rect chroma = ChromaRect(*rect);
    renderdata->glPixelStorei(GL_UNPACK_ROW_LENGTH, uRowLength);
    renderdata->glBindTexture(data->target, data->uTexture);
    renderdata->glTexSubImage2D(data->target, 0, chroma.x, chroma.y, chroma.w, chroma.h,
                                data->format, data->formatType, uPlane);
    // Set again for V, because callers may pass a different pitch for each chroma plane.
    renderdata->glPixelStorei(GL_UNPACK_ROW_LENGTH, vRowLength);
    renderdata->glBindTexture(data->target, data->vTexture);
    renderdata->glTexSubImage2D(data->target, 0, chroma.x, chroma.y, chroma.w, chroma.h,
                                data->format, data->formatType, vPlane);
}

// Takes the planes as separate pointers, so they need not be adjacent as GL_UpdateTexture
// requires. Each pitch is in bytes.
int GL_UpdateTextureYUV(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* rect,
                        const Uint8* yPlane, int yPitch, const Uint8* uPlane, int uPitch,
                        const Uint8* vPlane, int vPitch)
{
    auto* renderdata = static_cast<GL_RenderData*>(renderer->driverData);
    auto* data = static_cast<GL_TextureData*>(texture->driverData);
    if (GL_ActivateRenderer(renderer) < 0) return -1;

    renderdata->glEnable(data->target);
    GL_UploadPlanes(renderdata, data, rect, yPlane, yPitch, uPlane, uPitch, vPlane, vPitch);
    renderdata->glDisable(data->target);
    return GL_CHECK_ERROR("glTexSubImage2D()", renderer, 895);
}

// Makes no GL call; the data reaches GL at unlock. The pointer is that of the rectangle's first
// pixel: in an ARGB8888 texture 100 wide, x 10 and y 2 give 2 * 400 + 10 * 4 = 840 bytes.
// Streaming textures only, as the others have no buffer.
int GL_LockTexture(SDL_Renderer*, SDL_Texture* texture, const SDL_Rect* rect, void** pixels,
                   int* pitch)
{
    auto* data = static_cast<GL_TextureData*>(texture->driverData);
    // The chroma planes sit behind the whole Y plane, so only a whole-image
    // lock hands out a buffer whose layout the unlock can upload.
    if (data->yuv && (rect->x != 0 || rect->y != 0 || rect->w != texture->w ||
                      rect->h != texture->h))
        return SDL_SetError("YV12 and IYUV textures only support full surface locks");
    // The unlock receives no rectangle, so it is kept here. A second lock replaces the first, and
    // only the last one is uploaded.
    data->lockedRect = *rect;
    *pixels = static_cast<Uint8*>(data->pixels) + (size_t)rect->y * data->pitch +
              (size_t)rect->x * PixelFormatBytesPerPixel(texture->format);
    *pitch = data->pitch;
    return 0;
}

// Recomputes the address that the lock handed out and uploads from there. For planar textures the
// rectangle is the whole image, so this is the buffer's start and the chroma planes follow where
// GL_UpdateTexture looks for them.
void GL_UnlockTexture(SDL_Renderer* renderer, SDL_Texture* texture)
{
    auto* data = static_cast<GL_TextureData*>(texture->driverData);
    const SDL_Rect& rect = data->lockedRect;
    const Uint8* pixels = static_cast<const Uint8*>(data->pixels) + (size_t)rect.y * data->pitch +
                          (size_t)rect.x * PixelFormatBytesPerPixel(texture->format);
    GL_UpdateTexture(renderer, texture, &rect, pixels, data->pitch);
}

// Leaves the target enabled and the texture bound for the caller's drawing. texw and texh receive
// the extent of the image: texels on the rectangle target, fractions up to 1 on the 2D one.
int GL_BindTexture(SDL_Renderer* renderer, SDL_Texture* texture, float* texw, float* texh)
{
    auto* renderdata = static_cast<GL_RenderData*>(renderer->driverData);
    auto* data = static_cast<GL_TextureData*>(texture->driverData);
    if (GL_ActivateRenderer(renderer) < 0) return -1;

    renderdata->glEnable(data->target);
    // The units follow the sampler numbers set when a program is compiled: tex0 reads Y, tex1 U
    // and tex2 V. Going from 2 down to 0 ends on unit 0, where the Y plane or the only texture is
    // bound next.
    if (data->yuv) {
        renderdata->glActiveTextureARB(GL_TEXTURE2_ARB);
        renderdata->glBindTexture(data->target, data->vTexture);
        renderdata->glActiveTextureARB(GL_TEXTURE1_ARB);
        renderdata->glBindTexture(data->target, data->uTexture);
        renderdata->glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    renderdata->glBindTexture(data->target, data->texture);
    // Either pointer may be null when the caller does not need the extent.
    if (texw) *texw = data->texw;
    if (texh) *texh = data->texh;
    return 0;
}

// Disables the target but leaves the texture names bound to their units.
int GL_UnbindTexture(SDL_Renderer* renderer, SDL_Texture* texture)
{
    auto* renderdata = static_cast<GL_RenderData*>(renderer->driverData);
    auto* data = static_cast<GL_TextureData*>(texture->driverData);
    if (GL_ActivateRenderer(renderer) < 0) return -1;

    // The enabled state is kept per texture unit, so each unit used for a plane is visited, ending
    // on unit 0 for the shared call below.
    if (data->yuv) {
        renderdata->glActiveTextureARB(GL_TEXTURE2_ARB);
        renderdata->glDisable(data->target);
        renderdata->glActiveTextureARB(GL_TEXTURE1_ARB);
        renderdata->glDisable(data->target);
        renderdata->glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    renderdata->glDisable(data->target);
    return 0;
}
