/*
 * Encodes tiny PNG pictures in memory, decodes them with LoadPNG and checks the surfaces that come
 * out. A table covers the pixel format for each colour type, one test looks at single pixels and
 * palette entries, and the last feeds damaged data and checks the error text and stream position.
 */
#include <gtest/gtest.h>
#include <png.h>

#include "engine/LoadPNG.h"
#include "support/FixtureFiles.h"

namespace {

// Decodes in the constructor and owns the surface, which is null when decoding fails;
// SDL_FreeSurface accepts null. It must not be copied, or the surface would be freed twice.
struct Decoded {
    SDL_Surface* surface;
    explicit Decoded(const std::string& bytes) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        surface = LoadPNG(rw);
        // The stream closes before the surface is looked at, and the encoded bytes are often a
        // temporary that dies right after construction, so the pixels must not refer to either.
        SDL_RWclose(rw);
    }
    ~Decoded() { SDL_FreeSurface(surface); }
};

struct PngCase {
    const char* what;
    testsupport::PngSpec spec;
    int bitsPerPixel;
    Uint32 format;
    // The test only asks whether this is above 0, that is, whether a palette must exist.
    int paletteColors;  // 0: no palette
};

class PngTable : public testing::TestWithParam<PngCase> {};

TEST_P(PngTable, DecodesToTheExpectedSurface) {
    const PngCase& c = GetParam();
    Decoded d(testsupport::EncodePng(c.spec));
    ASSERT_NE(d.surface, nullptr) << SDL_GetError();
    EXPECT_EQ(d.surface->w, c.spec.width);
    EXPECT_EQ(d.surface->h, c.spec.height);
    EXPECT_EQ(d.surface->format->BitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(d.surface->format->format, c.format);
    SDL_Palette* palette = d.surface->format->palette;
    ASSERT_EQ(palette != nullptr, c.paletteColors > 0);
    // Transparency has to arrive as alpha: the keyed grey picture is expected as 32-bit ABGR8888,
    // not as a surface with a colour key.
    EXPECT_FALSE(SDL_HasColorKey(d.surface));
}

// 2x1 pictures in every colour type the game meets.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngTable,
    testing::Values(
        PngCase{"grey1", {2, 1, 1, PNG_COLOR_TYPE_GRAY, std::string("\x80", 1), {}, {}}, 8,
                SDL_PIXELFORMAT_INDEX8, 256},
        PngCase{"grey8", {2, 1, 8, PNG_COLOR_TYPE_GRAY, std::string("\x10\x20", 2), {}, {}}, 8,
                SDL_PIXELFORMAT_INDEX8, 256},
        PngCase{"greyAlpha", {2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, std::string("\x10\xFF\x20\x80", 4), {}, {}},
                32, SDL_PIXELFORMAT_ABGR8888, 0},
        PngCase{"greyKeyed", {2, 1, 8, PNG_COLOR_TYPE_GRAY, std::string("\x10\x20", 2), {}, {0x10}}, 32,
                SDL_PIXELFORMAT_ABGR8888, 0},
        PngCase{"palette4Trns",
                {2, 1, 4, PNG_COLOR_TYPE_PALETTE, std::string("\x01", 1), {255, 0, 0, 0, 255, 0}, {0, 128}},
                8, SDL_PIXELFORMAT_INDEX8, 2},
        PngCase{"rgb16", {1, 1, 16, PNG_COLOR_TYPE_RGB, std::string("\x12\x34\x56\x78\x9A\xBC", 6), {}, {}},
                24, SDL_PIXELFORMAT_RGB24, 0},
        PngCase{"rgba8", {1, 1, 8, PNG_COLOR_TYPE_RGBA, std::string("\x01\x02\x03\x04", 4), {}, {}}, 32,
                SDL_PIXELFORMAT_ABGR8888, 0}),
    [](const testing::TestParamInfo<PngCase>& info) { return std::string(info.param.what); });

TEST(Png, PixelsAndPalettesComeThrough) {
    {
        // Grey 1-bit expands to 0 and 255 with a grey ramp palette.
        Decoded d(testsupport::EncodePng({2, 1, 1, PNG_COLOR_TYPE_GRAY, std::string("\x80", 1), {}, {}}));
        ASSERT_NE(d.surface, nullptr);
        const Uint8* px = static_cast<Uint8*>(d.surface->pixels);
        // The byte 0x80 has its top bit set and the next one clear, so the first pixel is white
        // and the second black.
        EXPECT_EQ(px[0], 255);
        EXPECT_EQ(px[1], 0);
        // Entry i of the ramp is the grey (i, i, i); 77 is just a sample from the middle.
        const SDL_Color c = d.surface->format->palette->colors[77];
        EXPECT_EQ(c.r, 77);
        EXPECT_EQ(c.g, 77);
        EXPECT_EQ(c.b, 77);
    }
    {
        // A paletted picture keeps its indices; its tRNS alphas are dropped.
        Decoded d(testsupport::EncodePng(
            {2, 1, 4, PNG_COLOR_TYPE_PALETTE, std::string("\x01", 1), {255, 0, 0, 0, 255, 0}, {0, 128}}));
        ASSERT_NE(d.surface, nullptr);
        const Uint8* px = static_cast<Uint8*>(d.surface->pixels);
        // Two 4-bit pixels share the byte 0x01: the high half gives index 0, the low half index 1.
        // On the surface each has a byte of its own.
        EXPECT_EQ(px[0], 0);
        EXPECT_EQ(px[1], 1);
        const SDL_Color c = d.surface->format->palette->colors[0];
        EXPECT_EQ(c.r, 255);
        // The tRNS data gives this entry alpha 0, so 255 shows that it was not applied.
        EXPECT_EQ(c.a, 255);
    }
    {
        // Grey with alpha becomes RGBA; a keyed grey gets alpha 0 on its key.
        Decoded ga(testsupport::EncodePng(
            {1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, std::string("\x40\x80", 2), {}, {}}));
        ASSERT_NE(ga.surface, nullptr);
        const Uint8* px = static_cast<Uint8*>(ga.surface->pixels);
        // The bytes lie in memory as red, green, blue, alpha: the grey 0x40 is repeated three
        // times and its alpha 0x80 follows.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(px), 4), std::string("\x40\x40\x40\x80", 4));
        Decoded key(testsupport::EncodePng({2, 1, 8, PNG_COLOR_TYPE_GRAY, std::string("\x10\x20", 2), {}, {0x10}}));
        ASSERT_NE(key.surface, nullptr);
        const Uint8* kp = static_cast<Uint8*>(key.surface->pixels);
        // Byte 3 is the alpha of the first pixel, whose grey 0x10 equals the key. Bytes 4 and 7
        // are the red and alpha of the second pixel, which does not match and stays opaque.
        EXPECT_EQ(kp[3], 0);
        EXPECT_EQ(kp[4], 0x20);
        EXPECT_EQ(kp[7], 255);
    }
}

TEST(Png, DamagedDataFailsAndPutsTheStreamBack) {
    const std::string good = testsupport::EncodePng(
        {4, 4, 8, PNG_COLOR_TYPE_RGB, std::string(48, '\x33'), {}, {}});
    // Cut off halfway, cut off inside the header chunk after the 8-byte signature, no PNG at all,
    // and empty.
    const std::string inputs[] = {good.substr(0, good.size() / 2), good.substr(0, 20),
                                  "not a png at all", std::string()};
    for (const std::string& bytes : inputs) {
        SCOPED_TRACE(bytes.size());
        // The four bytes in front make the start position 4, so a loader that merely rewinds to 0
        // would fail the check below.
        std::string framed = "HEAD" + bytes;
        SDL_RWops* rw = SDL_RWFromConstMem(framed.data(), static_cast<int>(framed.size()));
        SDL_RWseek(rw, 4, RW_SEEK_SET);
        // Clears any older message, so the text compared below must come from this call.
        SDL_ClearError();
        EXPECT_EQ(LoadPNG(rw), nullptr);
        EXPECT_STREQ(SDL_GetError(), "Error reading the PNG file.");
        EXPECT_EQ(SDL_RWtell(rw), 4);
        SDL_RWclose(rw);
    }
}

}  // namespace
