/*
 * Feeds a picture row by row to libpng, whose write callback appends the encoded bytes to a
 * string, so no file is involved.
 */
#include "PngWriter.h"

#include <png.h>

#include <stdexcept>
#include <vector>

namespace {
void Append(png_structp png, png_bytep data, png_size_t len) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), len);
}
// A string needs no flushing, but a null callback would select libpng's default, which treats the
// io pointer as a FILE.
void NoFlush(png_structp) {}
}  // namespace

std::string EncodePNG(const Image& img) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) throw std::runtime_error("libpng could not start");
    bool rgb = img.opaque();
    int channels = rgb ? 3 : 4;
    std::vector<png_byte> row(size_t(img.width()) * channels);
    // With no error handler given, libpng reports a failure by jumping back here. The row buffer
    // is built before this point, so a jump cannot skip its construction and the throw still frees
    // it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed to encode a picture");
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, png_uint_32(img.width()), png_uint_32(img.height()), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const Rgba& p = img.at(x, y);
            // Pixel 10 starts at byte 30 without alpha and at byte 40 with it.
            png_byte* d = &row[size_t(x) * channels];
            d[0] = p.r; d[1] = p.g; d[2] = p.b;
            if (!rgb) d[3] = p.a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
