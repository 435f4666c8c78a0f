#pragma once
// A YUV image kept in memory for YUV textures whose format the renderer does
// not list; unlocking or uploading converts it into the RGB partner.
#include <SDL.h>

struct SoftwareYUVSurface {
    Uint32 format;   // YV12, IYUV, YUY2, UYVY or YVYU
    int w, h;        // image size in pixels
    Uint8* pixels;   // the whole image in the format's layout
    Uint8* planes[3];  // planar: Y, U, V (into pixels); packed: planes[0] only
    int pitches[3];    // planar: w, and ChromaSize(w) for both chroma planes; packed: 2w
};

// A zeroed image of that size and layout, or null ("Unsupported YUV format",
// "Out of memory").
SoftwareYUVSurface* CreateSoftwareYUVSurface(Uint32 format, int w, int h);
// Frees the image and all it holds; null is ignored.
void DestroySoftwareYUVSurface(SoftwareYUVSurface* surface);
// Pointer and pitch for writing the rectangle in place; planar images only
// lock whole. The rectangle must lie inside the image.
int LockSoftwareYUVSurface(SoftwareYUVSurface* surface, const SDL_Rect* rect, void** pixels,
                           int* pitch);
// Stores pixels of the rectangle given in the image's own layout (planar: the
// rectangle's Y rows, then its two chroma planes, as PlanarChromaOffsets lays
// them out).
// The rectangle must lie inside the image.
int WriteSoftwareYUVSurface(SoftwareYUVSurface* surface, const SDL_Rect* rect,
                            const void* pixels, int pitch);
// Stores three separate planes for the rectangle of a planar image.
// The rectangle must lie inside the image.
int WriteSoftwareYUVSurfacePlanar(SoftwareYUVSurface* surface, const SDL_Rect* rect,
                                  const Uint8* yPlane, int yPitch, const Uint8* uPlane,
                                  int uPitch, const Uint8* vPlane, int vPitch);
// Converts the rectangle of the image (BT.601) into w by h pixels of dstFormat.
int CopySoftwareYUVToRGB(SoftwareYUVSurface* surface, const SDL_Rect* rect, Uint32 dstFormat,
                         int w, int h, void* pixels, int pitch);
