#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/LoadPNG.h"
#include "support/FixtureFiles.h"
#include "support/TestSupport.h"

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

// What one decode in a child process of its own did.
struct Outcome {
    bool decoded = false;
    bool streamBack = false;  // a refused decode left the stream at its start
    char error[96] = {};
    long peakGrowthKb = 0;    // how far the decode raised the child's peak resident size
};

// Decodes the bytes in a forked child, which measures its own peak memory
// around the decode and sends the outcome back through a pipe.
Outcome DecodeInChild(const std::string& bytes) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // A decoder that asks for gigabytes fails here instead of taking the
        // machine's memory: 2 GiB more address space than the child has now.
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t cap = rlim_t(pages) * sysconf(_SC_PAGESIZE) + (rlim_t(2) << 30);
        const rlimit limit{cap, cap};
        if (pages > 0) setrlimit(RLIMIT_AS, &limit);
        Outcome out;
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        SDL_Surface* surface = LoadPNG(rw);
        getrusage(RUSAGE_SELF, &after);
        out.decoded = surface != nullptr;
        out.streamBack = SDL_RWtell(rw) == 0;
        SDL_strlcpy(out.error, SDL_GetError(), sizeof out.error);
        out.peakGrowthKb = after.ru_maxrss - before.ru_maxrss;
        const bool sent = write(fds[1], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    Outcome out;
    const ssize_t got = read(fds[0], &out, sizeof out);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == static_cast<ssize_t>(sizeof out))
        << "the decoding child ended with status " << status;
    return out;
}

// One PNG chunk: length, type, data, CRC.
std::string Chunk(const char* type, const std::string& data) {
    std::string chunk;
    for (int shift = 24; shift >= 0; shift -= 8) chunk += char(data.size() >> shift);
    chunk += std::string(type, 4) + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), uInt(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8) chunk += char(crc >> shift);
    return chunk;
}

// A picture whose header gives the size and kind but whose data ends after a few rows' worth.
std::string HeaderOnly(uint32_t width, uint32_t height, int colorType) {
    std::string ihdr;
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) ihdr += char(v >> shift);
    ihdr += std::string{8, char(colorType), 0, 0, 0};
    Bytef idat[64];
    uLongf idatSize = sizeof idat;
    const Bytef zeros[32] = {};
    compress(idat, &idatSize, zeros, sizeof zeros);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) +
           Chunk("IDAT", std::string(reinterpret_cast<char*>(idat), idatSize)) + Chunk("IEND", "");
}

// A whole 8-bit RGBA picture of the size.
std::string Rgba(int width, int height) {
    return testsupport::EncodePng({width, height, 8, PNG_COLOR_TYPE_RGBA,
                                   std::string(size_t(width) * height * 4, '\x7f'), {}, {}});
}

// A 2x1 RGB picture carrying a zTXt chunk whose text inflates to `size` zero bytes.
std::string WithZtxtOfZeros(size_t size) {
    std::string text("Comment\0\0", 9);  // keyword, its end, compression method 0
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const std::string zeros(1 << 20, '\0');
    char out[1 << 16];
    for (size_t left = size;;) {
        const size_t n = std::min(left, zeros.size());
        left -= n;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = uInt(n);
        // Deflates this piece, emptying the output until it is all taken.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, left ? Z_NO_FLUSH : Z_FINISH);
            text.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
        if (!left) break;
    }
    deflateEnd(&z);
    std::string png = testsupport::EncodePng({2, 1, 8, PNG_COLOR_TYPE_RGB, std::string(6, '\x40'), {}, {}});
    // After the signature and IHDR.
    return png.insert(33, Chunk("zTXt", text));
}

// The committed fuzz input of that name.
std::string CorpusFile(const std::string& name) {
    const std::string bytes = testsupport::ReadFile(testsupport::SourceDir() + "/tests/fuzz/corpus/png/" + name);
    if (bytes.empty()) throw std::runtime_error("missing corpus file " + name);
    return bytes;
}

// What a decode of these small pictures may raise the peak by: libpng's
// and zlib's own buffers, one chunk at libpng's limit, the allocator's slack.
constexpr long kDecodeBudgetKb = 16 << 10;

struct BoundCase {
    const char* what;
    std::string (*bytes)();
    bool decodes;
};

class PngBounds : public testing::TestWithParam<BoundCase> {};

TEST_P(PngBounds, RefusesOversizedPicturesAndChunksWithinBoundedMemory) {
    const BoundCase& c = GetParam();
    const Outcome out = DecodeInChild(c.bytes());
    EXPECT_EQ(out.decoded, c.decodes) << out.error;
    if (!c.decodes) {
        EXPECT_STREQ(out.error, "Error reading the PNG file.");
        EXPECT_TRUE(out.streamBack);
    }
    EXPECT_LT(out.peakGrowthKb, kDecodeBudgetKb);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, PngBounds,
    testing::Values(
        // A 4x2 picture whose tEXt chunk claims 1.48 GB.
        BoundCase{"textLength", [] { return CorpusFile("found-text-length.png"); }, false},
        BoundCase{"side30000", [] { return HeaderOnly(30000, 30000, PNG_COLOR_TYPE_RGBA); }, false},
        BoundCase{"side16385", [] { return Rgba(16385, 1); }, false},
        BoundCase{"side16384", [] { return Rgba(16384, 1); }, true},
        // Under the side limit, 1 GiB decoded.
        BoundCase{"square16384", [] { return HeaderOnly(16384, 16384, PNG_COLOR_TYPE_RGBA); }, false},
        // 128 MiB as stored, just over 256 MiB once grey-with-alpha becomes RGBA.
        BoundCase{"greyAlphaAsRgba", [] { return HeaderOnly(16384, 4097, PNG_COLOR_TYPE_GRAY_ALPHA); }, false},
        // The text is passed over; the picture decodes.
        BoundCase{"ztxt64MiB", [] { return WithZtxtOfZeros(size_t(64) << 20); }, true}),
    [](const testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.what); });

}  // namespace
