/*
 * Draws the menu from the built content packages and compares the frame with the pictures decoded
 * from those same packages. Each test gets a newly loaded manager on a reset save and cleared
 * input, sets a page or a selection on it, renders through Frame and hands the pixels read back to
 * Compare. Shown and NotShown both demand that some opaque pixel was looked at, so a comparison
 * that lay off the screen or was fully covered fails in either direction.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "MenuFixture.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/SaveData.h"
#include "menu/CMenuManager.h"
#include "menu/CMenuPage.h"
#include "support/TestSupport.h"

using namespace menutest;

namespace {

class DemoContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Engine(); }
    void SetUp() override {
        ASSERT_TRUE(testsupport::BuiltContent());
        ASSERT_TRUE(OpenBuiltPackages());
        ResetSaveData();
        ClearInput();
        menu = new CMenuManager();
        menu->engine = Engine();
        menu->Load();
    }
    void TearDown() override {
        // TearDown also runs after a fatal assertion in SetUp, which can leave before the manager
        // is made.
        if (!menu) return;
        menu->Release(1);
        delete menu;
    }
    std::vector<uint8_t> Frame() {
        SDL_RenderClear(Engine()->renderer);
        menu->Render();
        return ReadScreen();
    }
    // Every opaque pixel looked at matches: the picture shows there whole.
    static void Shown(const Match& m) {
        EXPECT_GT(m.opaque, 0);
        EXPECT_EQ(m.equal, m.opaque);
    }
    // Some opaque pixel differs: the picture is not drawn there.
    static void NotShown(const Match& m) {
        EXPECT_GT(m.opaque, 0);
        EXPECT_LT(m.equal, m.opaque);
    }

    testsupport::FakeClock clock{5000};   // the sprites stay on their first frame
    CMenuManager* menu = nullptr;
};

TEST_F(DemoContent, MainPageShowsTheHighlightedSignboard) {
    Surface top = Decode(g_menuPackage, "main/layer1.png");
    ASSERT_TRUE(top);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Surface board = Decode(g_menuPackage, "main/signboard" + std::to_string(i) + ".png");
        ASSERT_TRUE(board);
        menu->pages[1]->selectedSignboard = i;
        std::vector<uint8_t> screen = Frame();
        SDL_Rect all = {0, 0, board->w, board->h};
        // The board ends 150 pixels from the right edge and rests on the bottom one: a 200x100
        // board would start at (930, 620).
        Shown(Compare(screen, board.get(), all, 1280 - board->w - 150, 720 - board->h, top.get()));
    }
}

TEST_F(DemoContent, WorldMapsShowLocksHighlightAndArrows) {
    Surface locked = Decode(g_menuPackage, "world1/locked.png");
    Surface selected = Decode(g_menuPackage, "world1/levelSelected.png");
    Surface up = Decode(g_uiPackage, "arrow_up.png");
    Surface down = Decode(g_uiPackage, "arrow_down.png");
    ASSERT_TRUE(locked && selected && up && down);
    SDL_Rect node = {0, 0, selected->w, selected->h};
    // Each arrow sheet holds two frames side by side, so only its left half is compared.
    SDL_Rect upFrame = {0, 0, up->w / 2, up->h}, downFrame = {0, 0, down->w / 2, down->h};

    menu->page = 2;
    std::vector<uint8_t> screen = Frame();
    Shown(Compare(screen, selected.get(), node, kNodes[0].x, kNodes[0].y));
    for (int i : {3, 4, 5, 6}) Shown(Compare(screen, locked.get(), node, kNodes[i].x, kNodes[i].y));
    for (int i : {1, 2}) NotShown(Compare(screen, locked.get(), node, kNodes[i].x, kNodes[i].y));
    NotShown(Compare(screen, up.get(), upFrame, 1100, 350));
    Shown(Compare(screen, down.get(), downFrame, 1100, 460));

    // Three single steps carry the highlight from node 0 to node 3, one of the nodes that showed a
    // lock above.
    for (int i = 0; i < 3; ++i) {
        Engine()->input->right = 1;
        menu->Update();
    }
    screen = Frame();
    Shown(Compare(screen, selected.get(), node, kNodes[3].x, kNodes[3].y));   // over its lock
    NotShown(Compare(screen, selected.get(), node, kNodes[0].x, kNodes[0].y));

    // The page is set directly, without input. Page 4 has neighbours both ways and shows both
    // arrows, while pages 2 and 7 each lack one.
    menu->page = 4;
    screen = Frame();
    Shown(Compare(screen, up.get(), upFrame, 1100, 350));
    Shown(Compare(screen, down.get(), downFrame, 1100, 460));

    menu->page = 7;
    screen = Frame();
    Shown(Compare(screen, up.get(), upFrame, 1100, 350));
    NotShown(Compare(screen, down.get(), downFrame, 1100, 460));
}

}  // namespace
