// The engine's start-up: window, renderer, audio system and its failure,
// the first frames' colour.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/CEngine.h"
#include "engine/CGameManager.h"
#include "engine/FrameLoop.h"
#include "engine/GameSettings.h"
#include "platform/VideoDriver.h"
#include "platform/audio/AudioTestHooks.h"
#include "support/TestSupport.h"

namespace {

// Engines live for the whole process, as in the game; kept here so they stay reachable.
std::vector<CEngine*>* g_engines = new std::vector<CEngine*>();

CEngine* MakeEngine() {
    g_engines->push_back(new CEngine());
    return g_engines->back();
}

struct AudioHooksReset {
    ~AudioHooksReset() { platform::audiotest::ResetHooks(); }
};

// Reads the frame back before it is presented.
class ReadBackScreen : public CGameManager {
public:
    void Update() override {}
    void Render() override {
        Uint32 pixel = 0;
        SDL_Rect one{640, 360, 1, 1};
        ASSERT_EQ(SDL_RenderReadPixels(engine->renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4), 0);
        pixels.push_back(pixel);
    }
    void Release(int) override {}
    std::vector<Uint32> pixels;
};

}  // namespace

TEST(EngineStart, BuildsWindowRendererAudioAndWorld) {
    g_settings = GameSettings();
    g_settings.musicVolume = 40;
    g_settings.soundVolume = 150;  // not limited in the settings, clamped for the group
    auto* engine = MakeEngine();
    ASSERT_NE(engine->window, nullptr);
    ASSERT_NE(engine->renderer, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(engine->window), "Quorvane Game");
    EXPECT_TRUE(SDL_GetWindowFlags(engine->window) & SDL_WINDOW_OPENGL);
    EXPECT_EQ(engine->logicalWidth, 1280);
    EXPECT_EQ(engine->logicalHeight, 720);
    EXPECT_EQ(engine->rainLimit, 150u);
    ASSERT_NE(engine->input, nullptr);
    EXPECT_FALSE(engine->joystickOpen);
    ASSERT_NE(engine->world, nullptr);
    EXPECT_EQ(engine->world->GetGravity().x, 0.0f);
    EXPECT_EQ(engine->world->GetGravity().y, 0.0f);
    ASSERT_NE(engine->musicGroup, nullptr);
    ASSERT_NE(engine->effectsGroup, nullptr);
    float music = -1, sound = -1;
    engine->musicGroup->getVolume(&music);
    engine->effectsGroup->getVolume(&sound);
    EXPECT_FLOAT_EQ(music, 0.4f);
    EXPECT_FLOAT_EQ(sound, 1.0f);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(engine->renderer, &r, &g, &b, &a);
    EXPECT_EQ(r, 64);
    EXPECT_EQ(g, 64);
    EXPECT_EQ(b, 64);
    EXPECT_EQ(a, 255);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST(EngineStart, EveryFrameIsClearedToDarkGrey) {
    g_settings = GameSettings();
    auto* engine = MakeEngine();
    ReadBackScreen screen;
    screen.engine = engine;
    FrameLoop loop;
    loop.engine = engine;
    loop.current = &screen;
    loop.frameTimer.Start();
    for (int i = 0; i < 3; ++i) loop.RunFrame();
    ASSERT_EQ(screen.pixels.size(), 3u);
    for (Uint32 p : screen.pixels) EXPECT_EQ(p, 0xFF404040u);
}

TEST(EngineStart, FullScreenSettingGivesDesktopFullScreenAtLogicalSize) {
    g_settings = GameSettings();
    g_settings.fullscreen = true;
    g_settings.windowWidth = 800;
    g_settings.windowHeight = 600;
    auto* engine = MakeEngine();
    Uint32 flags = SDL_GetWindowFlags(engine->window);
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    g_settings = GameSettings();
}

TEST(EngineStart, AudioSystemFailureEndsWithMinusOne) {
    AudioHooksReset reset;
    testsupport::ExitTrap trap;
    g_settings = GameSettings();
    for (bool failCreate : {true, false}) {
        platform::audiotest::ResetHooks();
        if (failCreate)
            platform::audiotest::hooks().createResult = FMOD_ERR_INTERNAL;
        else
            platform::audiotest::hooks().driversResult = FMOD_ERR_INTERNAL;
        // A start-up that ends keeps what it made, as the ended process would:
        // the engine is built in static storage that outlives the exception.
        alignas(CEngine) static unsigned char storage[2][sizeof(CEngine)];
        try {
            new (storage[failCreate ? 0 : 1]) CEngine();
            ADD_FAILURE() << "start-up went on";
        } catch (const testsupport::ExitCalled& e) {
            EXPECT_EQ(e.code, -1);
        }
    }
}

TEST(EngineStart, NoAudioDeviceStillStarts) {
    AudioHooksReset reset;
    platform::audiotest::hooks().driverCount = 0;
    g_settings = GameSettings();
    auto* engine = MakeEngine();
    ASSERT_NE(engine->fmodSystem, nullptr);
    EXPECT_FALSE(platform::audiotest::DeviceOpen(engine->fmodSystem));
    EXPECT_NE(engine->effectsGroup, nullptr);
}

TEST(EngineStart, TheFirstOfTwoControllersPresentAtStartStaysOpen) {
    g_settings = GameSettings();
    // Two controllers plugged in before the engine starts: their device-added
    // events wait in the queue, in device order, as SDL queues them at its start.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const int first = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 11, 0);
    const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 11, 0);
    ASSERT_GE(first, 0) << SDL_GetError();
    ASSERT_GE(second, 0) << SDL_GetError();
    const SDL_JoystickID firstId = SDL_JoystickGetDeviceInstanceID(first);

    auto* engine = MakeEngine();
    ASSERT_TRUE(engine->joystickOpen);
    EXPECT_EQ(engine->joystickId, firstId);
    // The second one's event is still queued, to be dropped by the logo's fade-in.
    SDL_PumpEvents();
    SDL_Event added[4];
    ASSERT_EQ(SDL_PeepEvents(added, 4, SDL_PEEKEVENT, SDL_JOYDEVICEADDED, SDL_JOYDEVICEADDED), 1);
    EXPECT_EQ(added[0].jdevice.which, second);

    {
        testsupport::FakeClock clock;  // the fade's sleeps pass at once
        SDL_Texture* logo = SDL_CreateTexture(engine->renderer, SDL_PIXELFORMAT_ABGR8888,
                                              SDL_TEXTUREACCESS_STATIC, 4, 4);
        ASSERT_NE(logo, nullptr) << SDL_GetError();
        engine->FadeIn(logo, 1.2f);
        SDL_DestroyTexture(logo);
    }
    SDL_PumpEvents();
    EXPECT_EQ(SDL_PeepEvents(added, 4, SDL_PEEKEVENT, SDL_JOYDEVICEADDED, SDL_JOYDEVICEADDED), 0);
    EXPECT_TRUE(engine->joystickOpen);
    EXPECT_EQ(engine->joystickId, firstId);

    engine->CloseJoystick();
    SDL_JoystickDetachVirtual(second);
    SDL_JoystickDetachVirtual(first);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// The offscreen driver the tests run on counts as asked for only while
// SDL_VIDEODRIVER or its hint names it; taken by SDL alone, it means no
// display was found.
TEST(EngineStart, TheOffscreenDriverIsUsableOnlyWhenNamed) {
    g_settings = GameSettings();
    MakeEngine();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    const char* named = std::getenv("SDL_VIDEODRIVER");
    const std::string env = named ? named : "";
    struct Case {
        const char* env;    // null: not set
        const char* hint;   // null: not set
        bool fellBack;
    } cases[] = {
        {"offscreen", nullptr, false}, {"OFFSCREEN", nullptr, false}, {"x11,offscreen", nullptr, false},
        {nullptr, "offscreen", false}, {nullptr, nullptr, true},       {"", nullptr, true},
        {"x11", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env ? c.env : "(no variable)") + " / " + (c.hint ? c.hint : "(no hint)"));
        c.env ? setenv("SDL_VIDEODRIVER", c.env, 1) : unsetenv("SDL_VIDEODRIVER");
        if (c.hint) SDL_SetHint(SDL_HINT_VIDEODRIVER, c.hint);
        EXPECT_EQ(platform::FellBackToInvisibleVideo(), c.fellBack);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    named ? setenv("SDL_VIDEODRIVER", env.c_str(), 1) : unsetenv("SDL_VIDEODRIVER");
}
