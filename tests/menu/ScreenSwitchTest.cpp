/*
 * Drives the menu, options, character and level screens through SwitchScreens and checks which
 * screen comes next, what stays loaded and which level is built. The Switch tests share one
 * FrameLoop and the global screens, set up once, so a test has to finish on the menu for the next
 * one to start. Input goes in as flags through Frame, or a test sets the menu's page, node and
 * done itself and calls SwitchScreens directly. FinishLevel is the way back from a level.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "MenuFixture.h"
#include "engine/CEngine.h"
#include "engine/CTimer.h"
#include "engine/FrameLoop.h"
#include "engine/GameSettings.h"
#include "engine/SaveData.h"
#include "engine/ScreenSwitch.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "menu/CMenuManager.h"
#include "menu/CMenuPage.h"
#include "menu/COptionMenu.h"
#include "menu/CPlayerMenu.h"

using namespace menutest;

namespace {

// The chosen number runs on across worlds, six to a page, so it needs the page to be read: 6 is
// the seventh node on page 2 and gives level 36, but the first node on page 3 and gives level 6.
// Page 7 has no such mapping, and its 36 stays 36.
TEST(BonusNodes, SeventhNodeOfWorldsOneToFiveIsABonusLevel) {
    struct Case {
        int page, chosen, level;
    } cases[] = {{2, 6, 36},  {3, 12, 37}, {4, 18, 38}, {5, 24, 39}, {6, 30, 40},
                 {3, 6, 6},   {2, 0, 0},   {2, 5, 5},   {7, 36, 36}, {7, 35, 35},
                 {4, 12, 12}, {6, 24, 24}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelOfChoice(c.page, c.chosen), c.level) << c.page << " " << c.chosen;
}

class Switch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Engine();
        OpenFixturePackages();
        loop.engine = Engine();
        loop.current = SetUpScreens(Engine(), nullptr);
    }
    void SetUp() override {
        ClearInput();
        ResetSaveData();
        // Other tests change the settings, and a level built may change the skin.
        g_settings = GameSettings();
        g_playerSkin = 0;
        // Fails here when an earlier test stopped on another screen; the lines below count on the
        // menu's pages being loaded.
        ASSERT_EQ(loop.current, s().menu);
        s().menu->page = 1;
        s().menu->pages[1]->selectedSignboard = 0;
    }
    static ScreenSwitch& s() { return g_screenSwitch; }
    // Sets the flags named (once each) and runs one frame; switches when asked.
    void Frame(const std::string& flags = "") {
        // The order matters: Update takes the flags and may set done, the switch then replaces
        // loop.current, and Render already draws the new screen.
        SetFlags(flags);
        loop.current->Update();
        if (loop.current->done) {
            SwitchScreens(loop);
            EXPECT_FALSE(loop.current->done);
            EXPECT_EQ(g_levelManager->loadingPicture, nullptr);
        }
        loop.current->Render();
    }
    // Leaves the level screen as its pause page's way back does.
    void FinishLevel() {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(loop.current, g_levelManager);
        g_levelManager->levelDone = true;
        g_levelManager->done = true;
        // Nothing is rendered after this switch, so the loading picture it drew can still be read
        // from the screen.
        SwitchScreens(loop);
    }

    static FrameLoop loop;
};
FrameLoop Switch::loop;

TEST_F(Switch, StartUpEndsOnTheMainPageWithEverythingLoaded) {
    EXPECT_EQ(s().menu->engine, Engine());
    EXPECT_NE(s().menu->pages[1], nullptr);
    EXPECT_NE(s().options->background, nullptr);
    EXPECT_NE(s().playerMenu->background, nullptr);
    EXPECT_EQ(s().options->shaderSet, nullptr);
    EXPECT_EQ(g_saveData->unlockedCount, 36);
    EXPECT_EQ(g_levelManager->levelWidth, 1280);
    EXPECT_EQ(g_levelManager->levelHeight, 720);
}

TEST_F(Switch, OptionsAndBackWritesTheSettingsAndShowsTheMainPage) {
    ScratchDir scratch;
    Frame("D");
    Frame("D");
    Frame("C");
    ASSERT_EQ(loop.current, s().options);
    EXPECT_NE(s().menu->pages[2], nullptr);   // the menu stays loaded
    Frame("D");
    Frame("L");
    Frame("B");
    EXPECT_EQ(loop.current, s().menu);
    EXPECT_EQ(s().menu->page, 1);
    EXPECT_EQ(ReadFile("Config.xml"),
              "<?xml version=\"1.0\"?>\n<GameConfig Music=\"100\" Sound=\"98\" Fullscreen=\"0\">\n"
              "</GameConfig>\n");
    // The screen opens again on the row it was left on.
    Frame("C");
    ASSERT_EQ(loop.current, s().options);
    EXPECT_EQ(s().options->row, 1);
    // Removed so that a file found below can only come from the second way out.
    std::remove("Config.xml");
    Frame("B");   // written again although nothing changed
    EXPECT_EQ(loop.current, s().menu);
    EXPECT_NE(ReadFile("Config.xml"), "");
}

TEST_F(Switch, CharacterScreenKeepsTheChosenSkin) {
    s().menu->page = -3;   // no entry leads here; the switch still does
    s().menu->done = true;
    SwitchScreens(loop);
    ASSERT_EQ(loop.current, s().playerMenu);
    Frame("D");
    Frame("D");
    Frame("D");
    Frame("C");
    EXPECT_EQ(loop.current, s().menu);
    EXPECT_EQ(s().menu->page, 1);
    EXPECT_EQ(g_playerSkin, 3);
    // The skin is a global that outlives this test, and tests outside this fixture do not get
    // SetUp's reset.
    g_playerSkin = 0;
}

TEST_F(Switch, ALevelReleasesTheMenuSideAndReturnsToItsWorld) {
    Frame("C");   // world 1
    Frame("D");   // world 2
    // A mark on a page other than the one played: it reads 0 after the level because the pages
    // were released and loaded afresh.
    s().menu->pages[2]->selectedNode = 2;
    Frame("C");
    ASSERT_EQ(loop.current, g_levelManager);
    EXPECT_EQ(g_levelManager->levelNumber, 6);
    EXPECT_TRUE(g_levelManager->levelClock->running);
    for (CMenuPage* p : s().menu->pages) EXPECT_EQ(p, nullptr);
    EXPECT_EQ(s().menu->music, nullptr);
    EXPECT_EQ(s().options->background, nullptr);
    EXPECT_EQ(s().playerMenu->background, nullptr);

    FinishLevel();
    EXPECT_EQ(loop.current, s().menu);
    EXPECT_EQ(s().menu->page, 3);
    EXPECT_EQ(s().menu->pages[3]->selectedNode, 0);
    EXPECT_EQ(s().menu->pages[2]->selectedNode, 0);
    EXPECT_NE(s().options->background, nullptr);
    EXPECT_NE(s().playerMenu->background, nullptr);
    EXPECT_EQ(g_levelManager->loadingPicture, nullptr);
}

TEST_F(Switch, TheLoadingPictureIsOfTheLevelBuiltLast) {
    // What each switch left on the screen, read before anything draws again:
    // the picture of the world of the level built before it.
    const auto shown = [] { return ReadPixel(640, 360); };
    // Levels 0 to 5 give picture 0, 6 to 11 picture 1, and so on.
    const auto world = [](int level) { return colour::kLoading[level / 6]; };
    struct Case {
        int page, node;
    } starts[] = {{3, 0}, {4, 0}, {2, 1}};
    // Builds levels 6, 12 and 1 in turn: leaving level 6 shows picture 1, starting level 12 still
    // shows picture 1, and leaving it shows picture 2.
    for (const Case& c : starts) {
        SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.node));
        const int before = g_levelManager->levelNumber;
        // The division fails for bonus levels: 37 belongs to world 2, yet 37 / 6 is 6.
        ASSERT_LT(before, 36);
        s().menu->page = c.page;
        s().menu->pages[c.page]->selectedNode = c.node;
        s().menu->done = true;
        SwitchScreens(loop);
        EXPECT_EQ(shown(), world(before));
        const int built = g_levelManager->levelNumber;
        FinishLevel();
        EXPECT_EQ(shown(), world(built));   // the way back shows the level just left
    }
}

TEST_F(Switch, TheChosenNodeBecomesTheLevelBuilt) {
    struct Case {
        int page, node, level;
    } cases[] = {{2, 6, 36}, {3, 6, 37}, {4, 6, 38}, {5, 6, 39}, {6, 6, 40}, {3, 0, 6}, {2, 1, 1}};
    // The last case is an ordinary level, so the level number left behind is 1, within the bound
    // the loading picture test asserts if it runs later.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.node));
        s().menu->page = c.page;
        s().menu->pages[c.page]->selectedNode = c.node;
        s().menu->done = true;
        SwitchScreens(loop);
        ASSERT_EQ(loop.current, g_levelManager);
        EXPECT_EQ(g_levelManager->levelNumber, c.level);
        FinishLevel();
        EXPECT_EQ(s().menu->page, c.page);
    }
}

}  // namespace
