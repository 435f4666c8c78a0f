// Drawing on real GL: copies, fills, blend modes, modulation, targets and the
// logical mapping, checked by reading pixels back.
#include <climits>
#include <vector>

#include "PixelTest.h"

namespace {

// One copy onto a grey background and the pixels to look at afterwards. The source rectangle
// counts only when hasSrc is set; otherwise the whole texture is copied.
struct CopyCase {
    const char* name;
    bool hasSrc;
    SDL_Rect src;
    SDL_Rect dst;
    double angle;      // CopyEx when angle or flip is set
    int flip;
    std::vector<Probe> probes;
};

class DrawTest : public PixelTest {};

TEST_F(DrawTest, CopiesOfAKnownPicture)
{
    // Lower-case g is the cleared background and upper-case G is green, so a probe that wants g
    // shows that nothing was drawn there.
    const SDL_Color R = kRed, G = kGreen, B = kBlue, W = kWhite, g = kGrey;
    // The picture has red, green, blue and white quarters, read from the top left in rows, so a
    // wrong offset, flip or turn changes a probed colour. Placed at -8, only the white quarter is
    // left, on pixels 0 to 7. A quarter turn is clockwise: blue moves from the bottom left to the
    // top left.
    const CopyCase cases[] = {
        {"one to one", false, {}, {100, 100, 16, 16}, 0, 0,
         {{100, 100, R}, {115, 100, G}, {100, 115, B}, {115, 115, W}, {99, 100, g}, {116, 116, g}}},
        {"sub-rectangle", true, {8, 0, 8, 8}, {100, 100, 8, 8}, 0, 0,
         {{100, 100, G}, {107, 107, G}, {108, 100, g}, {100, 108, g}}},
        {"clipped top left", false, {}, {-8, -8, 16, 16}, 0, 0, {{0, 0, W}, {7, 7, W}, {8, 8, g}}},
        {"clipped bottom right", false, {}, {1272, 712, 16, 16}, 0, 0,
         {{1272, 712, R}, {1279, 719, R}, {1271, 711, g}}},
        {"scaled", false, {}, {100, 100, 32, 32}, 0, 0,
         {{104, 104, R}, {124, 104, G}, {104, 124, B}, {124, 124, W}, {132, 132, g}}},
        {"flipped horizontally", false, {}, {100, 100, 16, 16}, 0, SDL_FLIP_HORIZONTAL,
         {{100, 100, G}, {115, 100, R}, {100, 115, W}, {115, 115, B}}},
        {"flipped vertically", false, {}, {100, 100, 16, 16}, 0, SDL_FLIP_VERTICAL,
         {{100, 100, B}, {115, 100, W}, {100, 115, R}, {115, 115, G}}},
        {"rotated 90", false, {}, {100, 100, 16, 16}, 90, 0,
         {{102, 102, B}, {113, 102, R}, {113, 113, G}, {102, 113, W}}},
    };
    Open();
    SDL_Texture* picture = Quadrants();
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases draw to overlapping places, so leftovers would spoil the background probes.
        ClearGrey();
        const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
        // Cases without angle or flip go through the plain copy, so the table exercises both
        // calls.
        if (c.angle != 0 || c.flip)
            ASSERT_EQ(SDL_RenderCopyEx(renderer, picture, src, &c.dst, c.angle, nullptr, SDL_RendererFlip(c.flip)), 0)
                << SDL_GetError();
        else
            ASSERT_EQ(SDL_RenderCopy(renderer, picture, src, &c.dst), 0) << SDL_GetError();
        for (const Probe& p : c.probes) EXPECT_TRUE(Near(Pixel(p.x, p.y), p.want)) << "at " << p.x << ", " << p.y;
    }
}

TEST_F(DrawTest, FillsInEachBlendModeOverDarkGrey)
{
    // Colour (200, 100, 50) at alpha 128 over (64, 64, 64).
    const struct {
        SDL_BlendMode mode;
        SDL_Color want;
    } cases[] = {
        {SDL_BLENDMODE_NONE, {200, 100, 50, 255}},
        {SDL_BLENDMODE_BLEND, {132, 82, 57, 255}},
        {SDL_BLENDMODE_ADD, {164, 114, 89, 255}},
        {SDL_BLENDMODE_MOD, {50, 25, 13, 255}},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ClearGrey();
        SDL_SetRenderDrawColor(renderer, 200, 100, 50, 128);
        SDL_SetRenderDrawBlendMode(renderer, c.mode);
        const SDL_Rect r = {200, 200, 10, 10};
        ASSERT_EQ(SDL_RenderFillRect(renderer, &r), 0) << SDL_GetError();
        EXPECT_TRUE(Near(Pixel(205, 205), c.want));
        // The fill covers columns 200 to 209, so 210 is the first one outside.
        EXPECT_TRUE(Near(Pixel(210, 205), kGrey));
    }
}

TEST_F(DrawTest, ModulatedCopiesOverDarkGrey)
{
    // White at alpha 128 over 64 gives 128 + 32 = 160. With full alpha the white texel times the
    // modulation is the modulation colour itself.
    const struct {
        const char* name;
        SDL_BlendMode mode;
        SDL_Color mod;  // colour modulation in r, g, b; alpha modulation in a
        SDL_Color want;
    } cases[] = {
        {"alpha 128, blended", SDL_BLENDMODE_BLEND, {255, 255, 255, 128}, {160, 160, 160, 255}},
        {"colour, blended", SDL_BLENDMODE_BLEND, {255, 128, 0, 255}, {255, 128, 0, 255}},
        // Without a program, a copy without blending replaces: modulation has no effect.
        {"colour, no blending", SDL_BLENDMODE_NONE, {255, 128, 0, 255}, {255, 255, 255, 255}},
    };
    Open();
    SDL_Texture* white = Solid(kWhite);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearGrey();
        // Blend mode and modulation stay with the texture, so each case sets all of them and
        // inherits nothing from the one before.
        SDL_SetTextureBlendMode(white, c.mode);
        SDL_SetTextureColorMod(white, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(white, c.mod.a);
        const SDL_Rect dst = {300, 300, 16, 16};
        ASSERT_EQ(SDL_RenderCopy(renderer, white, nullptr, &dst), 0) << SDL_GetError();
        EXPECT_TRUE(Near(Pixel(305, 305), c.want));
    }
}

TEST_F(DrawTest, RenderTargetLandsUprightAndReadsBackUpright)
{
    Open();
    SDL_RenderSetLogicalSize(renderer, 1280, 720);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 1280, 720);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0) << SDL_GetError();
    // Different colours at top and bottom expose a vertical flip. GL counts rows from the bottom,
    // so both drawing into a target and copying from it could turn the picture over.
    const SDL_Rect top = {0, 0, 1280, 100}, bottom = {0, 620, 1280, 100};
    ClearGrey();
    SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
    SDL_RenderFillRect(renderer, &top);
    SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
    SDL_RenderFillRect(renderer, &bottom);
    // Read inside the target: row 0 is the logical top.
    EXPECT_TRUE(Near(Pixel(10, 10), kRed));
    EXPECT_TRUE(Near(Pixel(10, 360), kGrey));
    EXPECT_TRUE(Near(Pixel(10, 710), kBlue));

    // The target is detached before it serves as a source, because GL leaves reading from a
    // texture that is being drawn to undefined.
    ASSERT_EQ(SDL_SetRenderTarget(renderer, nullptr), 0) << SDL_GetError();
    // Black appears nowhere in the target, so a copy that draws nothing fails all three probes,
    // including the grey one.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    ASSERT_EQ(SDL_RenderCopy(renderer, target, nullptr, nullptr), 0) << SDL_GetError();
    EXPECT_TRUE(Near(Pixel(10, 10), kRed));
    EXPECT_TRUE(Near(Pixel(10, 360), kGrey));
    EXPECT_TRUE(Near(Pixel(10, 710), kBlue));
}

TEST_F(DrawTest, LogicalOriginLandsAtTheViewportCorner)
{
    // Window size, the output corner of logical (0, 0), and the output size of 16 logical pixels.
    const struct {
        int w, h;
        int x, y;
        int size;
    } cases[] = {
        {1280, 1024, 0, 152, 16},
        {800, 600, 0, 75, 10},
        {2560, 1080, 320, 0, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Open(c.w, c.h);
        ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 1280, 720), 0) << SDL_GetError();
        ClearGrey();
        SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
        const SDL_Rect r = {0, 0, 16, 16};
        ASSERT_EQ(SDL_RenderFillRect(renderer, &r), 0) << SDL_GetError();
        EXPECT_TRUE(Near(Pixel(c.x, c.y), kRed));
        // The last pixel inside and the first ones past the right and lower edges pin the size
        // exactly.
        EXPECT_TRUE(Near(Pixel(c.x + c.size - 1, c.y + c.size - 1), kRed));
        EXPECT_TRUE(Near(Pixel(c.x + c.size, c.y), kGrey));
        EXPECT_TRUE(Near(Pixel(c.x, c.y + c.size), kGrey));
        // Each round opens a window of another size. The renderer goes before the window it draws
        // to, and the pointers are cleared so that nothing uses them after this.
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        renderer = nullptr;
        window = nullptr;
    }
}

TEST_F(DrawTest, LinesAndPointsLightTheirEndPixels)
{
    Open();
    ClearGrey();
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    // Both ends belong to the line, so it lights 10 to 19 and leaves 20 alone.
    ASSERT_EQ(SDL_RenderDrawLine(renderer, 10, 20, 19, 20), 0) << SDL_GetError();
    ASSERT_EQ(SDL_RenderDrawPoint(renderer, 40, 40), 0) << SDL_GetError();
    EXPECT_TRUE(Near(Pixel(10, 20), kWhite));
    EXPECT_TRUE(Near(Pixel(19, 20), kWhite));
    EXPECT_TRUE(Near(Pixel(20, 20), kGrey));
    EXPECT_TRUE(Near(Pixel(40, 40), kWhite));
    EXPECT_TRUE(Near(Pixel(41, 40), kGrey));
    // The outline of a single pixel is a loop of one point: nothing is lit.
    const SDL_Rect one = {60, 60, 1, 1};
    ASSERT_EQ(SDL_RenderDrawRect(renderer, &one), 0) << SDL_GetError();
    EXPECT_TRUE(Near(Pixel(60, 60), kGrey));
}

TEST_F(DrawTest, ReadBackOfTheWholeViewportStaysInsideTheOutput)
{
    // The read lands in a buffer laid out from the viewport's output corner;
    // only the part of the viewport inside the output is read.
    const struct {
        const char* name;
        float scale;
        SDL_Rect viewport;     // logical
        int bufW, bufH;        // the caller's buffer, in pixels
        Sint64 cornerX, cornerY;  // output pixel of the buffer's first pixel
    } cases[] = {
        {"scaled past the int range", 1e30f, {0, 0, 3, 3}, 32, 24, 0, 0},
        {"rows longer than an int of bytes", 1.0f, {0, 0, 600000000, 24}, 32, 24, 0, 0},
        {"starting above and left of the output", 1.0f, {-5, -3, 20, 20}, 20, 20, -5, -3},
        {"starting past the output", 1e30f, {1, 1, 3, 3}, 4, 4, INT_MAX, INT_MAX},
    };
    // Drawn pixels have alpha 0xFF, so the filler value with 0x12 on top can't be mistaken for
    // one.
    const Uint32 grey = 0xFF404040, red = 0xFFFF0000, blue = 0xFF0000FF, untouched = 0x12345678;
    const int outW = 32, outH = 24;
    Open(outW, outH);
    ClearGrey();
    // Marking the two opposite corners shows a read that is off by a row or column, which plain
    // grey would hide.
    const SDL_Rect first = {0, 0, 1, 1}, last = {outW - 1, outH - 1, 1, 1};
    SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
    SDL_RenderFillRect(renderer, &first);
    SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
    SDL_RenderFillRect(renderer, &last);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scale has to be set first, because the viewport is converted to output pixels with
        // the scale in force at that moment.
        ASSERT_EQ(SDL_RenderSetScale(renderer, c.scale, c.scale), 0);
        ASSERT_EQ(SDL_RenderSetViewport(renderer, &c.viewport), 0) << SDL_GetError();
        // Only as large as the table says, far less than some of the viewports, so a read not
        // limited to the output would run past its end.
        std::vector<Uint32> buffer(size_t(c.bufW) * c.bufH, untouched);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, buffer.data(), c.bufW * 4), 0)
            << SDL_GetError();
        int wrong = 0;
        for (int y = 0; y < c.bufH; ++y)
            for (int x = 0; x < c.bufW; ++x) {
                // 64-bit sums are needed: with a corner at INT_MAX, adding x would overflow an
                // int.
                const Sint64 ox = c.cornerX + x, oy = c.cornerY + y;
                const bool inside = ox >= 0 && ox < outW && oy >= 0 && oy < outH;
                const Uint32 want = !inside                              ? untouched
                                    : ox == 0 && oy == 0                 ? red
                                    : ox == outW - 1 && oy == outH - 1 ? blue
                                                                         : grey;
                const Uint32 got = buffer[size_t(y) * c.bufW + x];
                // The count rises only on a mismatch, and just the first one is reported in
                // detail, so a shifted read doesn't print hundreds of lines.
                if (got != want && wrong++ == 0)
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << got << ", want " << want;
            }
        EXPECT_EQ(wrong, 0);
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
        SDL_RenderSetViewport(renderer, nullptr);
    }
}

}  // namespace
