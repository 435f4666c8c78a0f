#pragma once
// The render module's texture record. libSDL2 only forward-declares
// struct SDL_Texture; the module defines it here.
#include <SDL.h>

struct SoftwareYUVSurface;

// Address used as the tag of every live texture.
extern const char textureMagic;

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

// True for a live texture; otherwise sets "Invalid texture" and returns false.
bool IsValidTexture(const SDL_Texture* texture);

// Pixel-format properties read from the code's bits.
bool PixelFormatIsYUV(Uint32 format);
bool PixelFormatIsIndexed(Uint32 format);
bool PixelFormatHasAlpha(Uint32 format);
int PixelFormatBytesPerPixel(Uint32 format);
