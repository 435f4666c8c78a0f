#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Files the tests build for themselves: ZIP packages, PNG pictures, Ogg tones.
namespace testsupport {

// Entries of a package: name, then the entry's bytes.
using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Writes a ZIP package of the entries at path, deflated unless stored is
// set; throws when it cannot.
void WriteZip(const std::string& path, const ZipEntries& entries, bool stored = false);

struct PngSpec {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colorType = 0;          // libpng's PNG_COLOR_TYPE_*
    std::string pixels;         // packed rows, as libpng writes them
    std::vector<unsigned char> palette;  // r, g, b triples
    std::vector<unsigned char> trns;     // tRNS bytes (palette alphas, or a grey/RGB key)
};
// The bytes of a PNG file made with libpng.
std::string EncodePng(const PngSpec& spec);
// The bytes of an 8-bit RGBA PNG of w by h pixels, rows top-down.
std::string EncodeRgbaPng(int w, int h, const std::vector<uint8_t>& rgba);

// An Ogg Vorbis file holding a sine tone of `seconds` at `rate` frames per
// second on every one of `channels` channels.
std::string MakeOgg(int channels, int rate, double seconds, float amplitude = 0.5f,
                    double hertz = 440.0);

}  // namespace testsupport
