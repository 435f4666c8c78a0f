// What the level frame puts on the screen, read back from real GL.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RenderFixture.h"
#include "engine/CEngine.h"
#include "engine/CShaderSet.h"
#include "engine/CTimer.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "render/SDL_GLShader.h"

namespace rendertest {
namespace {

using Row = std::vector<Uint32>;

// Compares real pixels after a frame, so these tests notice wrong shader results that a correct
// order of calls would hide.
class Pixels : public RenderTest {
protected:
    // The output pixels of one row segment.
    Row Read(int x, int y, int w) {
        // One 32-bit value per pixel, hence the pitch of w * 4 bytes. SDL reads from the current
        // render target, so this belongs after a finished frame, when that is the window.
        Row row(static_cast<size_t>(w));
        const SDL_Rect r{x, y, w, 1};
        EXPECT_EQ(SDL_RenderReadPixels(engine->renderer, &r, SDL_PIXELFORMAT_ARGB8888, row.data(), w * 4), 0);
        return row;
    }
    // The player's body centre on the screen.
    SDL_Point PlayerOnScreen() {
        // 20 pixels to the metre, less the camera, cut to whole pixels.
        const b2Vec2 p = level->player->body->GetPosition();
        return {static_cast<int>(20 * p.x - level->cameraX), static_cast<int>(20 * p.y - level->cameraY)};
    }
};

// Renders the same moment twice, with and without the light switch, and compares two points. No
// update runs in between, so the switch is the only difference and both points stay valid.
TEST_F(Pixels, TheDeepIsDarkButAroundThePlayerAndTheLightSwitchRemovesTheDarkness) {
    LoadDemo(12);
    ASSERT_TRUE(level->darkLevel);
    level->Update();
    const SDL_Point player = PlayerOnScreen();
    // Beside the player's sprite, well inside its light; and the lower
    // corner farthest from it (the HUD is along the top).
    const SDL_Point near{player.x, player.y + 50};
    // Takes the lower corner on the other side of the screen's middle; the distance check then
    // makes sure that it lies outside the player's light.
    const SDL_Point far = player.x < 640 ? SDL_Point{1260, 700} : SDL_Point{20, 700};
    ASSERT_GT(std::hypot(far.x - player.x, far.y - player.y), 400);

    level->Render();
    const SDL_Color darkNear = Pixel(near.x, near.y);
    const SDL_Color darkFar = Pixel(far.x, far.y);
    level->lightOn = 1;
    level->Render();
    const SDL_Color lightNear = Pixel(near.x, near.y);
    const SDL_Color lightFar = Pixel(far.x, far.y);

    EXPECT_GT(Sum(lightFar), 60) << "the corner has something to darken";
    // The dark corner may keep an eighth of its lit brightness plus 6 for rounding: a lit sum of
    // 240 allows 36.
    EXPECT_LE(Sum(darkFar), Sum(lightFar) / 8 + 6);
    EXPECT_NEAR(Sum(darkNear), Sum(lightNear), 6);
}

// The row read lies at y 360 from x 200 to 799, clear of the player at (1100, 600), so only the
// background can change it.
TEST_F(Pixels, TheWaveMovesTheBackgroundWithTheLevelTimeOnly) {
    // Vertical stripes, 8 pixels each: a sideways sway changes them.
    const std::string stripes = Picture(1280, 720, [](int x, int) {
        return (x / 8) % 2 ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 0, 255};
    });
    for (int number : {0, 24}) {
        SCOPED_TRACE(number);
        LoadFixture(number, gametest::LevelXml(1280, 720, "<Player x=\"1100\" y=\"600\"/>"),
                    {{"level" + std::to_string(number) + "/background.png", stripes}});
        const uint32_t start = clock.now();
        // The wave moves in tenths of a second: 1000 and 1050 ms are both tenth 10 and must look
        // the same, while 5300 ms is tenth 53.
        const auto frame = [&](uint32_t elapsed) {
            clock.set(start + elapsed);
            level->Render();
            return Read(200, 360, 600);
        };
        const Row first = frame(1000);
        const Row sameTenth = frame(1050);
        const Row later = frame(5300);
        EXPECT_EQ(first, sameTenth);
        // Level 0 has the wave and must change; level 24 has none and must stay the same. One
        // comparison covers both.
        EXPECT_EQ(first != later, level->waveEffect);
        // Steps of 37 pixels fall on different parts of the stripes. The first sample is x 200,
        // where 200 / 8 = 25 is odd and so white. The mask drops the alpha byte.
        if (!level->waveEffect) {
            // Without the wave the picture is copied as it is.
            for (int i = 0; i < 600; i += 37) EXPECT_EQ(first[i] & 0xffffff, ((200 + i) / 8) % 2 ? 0xffffffu : 0u) << i;
        }
    }
}

// The same kind of drop is put on open water and behind an opaque red entity. It must brighten the
// first place and leave the second pure red.
TEST_F(Pixels, RainFallsBehindTheEntities) {
    const std::string navy = Picture(64, 36, [](int, int) { return SDL_Color{0, 0, 80, 255}; });
    LoadFixture(27, gametest::LevelXml(1280, 720, "<Player x=\"1100\" y=\"600\"/>"), {{"level27/background.png", navy}});
    const SDL_Color red{255, 0, 0, 255};
    // 200x200 pixels centred at (640, 360): covers (540, 260) to (740, 460).
    AddEntity("crab", "Enemy1", 32, 18, 0, &red, 200, 200);
    // Two drops that stay where they are: one on the water, one behind the crab.
    engine->rainDrops.push_back({100, 300, 4, 28, 0});
    engine->rainDrops.push_back({600, 300, 4, 28, 0});
    level->Render();

    // A place without a drop, as the measure for the plain background.
    const SDL_Color water = Pixel(300, 310);
    const SDL_Color drop = Pixel(101, 310);
    EXPECT_GT(Sum(drop), Sum(water) + 60) << "the drop shows on the water";
    // A sum of 255 alone could come from a mixture; together with the red check below it means
    // exactly (255, 0, 0).
    EXPECT_EQ(Sum(Pixel(601, 310)), 255) << "the crab covers its drop";
    EXPECT_EQ(Pixel(601, 310).r, 255);
}

TEST_F(Pixels, ThePausePictureCoversTheHeadsUpDisplay) {
    // One flat colour, which the wave of level 0 cannot change, so that bare water has the sum 80
    // everywhere.
    const std::string navy = Picture(64, 36, [](int, int) { return SDL_Color{0, 0, 80, 255}; });
    LoadFixture(0, gametest::LevelXml(1280, 720, "<Player x=\"640\" y=\"400\"/>"), {{"level0/background.png", navy}});
    level->Render();
    // The HUD is there to be covered: the death icon's middle is not water.
    const SDL_Point icon{150 + 18, 12 + 22};
    EXPECT_NE(Sum(Pixel(icon.x, icon.y)), 80);

    struct Case {
        int choice;
        SDL_Color colour;
    };
    const Case cases[] = {{0, {0, 200, 0, 255}}, {1, {0, 0, 200, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // A reference to the level's own pointer: the old picture is destroyed and the new one put
        // in its place, to be owned by the level from then on.
        SDL_Texture*& picture = c.choice == 0 ? level->resumePicture : level->menuPicture;
        if (picture) SDL_DestroyTexture(picture);
        picture = Solid(c.colour, 64, 36);
        level->paused = true;
        level->pauseChoice = c.choice;
        level->Render();
        // Two points in the display along the top, the player's place and the last pixel of the
        // screen: the small picture has to be stretched over all of it.
        for (SDL_Point p : {icon, SDL_Point{75, 35}, SDL_Point{640, 400}, SDL_Point{1279, 719}}) {
            const SDL_Color got = Pixel(p.x, p.y);
            EXPECT_EQ(got.g, c.colour.g) << p.x << "," << p.y;
            EXPECT_EQ(got.b, c.colour.b) << p.x << "," << p.y;
        }
    }
}

// Fills the three planes with one colour, draws them through the yv12 program and reads the middle
// of the window.
TEST_F(Pixels, TheVideoProgramTurnsThreePlanesIntoRgb) {
    // Studio-range colours of the usual coding and what they stand for.
    struct Case {
        const char* what;
        Uint8 y, u, v;
        SDL_Color rgb;
    };
    // Luma runs from 16 to 235 and chroma is centred on 128. Grey has y 126: (126 - 16) * 255 /
    // 219 is about 128 in each channel.
    const Case cases[] = {
        {"white", 235, 128, 128, {255, 255, 255, 255}}, {"black", 16, 128, 128, {0, 0, 0, 255}},
        {"grey", 126, 128, 128, {128, 128, 128, 255}},  {"red", 81, 90, 240, {255, 0, 0, 255}},
        {"green", 145, 54, 34, {0, 255, 0, 255}},       {"blue", 41, 240, 110, {0, 0, 255, 255}},
    };
    const int w = 64, h = 36;
    SDL_Texture* video = SDL_CreateTexture(engine->renderer, SDL_PIXELFORMAT_YV12, SDL_TEXTUREACCESS_STREAMING, w, h);
    ASSERT_NE(video, nullptr) << SDL_GetError();
    // The colour planes have half the width and half the height, so a quarter of the bytes: 576
    // against 2304.
    std::vector<Uint8> luma(w * h), blue(w * h / 4), red(w * h / 4);
    SDL_SetRenderTarget(engine->renderer, nullptr);
    SDL_GL_SetShader(engine->renderer, &shaders->yv12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::fill(luma.begin(), luma.end(), c.y);
        std::fill(blue.begin(), blue.end(), c.u);
        std::fill(red.begin(), red.end(), c.v);
        // SDL takes the planes as Y, U, V here, although the YV12 format stores V before U. The
        // colour rows are w / 2 bytes long.
        ASSERT_EQ(SDL_UpdateYUVTexture(video, nullptr, luma.data(), w, blue.data(), w / 2, red.data(), w / 2), 0)
            << SDL_GetError();
        SDL_RenderCopy(engine->renderer, video, nullptr, nullptr);
        const SDL_Color got = Pixel(640, 360);
        EXPECT_NEAR(got.r, c.rgb.r, 4);
        EXPECT_NEAR(got.g, c.rgb.g, 4);
        EXPECT_NEAR(got.b, c.rgb.b, 4);
    }
    // Later drawing counts on the rgb program being selected, so it is put back before the texture
    // goes.
    SDL_GL_SetShader(engine->renderer, &shaders->rgb);
    SDL_DestroyTexture(video);
}

}  // namespace
}  // namespace rendertest
