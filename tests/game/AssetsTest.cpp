// The level's pictures and music: loading pictures, tiles drawn with the
// camera, the heads-up display's strip, the music of each level.
#include <set>
#include <string>

#include "GameFixture.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "game/CLevelManager.h"
#include "support/FixtureFiles.h"

namespace gametest {
namespace {

using AssetsTest = LevelTest;

// Tells the test pictures apart by their width. Without a texture the query fails and leaves w at
// 0, which matches no picture.
int WidthOf(SDL_Texture* texture) {
    int w = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, nullptr);
    return w;
}

TEST_F(AssetsTest, LoadingPictureOfTheWorldChosenAtRandom) {
    struct Case {
        int level;
        const char* folder;
    };
    // Six levels share a folder: 5 / 6 is 0 for tropical, 7 / 6 is 1 for antarctic, 35 / 6 is 5
    // for space. Numbers outside 0 to 35 have no folder and take "loading/1.png" or
    // "loading/2.png".
    const Case cases[] = {{0, "tropical/loading"}, {5, "tropical/loading"}, {7, "antarctic/loading"},
                          {12, "deep/loading"},    {23, "lava/loading"},    {24, "sky/loading"},
                          {35, "space/loading"},   {36, ""},                {40, ""},
                          {-1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Picture 1 is 11 pixels wide, picture 2 is 12.
        const std::string base = std::string("loading/") + c.folder;
        OpenPackage(g_menuPackage, "menu.pkg", {{base + "1.png", Strip(11, 2)}, {base + "2.png", Strip(12, 2)}});
        level->levelNumber = c.level;
        std::set<int> seen;
        // If both pictures are equally likely, 40 loads show only one of them with a chance of 1
        // in 2^39, so the test does not fail by bad luck.
        for (int i = 0; i < 40; ++i) {
            level->LoadLoadingPicture();
            seen.insert(WidthOf(level->loadingPicture));
            // The texture is freed here for each round, and the pointer is cleared so that nothing
            // frees it a second time.
            SDL_DestroyTexture(level->loadingPicture);
            level->loadingPicture = nullptr;
        }
        EXPECT_EQ(seen, (std::set<int>{11, 12}));
    }
}

TEST_F(AssetsTest, MusicOfEachLevel) {
    const std::string tone = testsupport::MakeOgg(1, 22050, 0.05);
    struct Case {
        int level;
        const char* music;  // "" for none
    };
    // Level / 6 + 1 gives the number in the name, so 22 belongs to world 4. The last level of each
    // of the first six worlds has boss music: 5, 11, 17, 23, 29 and 35. World 7 has none, so 41
    // still plays "world7.ogg", and from 42 on or below 0 there is no music.
    const Case cases[] = {{0, "world1.ogg"},  {4, "world1.ogg"},  {5, "boss1.ogg"},  {6, "world2.ogg"},
                          {11, "boss2.ogg"},  {12, "world3.ogg"}, {17, "boss3.ogg"}, {22, "world4.ogg"},
                          {23, "boss4.ogg"},  {28, "world5.ogg"}, {29, "boss5.ogg"}, {30, "world6.ogg"},
                          {35, "boss6.ogg"},  {36, "world7.ogg"}, {41, "world7.ogg"}, {42, ""},
                          {-1, ""}};
    Entries everything;
    for (const Case& c : cases)
        if (*c.music) everything.push_back({c.music, tone});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Only the level's own music is there to be found; none wants nothing of all.
        OpenPackage(g_musicPackage, "music.pkg", *c.music ? Entries{{c.music, tone}} : everything);
        Load(LevelXml(1280, 720, ""), c.level);
        EXPECT_EQ(level->music != nullptr, *c.music != '\0');
    }
}

TEST_F(AssetsTest, TilesAreDrawnWithTheCameraTruncated) {
    const SDL_Color colours[4] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {200, 200, 0, 255}};
    Entries pictures;
    for (int i = 0; i < 4; ++i)
        pictures.push_back({"level0/skin/skin" + std::to_string(i + 1) + ".png", Strip(200, 100, colours[i])});
    // Twice 1280 by 720 in each direction makes two rows of two tiles, with pictures 1 and 2 on
    // top and 3 and 4 below.
    Load(LevelXml(2560, 1440, ""), 0, pictures);
    ASSERT_EQ(level->tiles.size(), 4u);

    // The half pixel makes the rounding visible, on a positive position for picture 4 and on a
    // negative one for picture 3.
    level->cameraX = 100.5f;
    level->cameraY = 700.0f;
    SDL_SetRenderTarget(engine->renderer, nullptr);
    // A grey that none of the pictures has, so a pixel no tile has covered can be recognised.
    SDL_SetRenderDrawColor(engine->renderer, 64, 64, 64, 255);
    SDL_RenderClear(engine->renderer);
    level->DrawTiles();
    auto is = [](SDL_Color p, SDL_Color c) { return p.r == c.r && p.g == c.g && p.b == c.b; };
    const SDL_Color grey{64, 64, 64, 255};
    // Picture 4 at (1280, 720): x 1179.5 drawn at 1179, y at 20.
    EXPECT_TRUE(is(Pixel(engine->renderer, 1179, 20), colours[3]));
    EXPECT_TRUE(is(Pixel(engine->renderer, 1178, 20), grey));
    EXPECT_TRUE(is(Pixel(engine->renderer, 1179, 19), grey));
    // Picture 3 at (0, 720): x -100.5 truncated toward zero to -100.
    EXPECT_TRUE(is(Pixel(engine->renderer, 99, 20), colours[2]));
    // Drawn from -100, the 200 pixel wide picture ends at column 99. Rounding down to -101 would
    // end it at 98 and fail the check above.
    EXPECT_TRUE(is(Pixel(engine->renderer, 100, 20), grey));
    // Pictures 1 and 2 lie above the view.
    EXPECT_TRUE(is(Pixel(engine->renderer, 50, 5), grey));
    // Presenting comes after the pixels are read, because SDL does not keep the back buffer's
    // content through it.
    SDL_RenderPresent(engine->renderer);
}

TEST_F(AssetsTest, HudStripLoopsOverItsEightFrames) {
    // 320 pixels over eight frames give the frame width of 40 checked below.
    OpenPackage(g_uiPackage, "ui.pkg", {{"bullets.png", Strip(320, 40)}});
    Load(LevelXml(1280, 720, ""));
    CAnimation* strip = level->hudBullets;
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->frameCount, 8);
    EXPECT_EQ(strip->frameWidth, 40);
    EXPECT_EQ(strip->frameHeight, 40);
    EXPECT_EQ(strip->timer->interval, 40u);
    for (int frame = 1; frame <= 8; ++frame) {
        // A tick needs more than the 40 ms interval, so 41 ms moves the strip by exactly one frame
        // per round. The eighth round wraps it to frame 0.
        clock.advance(41);
        strip->Advance();
        EXPECT_EQ(strip->currentFrame, frame % 8);
    }
    // The wrap marks the strip finished but does not stop its timer, as it would for a strip that
    // plays once.
    EXPECT_TRUE(strip->finished);
    EXPECT_TRUE(strip->timer->running);
}

}  // namespace
}  // namespace gametest
