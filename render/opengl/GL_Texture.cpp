// The OpenGL back end's textures: creation on the rectangle target or on a
// power-of-two 2D texture, uploads and destruction.
#include <initializer_list>

#include "render/SDL_Texture.h"
#include "render/opengl/GL_Backend.h"
#include "render/opengl/GL_TextureData.h"

namespace {

// Filter of new textures from "SDL_RENDER_SCALE_QUALITY": nearest when unset,
// starting with '0' or "nearest"; linear otherwise.
GLint GetScaleQuality()
{
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    if (!hint || *hint == '0' || SDL_strcasecmp(hint, "nearest") == 0) return GL_NEAREST;
    return GL_LINEAR;
}

// Rounds up to a power of two: 100 gives 128, 64 stays 64, and 1 or less gives 1. n must not
// exceed 2^30, the largest power of two an int holds.
int PowerOfTwo(int n)
{
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// Works on the texture bound to target at the moment, so bind first. clamp keeps edge texels from
// blending with the opposite side.
void SetFilter(GL_RenderData* data, GLenum target, GLint filter, bool clamp)
{
    data->glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    data->glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    if (clamp) {
        data->glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        data->glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

}  // namespace

// Builds the record, then the GL texture. Until driverData is set, each failure frees the record
// and its pixels here; after that the record belongs to the texture and GL_DestroyTexture releases
// it.
int GL_CreateTexture(SDL_Renderer* renderer, SDL_Texture* texture)
{
    auto* renderdata = static_cast<GL_RenderData*>(renderer->driverData);
    if (GL_ActivateRenderer(renderer) < 0) return -1;

    GLint internalFormat;
    GLenum format, type;
    switch (texture->format) {
    case SDL_PIXELFORMAT_ARGB8888:
        internalFormat = GL_RGBA8;
        format = GL_BGRA;
        type = GL_UNSIGNED_INT_8_8_8_8_REV;
        break;
    // Each plane is a single-channel texture of one byte per texel, so both planar formats share
    // these settings; their plane order matters only on upload.
    case SDL_PIXELFORMAT_YV12:
    case SDL_PIXELFORMAT_IYUV:
        internalFormat = GL_LUMINANCE;
        format = GL_LUMINANCE;
        type = GL_UNSIGNED_BYTE;
        break;
    default:
        return SDL_SetError("Texture format %s not supported by OpenGL",
                            SDL_GetPixelFormatName(texture->format));
    }
    const bool yuv = PixelFormatIsPlanarYUV(texture->format);

    // Zeroed, so that pixels, fbo, yuv and the plane names read as absent until set.
    auto* data = static_cast<GL_TextureData*>(SDL_calloc(1, sizeof(GL_TextureData)));
    if (!data) return SDL_OutOfMemory();

    if (texture->access == SDL_TEXTUREACCESS_STREAMING) {
        // For the planar formats this is the row size of the Y plane. An ARGB8888 texture 100 wide
        // gets a pitch of 400.
        data->pitch = texture->w * PixelFormatBytesPerPixel(texture->format);
        const size_t size = yuv ? PlanarYUVSize(data->pitch, texture->h)
                                : (size_t)data->pitch * texture->h;
        // Locks hand out pointers into this buffer, and unlocking uploads from it.
        data->pixels = SDL_calloc(1, size);
        if (!data->pixels) {
            SDL_free(data);
            return SDL_OutOfMemory();
        }
    }
    if (texture->access == SDL_TEXTUREACCESS_TARGET && renderdata->hasFramebufferObjects) {
        // A target needs its framebuffer node to be drawn into; without one
        // the texture is not made at all.
        data->fbo = GL_GetFBO(renderdata, texture->w, texture->h);
        if (!data->fbo) {
            // pixels is null here, because a texture has one access mode and only streaming
            // allocates it.
            SDL_free(data->pixels);
            SDL_free(data);
            return SDL_OutOfMemory();
        }
    }

    // The result is ignored here, unlike that of the check after glGenTextures, which can fail the
    // creation.
    GL_CHECK_ERROR("", renderer, 699);
    renderdata->glGenTextures(1, &data->texture);
    if (GL_CHECK_ERROR("glGenTexures()", renderer, 701) < 0) {
        SDL_free(data->pixels);
        SDL_free(data);
        return -1;
    }
    texture->driverData = data;

    int glWidth = texture->w, glHeight = texture->h;
    // Rectangle textures take any size and are addressed in texels, so the extent is the size
    // itself. The 2D path pads to powers of two and addresses by fraction: a width of 100 is
    // stored in 128 and texw becomes 0.78125.
    if (renderdata->hasTextureRectangle) {
        data->target = GL_TEXTURE_RECTANGLE_ARB;
        data->texw = (GLfloat)texture->w;
        data->texh = (GLfloat)texture->h;
    } else {
        data->target = GL_TEXTURE_2D;
        glWidth = PowerOfTwo(texture->w);
        glHeight = PowerOfTwo(texture->h);
        data->texw = (GLfloat)texture->w / glWidth;
        data->texh = (GLfloat)texture->h / glHeight;
    }
    data->format = format;
    data->formatType = type;
    const GLint filter = GetScaleQuality();

    renderdata->glEnable(data->target);
    renderdata->glBindTexture(data->target, data->texture);
    // Only the 2D target needs the wrap mode set, as rectangle textures clamp to the edge by
    // default.
    SetFilter(renderdata, data->target, filter, data->target == GL_TEXTURE_2D);
    // The null pointer reserves storage without filling it; the contents are undefined until an
    // upload or a draw.
    renderdata->glTexImage2D(data->target, 0, internalFormat, glWidth, glHeight, 0, format, type,
                             nullptr);
    renderdata->glDisable(data->target);
    if (GL_CHECK_ERROR("glTexImage2D()", renderer, 773) < 0) return -1;

    if (yuv) {
        data->yuv = 1;
        renderdata->glGenTextures(1, &data->uTexture);
        renderdata->glGenTextures(1, &data->vTexture);
        renderdata->glEnable(data->target);
        for (GLuint plane : {data->uTexture, data->vTexture}) {
            renderdata->glBindTexture(data->target, plane);
            SetFilter(renderdata, data->target, filter, true);
            // Sized from the allocated Y size, not the image size, so one set of fractions fits
            // all planes: 100 of 128 covers the same share as 50 of 64.
            renderdata->glTexImage2D(data->target, 0, internalFormat, ChromaSize(glWidth),
                                     ChromaSize(glHeight), 0, format, type, nullptr);
        }
        renderdata->glDisable(data->target);
    }
    return GL_CHECK_ERROR("", renderer, 812);
}

// Uploads rect from pixels, which points at the rectangle's first pixel, not the image's. pitch is
// in bytes.
int GL_UpdateTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* rect,
                     const void* pixels, int pitch)
{
    auto* renderdata = static_cast<GL_RenderData*>(renderer->driverData);
    auto* data = static_cast<GL_TextureData*>(texture->driverData);
    if (GL_ActivateRenderer(renderer) < 0) return -1;

    renderdata->glEnable(data->target);
    if (data->yuv) {
        // The chroma planes follow the Y rows.
        const Uint8* y = static_cast<const Uint8*>(pixels);
        size_t u, v;
        // The offsets depend on the format, because YV12 stores V before U and IYUV stores U
        // first.
        PlanarChromaOffsets(texture->format, pitch, rect->h, &u, &v);
        GL_UploadPlanes(renderdata, data, rect, y, pitch, y + u, ChromaSize(pitch), y + v,
                        ChromaSize(pitch));
    } else {
        renderdata->glBindTexture(data->target, data->texture);
        // GL assumes rows padded to 4 bytes by default; 1 accepts rows of any length.
        renderdata->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // GL counts the row length in pixels, not bytes: a pitch of 400 at 4 bytes per pixel gives
        // 100. This lets rect be narrower than the source rows.
        renderdata->glPixelStorei(GL_UNPACK_ROW_LENGTH,
                                  pitch / PixelFormatBytesPerPixel(texture->format));
        renderdata->glTexSubImage2D(data->target, 0, rect->x, rect->y, rect->w, rect->h,
                                    data->format, data->formatType, pixels);
    }
    renderdata->glDisable(data->target);
    return GL_CHECK_ERROR("glTexSubImage2D()", renderer, 859);
}

// The framebuffer node is not freed, since it stays in the renderer's list, where GL_GetFBO gives
// it to any texture of the same size.
void GL_DestroyTexture(SDL_Renderer* renderer, SDL_Texture* texture)
{
    auto* renderdata = static_cast<GL_RenderData*>(renderer->driverData);
    // The result is not tested, so the memory below is released even when activation fails.
    GL_ActivateRenderer(renderer);
    auto* data = static_cast<GL_TextureData*>(texture->driverData);
    // A texture whose creation failed early has no record.
    if (!data) return;
    if (data->texture) renderdata->glDeleteTextures(1, &data->texture);
    if (data->yuv) {
        renderdata->glDeleteTextures(1, &data->uTexture);
        renderdata->glDeleteTextures(1, &data->vTexture);
    }
    SDL_free(data->pixels);
    SDL_free(data);
    // Makes a second call return early and GL_GetTextureID answer 0.
    texture->driverData = nullptr;
}
