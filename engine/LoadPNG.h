#pragma once
#include <SDL.h>
#include <png.h>

// Decodes a PNG from the stream into a new surface; null on failure, with the
// reason in SDL's error text and the stream put back where it was.
SDL_Surface* LoadPNG(SDL_RWops* src);

// libpng's read callback over an SDL stream; a short read is a libpng error.
void ReadPNGData(png_structp png, png_bytep data, png_size_t length);
