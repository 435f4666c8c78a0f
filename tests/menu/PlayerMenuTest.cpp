/*
 * Steps through the character screen and checks the choice, which lives in the global g_playerSkin
 * and not in the screen. Update changes it, Render draws the character it names, and making a new
 * screen sets it to 0. Tests therefore write the global directly to pick a starting point.
 */
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "engine/CEngine.h"
#include "game/CPlayer.h"
#include "menu/CPlayerMenu.h"

using namespace menutest;

namespace {

class CharacterScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Engine();
        OpenFixturePackages();
    }
    void SetUp() override {
        ClearInput();
        // Any value but 0 would do: it lets the first test see that making the screen resets the
        // skin.
        g_playerSkin = 4;
        screen = new CPlayerMenu();
        screen->engine = Engine();
        screen->Load();
    }
    void TearDown() override {
        screen->Release(1);
        delete screen;
    }
    // One update for each letter, so "DDD" is three steps and not one update with repeated flags.
    void Keys(const std::string& keys) {
        for (char k : keys) {
            SetFlags(std::string(1, k));
            screen->Update();
        }
    }
    Pixel Centre() {
        SDL_RenderClear(Engine()->renderer);
        screen->Render();
        return ReadPixel(640, 250 + kCharacterSize / 2);
    }

    CPlayerMenu* screen = nullptr;
};

TEST_F(CharacterScreen, StartsOnTheFirstCharacterAndWrapsBothWays) {
    EXPECT_EQ(g_playerSkin, 0);   // making the screen chose the first
    // There are six skins, 0 to 5. Up subtracts one and down adds one, so "UUU" from 1 passes 0
    // and 5 and ends on 4.
    struct Case {
        int from;
        const char* keys;
        int skin;
    } cases[] = {{0, "U", 5}, {5, "D", 0}, {0, "DDD", 3}, {2, "UU", 0}, {1, "UUU", 4}};
    for (const Case& c : cases) {
        g_playerSkin = c.from;
        Keys(c.keys);
        EXPECT_EQ(g_playerSkin, c.skin) << c.from << " " << c.keys;
        EXPECT_EQ(Centre(), colour::kCharacter[c.skin]);
        EXPECT_FALSE(screen->done);
    }
}

TEST_F(CharacterScreen, BackReturnsToTheFirstConfirmKeepsTheChoice) {
    struct Case {
        const char* keys;
        int skin;
    } cases[] = {{"DDDB", 0}, {"DDDC", 3}};
    for (const Case& c : cases) {
        g_playerSkin = 0;
        // The same screen serves both cases, so the flag raised by the first must be lowered.
        screen->done = false;
        Keys(c.keys);
        EXPECT_TRUE(screen->done) << c.keys;
        EXPECT_EQ(g_playerSkin, c.skin) << c.keys;
    }
}

TEST_F(CharacterScreen, CentresTheCharacter250BelowTheTop) {
    g_playerSkin = 2;
    SDL_RenderClear(Engine()->renderer);
    screen->Render();
    // The pixels just inside and just outside the corner fix the position exactly.
    const int left = 640 - kCharacterSize / 2;
    EXPECT_EQ(ReadPixel(left, 250), colour::kCharacter[2]);
    EXPECT_EQ(ReadPixel(left - 1, 250), colour::kPlayerBackground);
    EXPECT_EQ(ReadPixel(left, 249), colour::kPlayerBackground);
    EXPECT_EQ(ReadPixel(left + kCharacterSize - 1, 250 + kCharacterSize - 1), colour::kCharacter[2]);
}

TEST_F(CharacterScreen, AnUnknownSkinDrawsOnlyTheBackground) {
    // 6 is the first number past the last character; -1 lies below the first.
    for (int skin : {6, 9, -1}) {
        g_playerSkin = skin;
        EXPECT_EQ(Centre(), colour::kPlayerBackground) << skin;
    }
}

TEST_F(CharacterScreen, ReleaseAndLoadKeepTheSkin) {
    // Unlike making a new screen, loading one again must not reset the choice.
    g_playerSkin = 3;
    screen->Release(1);
    EXPECT_EQ(screen->background, nullptr);
    for (SDL_Texture* t : screen->characters) EXPECT_EQ(t, nullptr);
    screen->Load();
    EXPECT_EQ(g_playerSkin, 3);
}

}  // namespace
