#include <gtest/gtest.h>

#include <vector>

#include "Fixtures.h"
#include "engine/CEngine.h"
#include "engine/CFont.h"

namespace {

// An atlas of 35 cells 50x60 whose cell i is filled with red i + 1.
SDL_Texture* MakeAtlas(SDL_Renderer* renderer) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 35 * 50, 60, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int i = 0; i < 35; ++i) {
        const SDL_Rect cell{i * 50, 0, 50, 60};
        SDL_FillRect(surface, &cell, SDL_MapRGBA(surface->format, Uint8(i + 1), 0, 0, 255));
    }
    SDL_Texture* atlas = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return atlas;
}

// The red of each logical pixel of row y from x 0 to 299.
std::vector<int> RedRow(SDL_Renderer* renderer, int y) {
    std::vector<Uint32> pixels(300);
    const SDL_Rect row{0, y, 300, 1};
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &row, SDL_PIXELFORMAT_ABGR8888, pixels.data(), 300 * 4), 0)
        << SDL_GetError();
    std::vector<int> red;
    for (Uint32 p : pixels) red.push_back(static_cast<int>(p & 0xFF));
    return red;
}

TEST(Font, PlacesCellsAndSkipsUnknownCharacters) {
    CEngine& engine = fixtures::SharedEngine();
    CFont font{MakeAtlas(engine.renderer), &engine, 0, 50, 60};
    ASSERT_NE(font.atlas, nullptr) << SDL_GetError();

    struct Case {
        const char* text;
        int x;
        std::vector<std::pair<int, int>> spans;  // (first x, red) of each drawn cell
    };
    const Case cases[] = {
        {"1 2", 100, {{100, 2}, {155, 3}}},     // a space takes no room
        {"a#", 10, {{10, 35}}},                 // letters are not in set 0; '#' is the last cell
        {"0\"_", 0, {{0, 1}, {55, 14}, {110, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SDL_SetRenderDrawColor(engine.renderer, 0, 0, 0, 255);
        SDL_RenderClear(engine.renderer);
        font.Draw(c.text, c.x, 200, 5);
        std::vector<int> expected(300, 0);
        for (auto [first, red] : c.spans)
            for (int x = first; x < first + 50 && x < 300; ++x) expected[x] = red;
        EXPECT_EQ(RedRow(engine.renderer, 230), expected);
        EXPECT_EQ(RedRow(engine.renderer, 199), std::vector<int>(300, 0));
    }
    SDL_SetRenderDrawColor(engine.renderer, 64, 64, 64, 255);
    SDL_DestroyTexture(font.atlas);
}

TEST(Font, GlyphSets) {
    EXPECT_EQ(std::string(CFont::Glyphs(0)).size(), 35u);
    EXPECT_STREQ(CFont::Glyphs(1), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(CFont::Glyphs(2), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_STREQ(CFont::Glyphs(3), "");
}

}  // namespace
