// Streaming locks, planar YUV uploads, the software YUV path and binding a
// texture for the caller's own GL drawing.
#include <SDL.h>

#include "render/SDL_Renderer.h"
#include "render/SDL_Texture.h"
#include "render/SDL_YUVSoftware.h"

namespace {

// Converts the whole software YUV image into the partner: through a lock of
// the partner when streaming, else through a temporary buffer and an upload.
int ConvertSoftwareYUV(SDL_Texture* texture)
{
    SDL_Texture* native = texture->native;
    const SDL_Rect whole = {0, 0, texture->w, texture->h};
    if (texture->access == SDL_TEXTUREACCESS_STREAMING) {
        void* pixels;
        int pitch;
        if (SDL_LockTexture(native, &whole, &pixels, &pitch) < 0) return -1;
        CopySoftwareYUVToRGB(texture->yuv, &whole, native->format, whole.w, whole.h, pixels,
                             pitch);
        SDL_UnlockTexture(native);
        return 0;
    }
    // Rows are rounded up to four bytes: 5 pixels of 2 bytes are 10, and (10 + 3) & ~3 gives 12.
    const int tempPitch = (whole.w * PixelFormatBytesPerPixel(native->format) + 3) & ~3;
    void* temp = SDL_malloc((size_t)whole.h * tempPitch);
    if (!temp) return SDL_OutOfMemory();
    CopySoftwareYUVToRGB(texture->yuv, &whole, native->format, whole.w, whole.h, temp,
                         tempPitch);
    SDL_UpdateTexture(native, &whole, temp, tempPitch);
    SDL_free(temp);
    return 0;
}

// True when the rectangle lies wholly inside the texture and is not empty.
bool InsideTexture(const SDL_Texture* texture, const SDL_Rect* rect)
{
    // The far edge is tested by subtraction because x + w could overflow an int, while x >= 0 has
    // been checked by then. In a texture 64 wide, x = 60 passes with w = 4 and fails with w = 5.
    return rect->x >= 0 && rect->y >= 0 && rect->w >= 1 && rect->h >= 1 &&
           rect->w <= texture->w - rect->x && rect->h <= texture->h - rect->y;
}

// Converts the rectangle recorded by SDL_LockTexture from the texture's own pixels into the
// partner. Locking the partner with the same rectangle gives the place to write to, and unlocking
// it hands the result on.
void UnlockConvertedTexture(SDL_Texture* texture)
{
    SDL_Texture* native = texture->native;
    const SDL_Rect& rect = texture->lockedRect;
    if (rect.w < 1 || rect.h < 1) return;  // never locked: nothing to upload
    void* nativePixels;
    int nativePitch;
    if (SDL_LockTexture(native, &rect, &nativePixels, &nativePitch) < 0) return;
    const Uint8* src = static_cast<const Uint8*>(texture->pixels) +
                       (size_t)rect.y * texture->pitch +
                       (size_t)rect.x * PixelFormatBytesPerPixel(texture->format);
    SDL_ConvertPixels(rect.w, rect.h, texture->format, src, texture->pitch, native->format,
                      nativePixels, nativePitch);
    SDL_UnlockTexture(native);
}

}  // namespace

// However small the rectangle, the whole image is converted again, since ConvertSoftwareYUV takes
// no rectangle.
int UpdateSoftwareYUV(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    if (WriteSoftwareYUVSurface(texture->yuv, rect, pixels, pitch) < 0) return -1;
    return ConvertSoftwareYUV(texture);
}

int UpdateTexturePlanes(SDL_Texture* texture, const SDL_Rect* rect, const Uint8* yPlane,
                        int yPitch, const Uint8* uPlane, int uPitch, const Uint8* vPlane,
                        int vPitch)
{
    // The planes are stored first and converted second; a packed image is refused by the write, so
    // the partner keeps its old contents.
    if (texture->yuv) {
        if (WriteSoftwareYUVSurfacePlanar(texture->yuv, rect, yPlane, yPitch, uPlane, uPitch,
                                          vPlane, vPitch) < 0)
            return -1;
        return ConvertSoftwareYUV(texture);
    }
    SDL_Renderer* renderer = texture->renderer;
    if (!renderer->UpdateTextureYUV) return SDL_Unsupported();
    return renderer->UpdateTextureYUV(renderer, texture, rect, yPlane, yPitch, uPlane, uPitch,
                                      vPlane, vPitch);
}

int SDL_UpdateYUVTexture(SDL_Texture* texture, const SDL_Rect* rect, const Uint8* Yplane,
                         int Ypitch, const Uint8* Uplane, int Upitch, const Uint8* Vplane,
                         int Vpitch)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (!Yplane) return SDL_InvalidParamError("Yplane");
    if (!Ypitch) return SDL_InvalidParamError("Ypitch");
    if (!Uplane) return SDL_InvalidParamError("Uplane");
    if (!Upitch) return SDL_InvalidParamError("Upitch");
    if (!Vplane) return SDL_InvalidParamError("Vplane");
    if (!Vpitch) return SDL_InvalidParamError("Vpitch");
    // Packed formats such as YUY2 interleave their samples in one plane and cannot take three.
    if (!PixelFormatIsPlanarYUV(texture->format))
        return SDL_SetError("Texture format must by YV12 or IYUV");

    // Only the part inside the texture is written, each plane entered where
    // that part begins.
    SDL_Rect area;
    // A rectangle wholly outside the texture is not an error: nothing is written and the call
    // succeeds.
    if (!ClipToTexture(texture, rect, &area)) return 0;
    // The distance cut off at the left and top. With rect->x = -4 the area starts at 0 and dx is
    // 4, so reading starts 4 bytes into a Y row but 2 into a chroma row.
    const int dx = rect ? area.x - rect->x : 0;
    const int dy = rect ? area.y - rect->y : 0;
    return UpdateTexturePlanes(texture, &area, Yplane + (size_t)dy * Ypitch + dx, Ypitch,
                               Uplane + (size_t)(dy / 2) * Upitch + dx / 2, Upitch,
                               Vplane + (size_t)(dy / 2) * Vpitch + dx / 2, Vpitch);
}

// Hands out one of three memories: the software YUV image, the texture's own pixels when it has a
// partner, or what the back end's lock returns. In the first two cases the partner gets the writes
// only on SDL_UnlockTexture.
int SDL_LockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (texture->access != SDL_TEXTUREACCESS_STREAMING)
        return SDL_SetError("SDL_LockTexture(): texture must be streaming");
    const SDL_Rect whole = {0, 0, texture->w, texture->h};
    if (!rect) rect = &whole;
    // The caller writes the whole rectangle from the pointer handed out, so
    // one reaching past the texture is refused rather than cut.
    if (!InsideTexture(texture, rect))
        return SDL_SetError("SDL_LockTexture(): rectangle must lie inside the texture");

    // A software YUV texture has a partner too, so yuv must be tested before native.
    if (texture->yuv) return LockSoftwareYUVSurface(texture->yuv, rect, pixels, pitch);
    if (texture->native) {
        // Unlocking is given no rectangle, so it is remembered here; a second lock before the
        // unlock replaces it, and only the later one is uploaded.
        texture->lockedRect = *rect;
        *pixels = static_cast<Uint8*>(texture->pixels) + (size_t)rect->y * texture->pitch +
                  (size_t)rect->x * PixelFormatBytesPerPixel(texture->format);
        *pitch = texture->pitch;
        return 0;
    }
    SDL_Renderer* renderer = texture->renderer;
    return renderer->LockTexture(renderer, texture, rect, pixels, pitch);
}

void SDL_UnlockTexture(SDL_Texture* texture)
{
    CHECK_TEXTURE_MAGIC(texture, );
    // SDL_LockTexture refuses such a texture, so there is nothing to finish and no error is set.
    if (texture->access != SDL_TEXTUREACCESS_STREAMING) return;
    // Tested in the same order as in SDL_LockTexture, so that the unlock matches the memory handed
    // out.
    if (texture->yuv) {
        ConvertSoftwareYUV(texture);
    } else if (texture->native) {
        UnlockConvertedTexture(texture);
    } else {
        SDL_Renderer* renderer = texture->renderer;
        renderer->UnlockTexture(renderer, texture);
    }
}

int SDL_GL_BindTexture(SDL_Texture* texture, float* texw, float* texh)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    // The partner holds the converted pixels, so it is the one to bind, and the sizes come from it
    // as well.
    if (texture->native) return SDL_GL_BindTexture(texture->native, texw, texh);
    SDL_Renderer* renderer = texture->renderer;
    if (!renderer->BindTexture) return SDL_Unsupported();
    return renderer->BindTexture(renderer, texture, texw, texh);
}

int SDL_GL_UnbindTexture(SDL_Texture* texture)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    // Must follow the same redirection as the bind, or a different texture would be unbound.
    if (texture->native) return SDL_GL_UnbindTexture(texture->native);
    SDL_Renderer* renderer = texture->renderer;
    if (!renderer->UnbindTexture) return SDL_Unsupported();
    return renderer->UnbindTexture(renderer, texture);
}
