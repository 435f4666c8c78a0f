#pragma once
#include <string>
#include <utility>
#include <vector>

// Fixture files the engine tests build for themselves.
namespace fixtures {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A fresh path in the test's temporary folder.
std::string TempPath(const std::string& name);
// Writes a file of the given bytes.
void WriteFile(const std::string& path, const std::string& bytes);
// Writes a ZIP package of the entries (deflated) and returns its path.
std::string WriteZip(const std::string& name, const Entries& entries);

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
// The bytes of a short mono Ogg Vorbis tone.
std::string EncodeOgg();

}  // namespace fixtures

class CEngine;
namespace fixtures {
// The test program's one engine, made on first use with the game's own start-up.
CEngine& SharedEngine();
}  // namespace fixtures
