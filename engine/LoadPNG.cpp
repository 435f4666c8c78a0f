#include "engine/LoadPNG.h"

#include <csetjmp>
#include <cstdlib>

namespace {

// The longest side a picture may have; the content's widest picture is 1750.
constexpr png_uint_32 kMaxSide = 16384;
// The most a decoded picture (width * height * bytes per pixel) may take.
constexpr Uint64 kMaxPictureBytes = Uint64(256) << 20;
// The most one chunk may make libpng allocate, inflated or not (libpng's default, pinned).
constexpr png_alloc_size_t kMaxChunkBytes = 8000000;

}  // namespace

void ReadPNGData(png_structp png, png_bytep data, png_size_t length) {
    // Asks for one object of the full length, so anything short of all the bytes returns 0.
    // png_error does not return: it jumps to the setjmp in LoadPNG.
    SDL_RWops* src = static_cast<SDL_RWops*>(png_get_io_ptr(png));
    // libpng must never decode bytes it did not get.
    if (length > 0 && SDL_RWread(src, data, length, 1) != 1) png_error(png, "Read error");
}

SDL_Surface* LoadPNG(SDL_RWops* src) {
    const Sint64 start = SDL_RWtell(src);
    const char* volatile error = nullptr;
    SDL_Surface* volatile surface = nullptr;
    png_bytep* volatile rows = nullptr;
    png_infop info = nullptr;
    char sdlError[256] = {};

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        error = "Couldn't allocate memory for PNG file or incompatible PNG dll";
        goto done;
    }
    info = png_create_info_struct(png);
    if (!info) {
        error = "Couldn't create image information for PNG file";
        goto done;
    }
    if (setjmp(png_jmpbuf(png))) {
        error = "Error reading the PNG file.";
        goto done;
    }
    {
        png_set_read_fn(png, src, ReadPNGData);
        // A damaged header cannot ask for a side beyond the limit.
        png_set_user_limits(png, kMaxSide, kMaxSide);
        // Nor a damaged chunk for more memory than this.
        png_set_chunk_malloc_max(png, kMaxChunkBytes);
        // Only IHDR, PLTE, tRNS, IDAT and IEND are read: text, time, profiles
        // and every other chunk are passed over without being stored.
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_read_info(png, info);
        png_uint_32 width = 0, height = 0;
        int bitDepth = 0, colorType = 0;
        png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);

        png_set_strip_16(png);
        png_set_packing(png);
        if (colorType == PNG_COLOR_TYPE_GRAY) {
            png_set_expand(png);
            // Grey with a transparency chunk gains an alpha channel; make it
            // RGBA like grey-with-alpha, since two-channel surfaces do not exist.
            if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_gray_to_rgb(png);
        }
        if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);

        png_read_update_info(png, info);
        png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
        const int channels = png_get_channels(png, info);
        // A picture too large once decoded is refused before its surface is made.
        if (Uint64(width) * height * channels * bitDepth / 8 > kMaxPictureBytes)
            png_error(png, "Picture too large");

        Uint32 rmask = 0, gmask = 0, bmask = 0, amask = 0;
        if (channels >= 3) {
            rmask = 0x000000FF;
            gmask = 0x0000FF00;
            bmask = 0x00FF0000;
            amask = channels == 4 ? 0xFF000000 : 0;
        }
        surface = SDL_CreateRGBSurface(0, static_cast<int>(width), static_cast<int>(height),
                                       bitDepth * channels, rmask, gmask, bmask, amask);
        if (!surface) {
            SDL_strlcpy(sdlError, SDL_GetError(), sizeof sdlError);
            error = sdlError;
            goto done;
        }
        rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
        if (!rows) {
            error = "Out of memory";
            goto done;
        }
        for (png_uint_32 i = 0; i < height; ++i)
            rows[i] = static_cast<png_bytep>(surface->pixels) + i * surface->pitch;
        png_read_image(png, rows);

        SDL_Palette* palette = surface->format->palette;
        if (palette) {
            SDL_Color colors[256];
            int count = 0;
            if (colorType == PNG_COLOR_TYPE_GRAY) {
                count = 256;
                for (int i = 0; i < 256; ++i)
                    colors[i] = {Uint8(i), Uint8(i), Uint8(i), SDL_ALPHA_OPAQUE};
            } else {
                png_colorp entries = nullptr;
                if (png_get_PLTE(png, info, &entries, &count) && count > 0) {
                    for (int i = 0; i < count; ++i)
                        colors[i] = {entries[i].red, entries[i].green, entries[i].blue,
                                     SDL_ALPHA_OPAQUE};
                } else {
                    count = 0;
                }
            }
            if (count > 0) SDL_SetPaletteColors(palette, colors, 0, count);
        }
    }

done:
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::free(rows);
    if (error) {
        SDL_RWseek(src, start, RW_SEEK_SET);
        if (surface) SDL_FreeSurface(surface);
        SDL_SetError("%s", error);
        return nullptr;
    }
    return surface;
}
