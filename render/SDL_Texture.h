#pragma once
// The render module's texture record. libSDL2 only forward-declares
// struct SDL_Texture; the module defines it here.
#include <SDL.h>

struct SoftwareYUVSurface;

struct SDL_Texture {
    const void* magic;         // &textureMagic while live, null once destroyed
    Uint32 format;             // pixel format as requested
    int access;                // SDL_TEXTUREACCESS_*
    int w, h;                  // size in pixels, both at least 1
    int modMode;               // 1: colour modulated, 2: alpha modulated
    int blendMode;             // blend mode of copies of this texture
    Uint8 r, g, b, a;          // modulation values
    SDL_Renderer* renderer;    // owning renderer
    SDL_Texture* native;       // partner in a listed format, owned; or null
    SoftwareYUVSurface* yuv;   // software YUV image of a partnered YUV texture, owned
    void* pixels;              // staging buffer of a partnered streaming texture, owned
    int pitch;                 // bytes per row of pixels
    SDL_Rect lockedRect;       // rectangle of the last lock
    void* driverData;          // back end's record; null for a partnered texture
    SDL_Texture* prev;         // renderer's texture list
    SDL_Texture* next;
};

// Modulation bits of SDL_Texture::modMode.
enum { TEXTURE_MODULATE_COLOR = 1, TEXTURE_MODULATE_ALPHA = 2 };

// Pixel-format properties, read from the bits of SDL's format codes.
// A four-character (YUV) code: non-zero, top four bits other than 1.
bool PixelFormatIsYUV(Uint32 format);
// Not YUV, and of an index type (1, 2 or 3).
bool PixelFormatIsIndexed(Uint32 format);
// A component order with alpha (3, 4, 7 or 8), whatever the type.
bool PixelFormatHasAlpha(Uint32 format);
// YUY2, UYVY and YVYU 2, other YUV 1; else the code's lowest byte.
int PixelFormatBytesPerPixel(Uint32 format);
// YV12 or IYUV: a Y plane followed by two half-size chroma planes.
bool PixelFormatIsPlanarYUV(Uint32 format);

// The one layout of YV12 and IYUV that locks, uploads, the software image and
// the GL planes share: a chroma plane holds one sample per 2x2 block of
// pixels, an odd last column or row included, so n pixels (or bytes of a Y
// row) have ChromaSize(n) chroma samples (or bytes of a chroma row).
inline int ChromaSize(int n)
{
    return n - n / 2;
}
// The chroma samples of a rectangle of pixels: from the halves of its corner,
// ChromaSize of its size.
SDL_Rect ChromaRect(const SDL_Rect& rect);
// Where the two chroma planes of a buffer for h rows of Y, pitch bytes apart,
// begin, in bytes from the buffer's start: right after the Y plane and back to
// back, V first for YV12, U first for IYUV, each ChromaSize(h) rows of
// ChromaSize(pitch) bytes.
void PlanarChromaOffsets(Uint32 format, int pitch, int h, size_t* uOffset, size_t* vOffset);
// Bytes of such a buffer.
size_t PlanarYUVSize(int pitch, int h);

// The part of rect (null: the whole texture) inside the texture; false when
// nothing of it is.
bool ClipToTexture(const SDL_Texture* texture, const SDL_Rect* rect, SDL_Rect* clipped);

// Writes the software YUV image, then converts the whole of it into the partner.
int UpdateSoftwareYUV(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
// Uploads three planes of a YV12 or IYUV texture for a rectangle inside it,
// through the software image or the back end.
int UpdateTexturePlanes(SDL_Texture* texture, const SDL_Rect* rect, const Uint8* yPlane,
                        int yPitch, const Uint8* uPlane, int uPitch, const Uint8* vPlane,
                        int vPitch);
