#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/FrameLoop.h"
#include "engine/GameSettings.h"
#include "engine/ScreenSwitch.h"
#include "engine/StartUp.h"
#include "game/CLevelManager.h"
#include "menu/CMenuManager.h"
#include "menu/CMenuPage.h"
#include "menu/COptionMenu.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioTestHooks.h"
#include "support/TestSupport.h"

using namespace menutest;

namespace {

// The whole program from start-up (without the logo) on the built packages,
// driven by key events one frame at a time.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::BuiltContent());
        clock.setAutoStep(1);   // the frame loop's busy wait moves on
        loop = StartUp(false);
        Drain();   // what start-up queued (window and device events)
    }
    // Runs frames until every queued event has been taken (each update takes one).
    void Drain() {
        for (int i = 0; i < 200; ++i) {
            SDL_PumpEvents();
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) return;
            loop->RunFrame();
        }
        FAIL() << "the queue does not drain";
    }
    // A key's press and release, each taken by a frame of its own.
    void Tap(SDL_Keycode key) {
        Press(key);
        PushKey(key, false);
        Drain();
    }
    void Press(SDL_Keycode key) {
        PushKey(key, true);
        Drain();
    }
    void TearDown() override { delete loop; }
    CMenuManager* menu() { return g_screenSwitch.menu; }
    // Whether the menu's music is playing, looped, on the music group.
    bool MenuMusicPlays() {
        CEngine* engine = loop->engine;
        for (const auto& c : platform::audiotest::PlayingChannels(engine->fmodSystem))
            if (c.sound && c.sound == menu()->music && c.group == engine->musicGroup && c.loop)
                return true;
        return false;
    }

    ScratchDir scratch;   // no settings file yet; the next one is written here
    testsupport::FakeClock clock{1000};
    FrameLoop* loop = nullptr;
};

TEST_F(Program, FromStartUpToALevelAndBackToItsWorldMap) {
    ASSERT_EQ(loop->current, menu());
    EXPECT_EQ(menu()->page, 1);
    EXPECT_EQ(menu()->pages[1]->selectedSignboard, 0);
    EXPECT_TRUE(MenuMusicPlays());

    Tap(SDLK_RETURN);   // the first signboard: world 1's map
    EXPECT_EQ(menu()->page, 2);
    EXPECT_EQ(menu()->pages[2]->selectedNode, 0);

    Tap(SDLK_RETURN);   // node 0: level 0, behind its loading picture
    ASSERT_EQ(loop->current, g_levelManager);
    EXPECT_EQ(g_levelManager->levelNumber, 0);
    EXPECT_EQ(g_levelManager->loadingPicture, nullptr);
    EXPECT_EQ(menu()->pages[2], nullptr);   // the menu side is released while playing
    EXPECT_EQ(menu()->music, nullptr);
    for (int i = 0; i < 30; ++i) loop->RunFrame();

    // The pause page's way back to the menu ends the level.
    Tap(SDLK_ESCAPE);
    ASSERT_TRUE(g_levelManager->paused);
    Tap(SDLK_DOWN);
    EXPECT_EQ(g_levelManager->pauseChoice, 1);
    Press(SDLK_RETURN);
    ASSERT_EQ(loop->current, menu());
    EXPECT_EQ(menu()->page, 2);
    EXPECT_EQ(menu()->pages[2]->selectedNode, 0);
    EXPECT_EQ(g_levelManager->loadingPicture, nullptr);
    {
        SDL_RenderClear(loop->engine->renderer);
        menu()->Render();
        Surface selected = Decode(g_menuPackage, "world1/levelSelected.png");
        ASSERT_TRUE(selected);
        Match m = Compare(ReadScreen(loop->engine->renderer), selected.get(),
                          {0, 0, selected->w, selected->h}, 130, 164);
        EXPECT_GT(m.opaque, 0);
        EXPECT_EQ(m.equal, m.opaque);   // node 0 shows its highlight
    }
    PushKey(SDLK_RETURN, false);
    Drain();
    EXPECT_TRUE(MenuMusicPlays());

    // The options screen writes the settings on leaving; the next start reads them.
    Tap(SDLK_ESCAPE);
    EXPECT_EQ(menu()->page, 1);
    Tap(SDLK_DOWN);
    Tap(SDLK_DOWN);
    Tap(SDLK_RETURN);
    ASSERT_EQ(loop->current, g_screenSwitch.options);
    EXPECT_TRUE(MenuMusicPlays());   // the menu stays loaded behind the options
    Tap(SDLK_LEFT);
    Tap(SDLK_DOWN);
    Tap(SDLK_LEFT);
    Tap(SDLK_LEFT);
    Tap(SDLK_DOWN);
    Tap(SDLK_SPACE);
    Tap(SDLK_ESCAPE);
    ASSERT_EQ(loop->current, menu());
    EXPECT_EQ(menu()->page, 1);
    EXPECT_EQ(ReadFile("Config.xml"),
              "<?xml version=\"1.0\"?>\n<GameConfig Music=\"98\" Sound=\"96\" Fullscreen=\"1\">\n"
              "</GameConfig>\n");
    // Full screen waits for the next start; the volumes apply at once.
    EXPECT_EQ(SDL_GetWindowFlags(loop->engine->window) & SDL_WINDOW_FULLSCREEN, 0u);
    float music = 0;
    loop->engine->musicGroup->getVolume(&music);
    EXPECT_FLOAT_EQ(music, 0.98f);
    GameSettings next;
    next.Load();
    EXPECT_EQ(next.musicVolume, 98);
    EXPECT_EQ(next.soundVolume, 96);
    EXPECT_TRUE(next.fullscreen);
}

}  // namespace
