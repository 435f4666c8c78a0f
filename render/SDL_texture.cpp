// Textures of the render module: creation (with partners for formats the
// renderer does not list), modulation, blend mode, query, upload, destruction.
#include <SDL.h>

#include "render/SDL_Renderer.h"
#include "render/SDL_Texture.h"
#include "render/SDL_YUVSoftware.h"

// SDL's own formats carry 1 in the top four bits, while FourCC codes carry part of a character
// there: ARGB8888 is 0x16362004 and gives 1, YV12 is 0x32315659 and gives 3. Zero counts as not
// YUV.
bool PixelFormatIsYUV(Uint32 format)
{
    return format != 0 && ((format >> 28) & 0x0F) != 1;
}

// Types 1 to 3 are the palette formats. The YUV test is needed because a FourCC has no such field:
// YV12 would read as type 2.
bool PixelFormatIsIndexed(Uint32 format)
{
    const Uint32 type = (format >> 24) & 0x0F;
    return !PixelFormatIsYUV(format) && type >= 1 && type <= 3;
}

// Orders 3, 4, 7 and 8 are SDL's packed ARGB, RGBA, ABGR and BGRA. YV12 has a 3 in the same bits,
// so callers rule out YUV formats first.
bool PixelFormatHasAlpha(Uint32 format)
{
    const Uint32 order = (format >> 20) & 0x0F;
    return order == 3 || order == 4 || order == 7 || order == 8;
}

// Packed YUV takes 2 bytes per pixel; for other YUV formats the 1 describes the Y plane alone. The
// remaining formats keep the count in their low byte, so ARGB8888 gives 4.
int PixelFormatBytesPerPixel(Uint32 format)
{
    if (PixelFormatIsYUV(format))
        return (format == SDL_PIXELFORMAT_YUY2 || format == SDL_PIXELFORMAT_UYVY ||
                format == SDL_PIXELFORMAT_YVYU)
                   ? 2
                   : 1;
    return (int)(format & 0xFF);
}

bool PixelFormatIsPlanarYUV(Uint32 format)
{
    return format == SDL_PIXELFORMAT_YV12 || format == SDL_PIXELFORMAT_IYUV;
}

SDL_Rect ChromaRect(const SDL_Rect& rect)
{
    return SDL_Rect{rect.x / 2, rect.y / 2, ChromaSize(rect.w), ChromaSize(rect.h)};
}

// Byte offsets from the start of the Y plane, for planes stored without gaps. With pitch 8, height
// 4 and chroma planes of 4 by 2, the second plane starts at 32 and the third at 40.
void PlanarChromaOffsets(Uint32 format, int pitch, int h, size_t* uOffset, size_t* vOffset)
{
    const size_t second = (size_t)h * pitch;
    const size_t third = second + (size_t)ChromaSize(h) * ChromaSize(pitch);
    // YV12 stores V before U, IYUV stores U before V; the plane sizes are equal, so the offsets
    // just swap.
    const bool yv12 = format == SDL_PIXELFORMAT_YV12;
    *uOffset = yv12 ? third : second;
    *vOffset = yv12 ? second : third;
}

size_t PlanarYUVSize(int pitch, int h)
{
    return (size_t)pitch * h + 2 * (size_t)ChromaSize(pitch) * ChromaSize(h);
}

// False means no overlap. On a texture 8 wide, a rectangle at x -2 with width 10 is cut to x 0,
// width 8.
bool ClipToTexture(const SDL_Texture* texture, const SDL_Rect* rect, SDL_Rect* clipped)
{
    const SDL_Rect whole = {0, 0, texture->w, texture->h};
    if (!rect) {
        *clipped = whole;
        return true;
    }
    return SDL_IntersectRect(rect, &whole, clipped) == SDL_TRUE;
}

namespace {

bool IsSupportedFormat(const SDL_Renderer* renderer, Uint32 format)
{
    for (Uint32 i = 0; i < renderer->info.num_texture_formats; ++i)
        if (renderer->info.texture_formats[i] == format) return true;
    return false;
}

// Returns a listed format, which keeps the partner from needing a partner itself. A non-YUV format
// gets the first non-YUV entry that agrees on alpha; depth and channel order are not compared.
Uint32 GetClosestSupportedFormat(const SDL_Renderer* renderer, Uint32 format)
{
    const SDL_RendererInfo& info = renderer->info;
    if (PixelFormatIsYUV(format)) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == format) return format;
    } else {
        const bool alpha = PixelFormatHasAlpha(format);
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 f = info.texture_formats[i];
            if (!PixelFormatIsYUV(f) && PixelFormatHasAlpha(f) == alpha) return f;
        }
    }
    return info.texture_formats[0];
}

// Expects a rectangle that is clipped and not null, with pixels pointing at its first pixel, as
// SDL_UpdateTexture passes them.
int UpdateConvertedTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels,
                           int pitch)
{
    SDL_Texture* native = texture->native;
    // The partner was created with the same access, so a streaming one can be locked and converted
    // into directly, without a temporary buffer.
    if (texture->access == SDL_TEXTUREACCESS_STREAMING) {
        void* nativePixels;
        int nativePitch;
        if (SDL_LockTexture(native, rect, &nativePixels, &nativePitch) < 0) return -1;
        SDL_ConvertPixels(rect->w, rect->h, texture->format, pixels, pitch, native->format,
                          nativePixels, nativePitch);
        SDL_UnlockTexture(native);
        return 0;
    }
    // Rows are rounded up to a multiple of 4 bytes: 5 pixels of 2 bytes make 10, stored as 12.
    const int tempPitch = (rect->w * PixelFormatBytesPerPixel(native->format) + 3) & ~3;
    void* temp = SDL_malloc((size_t)rect->h * tempPitch);
    if (!temp) return SDL_OutOfMemory();
    SDL_ConvertPixels(rect->w, rect->h, texture->format, pixels, pitch, native->format, temp,
                      tempPitch);
    SDL_UpdateTexture(native, rect, temp, tempPitch);
    SDL_free(temp);
    return 0;
}

}  // namespace

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h)
{
    CHECK_RENDERER_MAGIC(renderer, nullptr);
    if (!format) format = renderer->info.texture_formats[0];
    if (PixelFormatIsIndexed(format)) {
        SDL_SetError("Palettized textures are not supported");
        return nullptr;
    }
    if (w <= 0 || h <= 0) {
        SDL_SetError("Texture dimensions can't be 0");
        return nullptr;
    }
    const SDL_RendererInfo& info = renderer->info;
    if ((info.max_texture_width && w > info.max_texture_width) ||
        (info.max_texture_height && h > info.max_texture_height)) {
        SDL_SetError("Texture dimensions are limited to %dx%d", info.max_texture_width,
                     info.max_texture_height);
        return nullptr;
    }
    // Zeroed memory matters: SDL_DestroyTexture also runs on half-built textures below and must
    // find null in native, yuv and pixels when they are not made yet.
    auto* texture = static_cast<SDL_Texture*>(SDL_calloc(1, sizeof(SDL_Texture)));
    if (!texture) {
        SDL_OutOfMemory();
        return nullptr;
    }
    texture->magic = &textureMagic;
    texture->format = format;
    texture->access = access;
    texture->w = w;
    texture->h = h;
    texture->r = texture->g = texture->b = texture->a = 255;
    texture->renderer = renderer;
    // Linked in before the steps that can fail below, because their cleanup, SDL_DestroyTexture,
    // unlinks the texture from this list.
    texture->next = renderer->textures;
    if (renderer->textures) renderer->textures->prev = texture;
    renderer->textures = texture;

    if (IsSupportedFormat(renderer, format)) {
        if (renderer->CreateTexture(renderer, texture) < 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        return texture;
    }

    // The nested call gets a listed format and so ends in the branch above. Equal sizes let
    // updates use one rectangle for both textures.
    texture->native =
        SDL_CreateTexture(renderer, GetClosestSupportedFormat(renderer, format), access, w, h);
    if (!texture->native) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    // The partner went to the list head; put the texture first and its
    // partner right behind it, so destroying from the head meets the texture.
    SDL_Texture* native = texture->native;
    // The list reads native, texture, rest at this point and becomes texture, native, rest.
    // texture->next still leads to the rest here, so native must take it over before it is
    // overwritten.
    native->prev = texture;
    native->next = texture->next;
    if (native->next) native->next->prev = native;
    texture->prev = nullptr;
    texture->next = native;
    renderer->textures = texture;

    // YUV textures keep their planes in a software surface whatever the access. Others need their
    // own buffer just for streaming, since a static update is converted straight from the caller's
    // pixels.
    if (PixelFormatIsYUV(format)) {
        texture->yuv = CreateSoftwareYUVSurface(format, w, h);
        if (!texture->yuv) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
    } else if (access == SDL_TEXTUREACCESS_STREAMING) {
        texture->pitch = (w * PixelFormatBytesPerPixel(format) + 3) & ~3;
        texture->pixels = SDL_calloc(1, (size_t)texture->pitch * h);
        if (!texture->pixels) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
    }
    return texture;
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface)
{
    CHECK_RENDERER_MAGIC(renderer, nullptr);
    if (!surface) {
        SDL_SetError("SDL_CreateTextureFromSurface() passed NULL surface");
        return nullptr;
    }
    const bool hasColorKey = SDL_GetColorKey(surface, nullptr) == 0;
    const bool needAlpha = surface->format->Amask != 0 || hasColorKey;

    const SDL_RendererInfo& info = renderer->info;
    // The first format stays chosen when no non-YUV entry agrees on alpha. As the choice comes
    // from the renderer's list, SDL_CreateTexture makes no partner for it.
    Uint32 format = info.texture_formats[0];
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        const Uint32 f = info.texture_formats[i];
        if (!PixelFormatIsYUV(f) && PixelFormatHasAlpha(f) == needAlpha) {
            format = f;
            break;
        }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (!texture) return nullptr;

    if (format == surface->format->format) {
        // An RLE surface has to be locked before its pixels are read, since locking decodes them.
        if (surface->flags & SDL_RLEACCEL) {
            SDL_LockSurface(surface);
            SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch);
            SDL_UnlockSurface(surface);
        } else {
            SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch);
        }
    } else {
        SDL_Surface* converted = nullptr;
        if (SDL_PixelFormat* dst = SDL_AllocFormat(format)) {
            converted = SDL_ConvertSurface(surface, dst, 0);
            SDL_FreeFormat(dst);
        }
        if (!converted) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        SDL_UpdateTexture(texture, nullptr, converted->pixels, converted->pitch);
        SDL_FreeSurface(converted);
    }

    Uint8 r, g, b, a;
    SDL_GetSurfaceColorMod(surface, &r, &g, &b);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_GetSurfaceAlphaMod(surface, &a);
    SDL_SetTextureAlphaMod(texture, a);
    // A surface with a colour key gives a blending texture whatever its own mode is; without a key
    // the surface's mode is carried over.
    SDL_BlendMode blendMode = SDL_BLENDMODE_BLEND;
    if (!hasColorKey) SDL_GetSurfaceBlendMode(surface, &blendMode);
    SDL_SetTextureBlendMode(texture, blendMode);
    return texture;
}

// Reports the texture's own format, even when a partner stores the pixels in another one.
int SDL_QueryTexture(SDL_Texture* texture, Uint32* format, int* access, int* w, int* h)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (format) *format = texture->format;
    if (access) *access = texture->access;
    if (w) *w = texture->w;
    if (h) *h = texture->h;
    return 0;
}

// The values are kept here for the getter and repeated on a partner, so both carry the same
// modulation. The driver is then reached through the partner, the texture it created.
int SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    // One channel below 255 sets the flag; 255, 255, 255 clears it without touching the alpha
    // flag.
    if (r < 255 || g < 255 || b < 255)
        texture->modMode |= TEXTURE_MODULATE_COLOR;
    else
        texture->modMode &= ~TEXTURE_MODULATE_COLOR;
    texture->r = r;
    texture->g = g;
    texture->b = b;
    if (texture->native) return SDL_SetTextureColorMod(texture->native, r, g, b);
    SDL_Renderer* renderer = texture->renderer;
    return renderer->SetTextureColorMod ? renderer->SetTextureColorMod(renderer, texture) : 0;
}

int SDL_GetTextureColorMod(SDL_Texture* texture, Uint8* r, Uint8* g, Uint8* b)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (r) *r = texture->r;
    if (g) *g = texture->g;
    if (b) *b = texture->b;
    return 0;
}

int SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 alpha)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (alpha < 255)
        texture->modMode |= TEXTURE_MODULATE_ALPHA;
    else
        texture->modMode &= ~TEXTURE_MODULATE_ALPHA;
    texture->a = alpha;
    if (texture->native) return SDL_SetTextureAlphaMod(texture->native, alpha);
    SDL_Renderer* renderer = texture->renderer;
    return renderer->SetTextureAlphaMod ? renderer->SetTextureAlphaMod(renderer, texture) : 0;
}

int SDL_GetTextureAlphaMod(SDL_Texture* texture, Uint8* alpha)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (alpha) *alpha = texture->a;
    return 0;
}

int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode blendMode)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    texture->blendMode = blendMode;
    if (texture->native) return SDL_SetTextureBlendMode(texture->native, blendMode);
    SDL_Renderer* renderer = texture->renderer;
    return renderer->SetTextureBlendMode ? renderer->SetTextureBlendMode(renderer, texture) : 0;
}

int SDL_GetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode* blendMode)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (blendMode) *blendMode = (SDL_BlendMode)texture->blendMode;
    return 0;
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (!pixels) return SDL_InvalidParamError("pixels");
    if (!pitch) return SDL_InvalidParamError("pitch");

    // Only the part of the rectangle inside the texture is written; the
    // caller's rows are entered where that part begins.
    SDL_Rect area;
    if (!ClipToTexture(texture, rect, &area)) return 0;
    // How far into the caller's data the clipped part begins: a rectangle at x -3 is clipped to 0,
    // so dx is 3.
    const int dx = rect ? area.x - rect->x : 0;
    const int dy = rect ? area.y - rect->y : 0;
    const bool cut = rect && (dx || dy || area.w != rect->w || area.h != rect->h);
    // One advanced pointer cannot serve three planes, so cut planar data is passed plane by plane;
    // uncut data takes the common path below.
    if (cut && PixelFormatIsPlanarYUV(texture->format)) {
        // The chroma planes follow the caller's whole rectangle; cut each plane.
        const Uint8* y = static_cast<const Uint8*>(pixels);
        size_t u, v;
        // Uses rect->h, not area.h, because the caller laid out the planes for the uncut height.
        PlanarChromaOffsets(texture->format, pitch, rect->h, &u, &v);
        const int cPitch = ChromaSize(pitch);
        // Chroma moves half as far: dy 2, dx 4 and a chroma pitch of 8 give 1 * 8 + 2 = 10.
        const size_t cOffset = (size_t)(dy / 2) * cPitch + dx / 2;
        return UpdateTexturePlanes(texture, &area, y + (size_t)dy * pitch + dx, pitch,
                                   y + u + cOffset, cPitch, y + v + cOffset, cPitch);
    }
    pixels = static_cast<const Uint8*>(pixels) + (size_t)dy * pitch +
             (size_t)dx * PixelFormatBytesPerPixel(texture->format);

    // Tested before native, because a YUV texture with a partner has both and its data belongs in
    // the software surface.
    if (texture->yuv) return UpdateSoftwareYUV(texture, &area, pixels, pitch);
    if (texture->native) return UpdateConvertedTexture(texture, &area, pixels, pitch);
    SDL_Renderer* renderer = texture->renderer;
    return renderer->UpdateTexture(renderer, texture, &area, pixels, pitch);
}

void SDL_DestroyTexture(SDL_Texture* texture)
{
    CHECK_TEXTURE_MAGIC(texture, );
    SDL_Renderer* renderer = texture->renderer;
    // The renderer must not keep a freed target. For a converted texture the target is the
    // partner, so this test succeeds in the nested call that destroys the partner.
    if (texture == renderer->target) SDL_SetRenderTarget(renderer, nullptr);
    texture->magic = nullptr;

    if (texture->next) texture->next->prev = texture->prev;
    if (texture->prev)
        texture->prev->next = texture->next;
    else
        renderer->textures = texture->next;

    if (texture->native) SDL_DestroyTexture(texture->native);
    DestroySoftwareYUVSurface(texture->yuv);
    SDL_free(texture->pixels);
    // Also reached for textures with a partner and after a failed CreateTexture, so the driver has
    // to accept a texture it holds no data for.
    renderer->DestroyTexture(renderer, texture);
    SDL_free(texture);
}
