/*
 * Holds a YUV image in one heap block and turns rectangles of it into RGB. Creation picks a planar
 * or packed layout from the format and records plane pointers and pitches, from which the lock,
 * write and convert functions work out their addresses. Data comes in through a locked pointer or
 * row copies and goes out pixel by pixel: samples are fetched, turned into ARGB8888 and, for
 * another destination format, passed through SDL_ConvertPixels. Apart from the planar lock,
 * nothing here checks a rectangle against the image, so callers must do that first.
 */
#include "render/SDL_YUVSoftware.h"

#include <cstring>

#include "render/SDL_Texture.h"

namespace {

bool IsPlanar(Uint32 format)
{
    return format == SDL_PIXELFORMAT_YV12 || format == SDL_PIXELFORMAT_IYUV;
}

bool IsPacked(Uint32 format)
{
    return format == SDL_PIXELFORMAT_YUY2 || format == SDL_PIXELFORMAT_UYVY ||
           format == SDL_PIXELFORMAT_YVYU;
}

void CopyRows(Uint8* dst, int dstPitch, const Uint8* src, int srcPitch, int rowBytes, int rows)
{
    for (int row = 0; row < rows; ++row)
        std::memcpy(dst + (size_t)row * dstPitch, src + (size_t)row * srcPitch, rowBytes);
}

Uint8 Clamp(int v)
{
    return (Uint8)(v < 0 ? 0 : v > 255 ? 255 : v);
}

// BT.601, video range, fixed point.
Uint32 ToARGB(int y, int u, int v)
{
    // The factors are scaled by 256 and the 128 rounds the shift to nearest. Y 235 with neutral
    // chroma gives c = 219 and (298 * 219 + 128) >> 8 = 255; Y 255 would give 278, which is why
    // the channels are clamped.
    const int c = y - 16, d = u - 128, e = v - 128;
    const Uint8 r = Clamp((298 * c + 409 * e + 128) >> 8);
    const Uint8 g = Clamp((298 * c - 100 * d - 208 * e + 128) >> 8);
    const Uint8 b = Clamp((298 * c + 516 * d + 128) >> 8);
    return 0xFF000000u | ((Uint32)r << 16) | ((Uint32)g << 8) | b;
}

// The Y, U and V samples of one pixel; chroma the image lacks (the odd last
// pixel of a packed row) reads as neutral.
void Sample(const SoftwareYUVSurface* s, int x, int y, int* Y, int* U, int* V)
{
    *U = *V = 128;
    if (IsPlanar(s->format)) {
        *Y = s->planes[0][(size_t)y * s->pitches[0] + x];
        // A 2 by 2 block of pixels shares one chroma sample: pixel (5, 3) uses column 2 of chroma
        // row 1. One index serves U and V because creation gives both planes the same pitch.
        const size_t chroma = (size_t)(y / 2) * s->pitches[1] + x / 2;
        *U = s->planes[1][chroma];
        *V = s->planes[2][chroma];
        return;
    }
    const Uint8* row = s->planes[0] + (size_t)y * s->pitches[0];
    const int base = (x & ~1) * 2;
    // Two neighbouring pixels share four bytes, but with an odd width the last one has only half a
    // group: at width 5 the pitch is 10, so x = 4 finds 10 - 8 = 2 bytes, and reading four would
    // leave the row.
    const int avail = SDL_min(4, s->pitches[0] - base);
    int b[4] = {0, 128, 0, 128};
    for (int k = 0; k < avail; ++k) b[k] = row[base + k];
    const bool second = (x & 1) != 0;
    switch (s->format) {
    case SDL_PIXELFORMAT_YUY2:  // Y0 U Y1 V
        *Y = second ? b[2] : b[0];
        *U = b[1];
        if (avail > 3) *V = b[3];
        break;
    case SDL_PIXELFORMAT_UYVY:  // U Y0 V Y1
        *Y = second ? b[3] : b[1];
        *U = b[0];
        // b[2] is preset to 0, as the other layouts keep luma there, so without this test a lone
        // last pixel would take V = 0 instead of the neutral 128.
        if (avail > 2) *V = b[2];
        break;
    default:  // YVYU: Y0 V Y1 U
        *Y = second ? b[2] : b[0];
        *V = b[1];
        if (avail > 3) *U = b[3];
        break;
    }
}

}  // namespace

SoftwareYUVSurface* CreateSoftwareYUVSurface(Uint32 format, int w, int h)
{
    if (!IsPlanar(format) && !IsPacked(format)) {
        SDL_SetError("Unsupported YUV format");
        return nullptr;
    }
    auto* s = static_cast<SoftwareYUVSurface*>(SDL_calloc(1, sizeof(SoftwareYUVSurface)));
    if (!s) {
        SDL_OutOfMemory();
        return nullptr;
    }
    s->format = format;
    s->w = w;
    s->h = h;
    size_t size;
    if (IsPlanar(format)) {
        size = PlanarYUVSize(w, h);
        s->pixels = static_cast<Uint8*>(SDL_calloc(1, size));
        if (s->pixels) {
            size_t u, v;
            // YV12 stores V before U, so the offsets depend on the format, while planes[1] is U in
            // both cases.
            PlanarChromaOffsets(format, w, h, &u, &v);
            s->planes[0] = s->pixels;
            s->planes[1] = s->pixels + u;
            s->planes[2] = s->pixels + v;
            s->pitches[0] = w;
            s->pitches[1] = s->pitches[2] = ChromaSize(w);
        }
    } else {
        size = (size_t)w * 2 * h;
        // Zeroed bytes are not black: Y = U = V = 0 converts to red 0, green 135, blue 0.
        s->pixels = static_cast<Uint8*>(SDL_calloc(1, size));
        s->planes[0] = s->pixels;
        s->pitches[0] = 2 * w;
    }
    if (!s->pixels) {
        SDL_free(s);
        SDL_OutOfMemory();
        return nullptr;
    }
    return s;
}

void DestroySoftwareYUVSurface(SoftwareYUVSurface* surface)
{
    if (!surface) return;
    SDL_free(surface->pixels);
    SDL_free(surface);
}

int LockSoftwareYUVSurface(SoftwareYUVSurface* s, const SDL_Rect* rect, void** pixels, int* pitch)
{
    if (IsPlanar(s->format)) {
        // One pointer and one pitch cannot describe a part of three separate planes.
        if (rect->x != 0 || rect->y != 0 || rect->w != s->w || rect->h != s->h)
            return SDL_SetError("YV12 and IYUV textures only support full surface locks");
        *pixels = s->pixels;
        *pitch = s->pitches[0];
        return 0;
    }
    *pixels = s->planes[0] + (size_t)rect->y * s->pitches[0] + (size_t)rect->x * 2;
    *pitch = s->pitches[0];
    return 0;
}

int WriteSoftwareYUVSurface(SoftwareYUVSurface* s, const SDL_Rect* rect, const void* pixels,
                            int pitch)
{
    const Uint8* src = static_cast<const Uint8*>(pixels);
    if (!IsPlanar(s->format)) {
        CopyRows(s->planes[0] + (size_t)rect->y * s->pitches[0] + (size_t)rect->x * 2,
                 s->pitches[0], src, pitch, rect->w * 2, rect->h);
        return 0;
    }
    size_t u, v;
    // The offsets follow the caller's pitch rather than rect->w, since padding at the end of the
    // source rows also pushes the chroma planes back.
    PlanarChromaOffsets(s->format, pitch, rect->h, &u, &v);
    return WriteSoftwareYUVSurfacePlanar(s, rect, src, pitch, src + u, ChromaSize(pitch), src + v,
                                         ChromaSize(pitch));
}

int WriteSoftwareYUVSurfacePlanar(SoftwareYUVSurface* s, const SDL_Rect* rect,
                                  const Uint8* yPlane, int yPitch, const Uint8* uPlane,
                                  int uPitch, const Uint8* vPlane, int vPitch)
{
    // A packed image has null planes[1] and planes[2], which the chroma copies below would write
    // through.
    if (!IsPlanar(s->format)) return SDL_SetError("Unsupported YUV format");
    CopyRows(s->planes[0] + (size_t)rect->y * s->pitches[0] + rect->x, s->pitches[0], yPlane,
             yPitch, rect->w, rect->h);
    const SDL_Rect chroma = ChromaRect(*rect);
    const size_t offset = (size_t)chroma.y * s->pitches[1] + chroma.x;
    CopyRows(s->planes[1] + offset, s->pitches[1], uPlane, uPitch, chroma.w, chroma.h);
    CopyRows(s->planes[2] + offset, s->pitches[2], vPlane, vPitch, chroma.w, chroma.h);
    return 0;
}

int CopySoftwareYUVToRGB(SoftwareYUVSurface* s, const SDL_Rect* rect, Uint32 dstFormat, int w,
                         int h, void* pixels, int pitch)
{
    if (!IsPlanar(s->format) && !IsPacked(s->format))
        return SDL_SetError("Unsupported YUV format in copy");
    // A destination larger than the rectangle is filled only in its top left part; the rest keeps
    // its contents.
    w = SDL_min(w, rect->w);
    h = SDL_min(h, rect->h);
    // Straight into an ARGB8888 destination, else through a buffer of it.
    const bool direct = dstFormat == SDL_PIXELFORMAT_ARGB8888;
    Uint8* out = static_cast<Uint8*>(pixels);
    int outPitch = pitch;
    if (!direct) {
        outPitch = w * 4;
        out = static_cast<Uint8*>(SDL_malloc((size_t)outPitch * h));
        if (!out) return SDL_OutOfMemory();
    }
    for (int j = 0; j < h; ++j) {
        Uint8* row = out + (size_t)j * outPitch;
        for (int i = 0; i < w; ++i) {
            int Y, U, V;
            Sample(s, rect->x + i, rect->y + j, &Y, &U, &V);
            const Uint32 argb = ToARGB(Y, U, V);
            std::memcpy(row + (size_t)i * 4, &argb, 4);
        }
    }
    int result = 0;
    if (!direct) {
        result = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, out, outPitch, dstFormat,
                                   pixels, pitch);
        SDL_free(out);
    }
    return result;
}
