/*
 * Drives the menu with key flags and checks where it goes and what it draws, using the
 * solid-colour fixture packages. A test sets the page, the highlight or the save record directly,
 * runs one update per key, then reads the menu's state or samples a pixel whose colour names the
 * picture there. The manager is made anew for each test, while engine, packages and save record
 * are shared, so the set-up resets record and input first. Page 1 is the main page and pages 2 to
 * 7 are worlds 1 to 6.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/CEngine.h"
#include "engine/SaveData.h"
#include "menu/CMenuManager.h"
#include "menu/CMenuPage.h"
#include "support/TestSupport.h"

using namespace menutest;

namespace {

class MenuScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Engine();
        OpenFixturePackages();
    }
    void SetUp() override {
        ResetSaveData();
        ClearInput();
        menu = new CMenuManager();
        menu->engine = Engine();
        menu->Load();
    }
    void TearDown() override {
        menu->Release(1);
        delete menu;
    }

    // Runs one update per key: L R U D for the directions, B back, C confirm.
    void Keys(const std::string& keys) {
        for (char k : keys) Key(k);
    }
    void Key(char k) {
        // SetFlags does not clear any flag, so one step per key relies on Update using up the flag
        // it was given.
        SetFlags(std::string(1, k));
        menu->Update();
    }
    CMenuPage* Page(int p) { return menu->pages[p]; }
    Pixel Drawn(int x, int y) {
        SDL_RenderClear(Engine()->renderer);
        menu->Render();
        return ReadPixel(x, y);
    }

    CMenuManager* menu = nullptr;
};

// Signboards 0 to 3 lead to page 2, page 1, page 0 and the exit; the last has its own test because
// it ends the process.
TEST_F(MenuScreen, MainPageWrapsAndFollowsItsTargets) {
    struct Case {
        const char* keys;   // moves to a signboard, then confirm
        int page;
        bool done;
    } cases[] = {
        {"C", 2, false},      // world 1's map
        {"DC", 1, false},     // the main page itself: nothing changes
        {"DDC", 0, true},     // the options screen
        {"UUUC", 1, false},   // up wraps 0 -> 3, then 2, then 1
        {"UUC", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Page, done and highlight all outlast a case, so each is set back before the next.
        menu->page = 1;
        menu->done = false;
        Page(1)->selectedSignboard = 0;
        Keys(c.keys);
        EXPECT_EQ(menu->page, c.page);
        EXPECT_EQ(menu->done, c.done);
    }
    // Up from the first signboard wraps to the last, down from the last to the first.
    Page(1)->selectedSignboard = 0;
    menu->page = 1;
    Key('U');
    EXPECT_EQ(Page(1)->selectedSignboard, 3);
    EXPECT_EQ(Page(1)->selectedNode, -1);
    Key('D');
    EXPECT_EQ(Page(1)->selectedSignboard, 0);
}

TEST_F(MenuScreen, QuitSignboardEndsTheProcessWithZero) {
    // With the trap in place the exit arrives as an ExitCalled exception, so the test program
    // survives to check the code.
    testsupport::ExitTrap trap;
    Keys("U");
    try {
        Key('C');
        FAIL() << "no exit";
    } catch (const testsupport::ExitCalled& e) {
        EXPECT_EQ(e.code, 0);
    }
}

TEST_F(MenuScreen, ConfirmOnFirstSignboardOpensWorldOneOnNodeZero) {
    Key('C');
    EXPECT_EQ(menu->page, 2);
    EXPECT_FALSE(menu->done);
    EXPECT_EQ(Page(2)->selectedNode, 0);
    // Back shows the main page with its highlight as it was.
    Page(1)->selectedSignboard = 2;
    Key('B');
    EXPECT_EQ(menu->page, 1);
    EXPECT_EQ(Page(1)->selectedSignboard, 2);
}

TEST_F(MenuScreen, UpAndDownChangeWorldsKeepingEachMapsNode) {
    menu->page = 2;
    Key('U');
    EXPECT_EQ(menu->page, 2);   // world 1 stays: up never leads to the main page
    // Leaves world 1 on node 2, while world 2 is later left on node 1, so a cursor shared between
    // the pages would be noticed.
    Keys("RR");
    Key('D');
    EXPECT_EQ(menu->page, 3);
    EXPECT_EQ(Page(3)->selectedNode, 0);
    Key('R');
    Key('U');
    EXPECT_EQ(menu->page, 2);
    EXPECT_EQ(Page(2)->selectedNode, 2);
    EXPECT_EQ(Page(3)->selectedNode, 1);
    menu->page = 7;
    Key('D');
    EXPECT_EQ(menu->page, 7);
}

// The cursor runs over the nodes whose level number is below the unlocked count and wraps at both
// ends. With 3 unlocked, page 2 offers nodes 0 to 2, while page 3 starts at level 6 and stays on
// node 0. Page 7 starts at level 30, so 36 unlocked gives it six nodes, 0 to 5; page 2 has a
// seventh.
TEST_F(MenuScreen, CursorIsBoundedByTheUnlockedCount) {
    struct Case {
        int unlocked;
        int page;
        const char* keys;
        std::vector<int> nodes;   // the highlighted node after each key
    } cases[] = {
        {36, 2, "RRRRRRR", {1, 2, 3, 4, 5, 6, 0}},
        {36, 7, "RRRRRR", {1, 2, 3, 4, 5, 0}},
        {36, 2, "L", {6}},
        {36, 7, "L", {5}},
        {3, 2, "RRR", {1, 2, 0}},
        {3, 2, "L", {2}},
        {3, 3, "LR", {0, 0}},
        {0, 2, "RL", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unlocked) + " page " + std::to_string(c.page) + " " + c.keys);
        g_saveData->unlockedCount = c.unlocked;
        menu->page = c.page;
        Page(c.page)->selectedNode = 0;
        std::vector<int> seen;
        for (const char* k = c.keys; *k; ++k) {
            Key(*k);
            seen.push_back(Page(c.page)->selectedNode);
        }
        EXPECT_EQ(seen, c.nodes);
    }
}

// The chosen level is the page's first level plus the node: page 4 starts at 12, so node 1 gives
// 13. A locked node still reports its number, so done is what tells whether a level starts. Node 6
// of page 2 gives 6, the same number as node 0 of page 3, but only the latter starts it.
TEST_F(MenuScreen, ConfirmStartsOnlyOpenNodes) {
    struct Case {
        int unlocked, page, node;
        bool done;
        int chosen;
    } cases[] = {
        {36, 2, 0, true, 0},   {36, 2, 2, true, 2},   {36, 2, 3, false, 3},  // locked node
        {36, 2, 6, false, 6},                                               // seventh node
        {36, 3, 0, true, 6},   {36, 4, 0, true, 12},  {36, 4, 1, false, 13},
        {36, 7, 5, false, 35}, {3, 3, 0, true, 6},   // confirm is not bounded by the count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " node " + std::to_string(c.node));
        g_saveData->unlockedCount = c.unlocked;
        menu->page = c.page;
        menu->done = false;
        Page(c.page)->selectedNode = c.node;
        Key('C');
        EXPECT_EQ(menu->done, c.done);
        EXPECT_EQ(menu->page, c.page);
        EXPECT_EQ(menu->GetChosenLevel(), c.chosen);
    }
}

// Each world takes six level numbers, so page p from 2 on starts at (p - 2) * 6: page 5 gives 18.
// Pages below 1 have no level and choose -1.
TEST_F(MenuScreen, ChosenLevelAndFirstLevelOfEachPage) {
    struct Case {
        int page, first, chosen;
    } cases[] = {{0, 0, -1}, {-3, 0, -1}, {1, 0, 0},   {2, 0, 0},   {3, 6, 6},
                 {4, 12, 12}, {5, 18, 18}, {6, 24, 24}, {7, 30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        menu->page = c.page;
        EXPECT_EQ(menu->FirstLevelOfPage(), c.first);
        EXPECT_EQ(menu->GetChosenLevel(), c.chosen);
    }
}

// A negative page has no entry in the pages array, so Update and Render have to do without one,
// and the Page helper must not be called with it either.
TEST_F(MenuScreen, CharacterPageIsNeverIndexed) {
    menu->page = -3;
    Keys("URLC");
    SDL_RenderClear(Engine()->renderer);
    menu->Render();
    EXPECT_EQ(menu->page, -3);
    Key('D');   // off the signboard pages down adds one to the page
    EXPECT_EQ(menu->page, -2);
    menu->Render();
    Key('B');
    EXPECT_EQ(menu->page, 1);
}

TEST_F(MenuScreen, MainPageDrawsTheHighlightedSignboardUnderTheTopLayer) {
    // The centre of the board: 1280 - 200 - 150 + 100 = 1030 across and 720 - 50 = 670 down.
    const int x = 1280 - kSignboardW - 150 + kSignboardW / 2, y = 720 - kSignboardH / 2;
    EXPECT_EQ(Drawn(x, y), colour::kSignboard[0]);
    EXPECT_EQ(Drawn(640, 200), colour::kMainLayer);
    EXPECT_EQ(Drawn(5, 5), colour::kTopMarker);
    // The picture's bottom edge on the screen's, its right edge 150 left of the screen's.
    EXPECT_EQ(Drawn(1280 - 150 - 1, 719), colour::kSignboard[0]);
    EXPECT_EQ(Drawn(1280 - 150, 719), colour::kMainLayer);
    // The board spans x 930 to 1129, so 929 and 1130 already show the layer behind it.
    EXPECT_EQ(Drawn(1280 - 150 - kSignboardW, 720 - kSignboardH), colour::kSignboard[0]);
    EXPECT_EQ(Drawn(1280 - 150 - kSignboardW - 1, 720 - kSignboardH), colour::kMainLayer);
    for (int i = 1; i < 4; ++i) {
        Key('D');
        EXPECT_EQ(Drawn(x, y), colour::kSignboard[i]);
    }
}

TEST_F(MenuScreen, WorldMapDrawsLocksHighlightArrowsAndCoins) {
    // Samples a node's centre, drawing a new frame each time: node 0 at (130, 164) is read at
    // (150, 184).
    auto node = [&](int i) {
        return Drawn(kNodes[i].x + kNodeSize / 2, kNodes[i].y + kNodeSize / 2);
    };
    menu->page = 2;
    EXPECT_EQ(node(0), colour::kSelected);
    EXPECT_EQ(node(1), colour::kWorldLayer[0]);   // open
    EXPECT_EQ(node(2), colour::kWorldLayer[0]);
    for (int i = 3; i < 7; ++i) EXPECT_EQ(node(i), colour::kLocked) << i;
    Keys("RRR");
    EXPECT_EQ(node(3), colour::kSelected);   // the highlight is drawn over the lock
    EXPECT_EQ(node(0), colour::kWorldLayer[0]);

    const int ax = 1100 + kArrowFrame / 2, upY = 350 + kArrowFrame / 2, downY = 460 + kArrowFrame / 2;
    EXPECT_EQ(Drawn(ax, upY), colour::kWorldLayer[0]);   // no up arrow on world 1
    EXPECT_EQ(Drawn(ax, downY), colour::kArrowDown);
    EXPECT_EQ(Drawn(1100 + 10, 80 + 10), colour::kCoin);
    EXPECT_EQ(Drawn(1155 + 25, 70 + 30), colour::kDigitZero);   // no coin taken
    EXPECT_EQ(Drawn(5, 5), colour::kTopMarker);

    for (int p = 3; p <= 6; ++p) {
        menu->page = p;
        EXPECT_EQ(Drawn(ax, upY), colour::kArrowUp) << p;
        EXPECT_EQ(Drawn(ax, downY), colour::kArrowDown) << p;
    }
    menu->page = 3;
    EXPECT_EQ(node(0), colour::kSelected);
    EXPECT_EQ(node(1), colour::kLocked);   // world 2 opens only its first node
    menu->page = 7;
    EXPECT_EQ(Drawn(ax, upY), colour::kArrowUp);
    EXPECT_EQ(Drawn(ax, downY), colour::kWorldLayer[5]);
    EXPECT_EQ(node(5), colour::kLocked);
    EXPECT_EQ(node(6), colour::kWorldLayer[5]);   // world 6 draws six nodes
}

// Levels 0 and 4 fall in world 1 (levels 0 to 5) and level 7 in world 2 (6 to 11), hence 2, 1 and
// 0.
TEST_F(MenuScreen, CoinNumberCountsTheCoinsTakenInTheWorld) {
    g_saveData->levelCoin[0] = 1;
    g_saveData->levelCoin[4] = 1;
    g_saveData->levelCoin[7] = 1;
    struct Case {
        int page, coins;
    } cases[] = {{2, 2}, {3, 1}, {4, 0}};
    for (const Case& c : cases) {
        menu->page = c.page;
        // Called only for its effect: rendering brings coinCount up to date, and the pixel is not
        // used.
        Drawn(0, 0);
        EXPECT_EQ(Page(c.page)->coinCount, c.coins) << c.page;
    }
}

TEST_F(MenuScreen, PageWithoutLayersDrawsNone) {
    // The clear colour differs from every fixture colour, so grey at a sample point means that
    // nothing was drawn there.
    SDL_SetRenderDrawColor(Engine()->renderer, 64, 64, 64, 255);
    CMenuPage boards(0, 4, false);
    boards.engine = Engine();
    boards.Load("main");
    CMenuPage map(0, 0, true);
    map.engine = Engine();
    map.Load("world1");
    const Pixel grey{64, 64, 64};
    for (CMenuPage* p : {&boards, &map}) {
        SDL_RenderClear(Engine()->renderer);
        p->Render(0, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(ReadPixel(5, 5), grey);
        EXPECT_EQ(ReadPixel(640, 100), grey);
    }
    // The loop ended on the map, so the boards are drawn again before their pixel is read.
    SDL_RenderClear(Engine()->renderer);
    boards.Render(0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(ReadPixel(1280 - 150 - 1, 719), colour::kSignboard[0]);
    boards.Release();
    map.Release();
}

TEST_F(MenuScreen, ReleaseFreesEverythingAndLoadStartsAfresh) {
    // Values unlike the fresh ones, so the checks after Load can tell a reset from leftovers.
    menu->page = 4;
    Page(4)->selectedNode = 3;
    menu->Release(1);
    for (CMenuPage* p : menu->pages) EXPECT_EQ(p, nullptr);
    EXPECT_EQ(menu->font, nullptr);
    EXPECT_EQ(menu->coinSprite, nullptr);
    EXPECT_EQ(menu->arrowUp, nullptr);
    EXPECT_EQ(menu->arrowDown, nullptr);
    EXPECT_EQ(menu->music, nullptr);
    menu->Release(1);   // twice frees nothing twice
    menu->Load();
    EXPECT_EQ(menu->page, 1);
    EXPECT_EQ(Page(4)->selectedNode, 0);
}

}  // namespace
