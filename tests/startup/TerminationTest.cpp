// SIGINT and SIGTERM, as the game's entry catches them: not an event that a
// fade drops, but a request that ends the game with 0 at the next frame,
// through the exit seam; a sleep does not hold it up.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/CEngine.h"
#include "engine/CGameManager.h"
#include "engine/FrameLoop.h"
#include "engine/GameSettings.h"
#include "platform/Seams.h"
#include "platform/TerminationSignal.h"
#include "support/TestSupport.h"

namespace {

// Engines live for the whole process, as in the game.
CEngine* Engine() {
    static CEngine* engine = [] {
        g_settings = GameSettings();
        return new CEngine();
    }();
    return engine;
}

// The fade's sleeps: each counts a fade frame and runs the action at frame 10.
int g_fadeFrames = 0;
std::function<void()> g_atFrame10;
void CountingDelay(uint32_t) {
    if (++g_fadeFrames == 10) g_atFrame10();
}

void PushQuit() {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(Engine()->window);
    SDL_PushEvent(&close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// A screen that takes no event, as the level screen while the player dies.
class CountingScreen : public CGameManager {
public:
    void Update() override {
        if (++updates == signalAt) raise(signal);
    }
    void Render() override { ++renders; }
    void Release(int) override {}
    int updates = 0, renders = 0;
    int signalAt = 0, signal = 0;
};

}  // namespace

TEST(Termination, ASignalDuringAFadeEndsAtItsNextFrameAWindowCloseIsStillDropped) {
    struct Case {
        const char* what;
        std::function<void()> action;
        bool ends;
    } cases[] = {
        {"SIGTERM", [] { raise(SIGTERM); }, true},
        {"SIGINT", [] { raise(SIGINT); }, true},
        {"window closed", PushQuit, false},
    };
    CEngine* engine = Engine();
    SDL_Texture* logo = SDL_CreateTexture(engine->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    ASSERT_NE(logo, nullptr) << SDL_GetError();
    for (const Case& c : cases) {
        for (bool fadeIn : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (fadeIn ? " in the fade-in" : " in the fade-out"));
            testsupport::TerminationSignalsCaught caught;
            testsupport::ExitTrap trap;
            testsupport::FakeClock clock;
            platform::seams().delay = CountingDelay;
            g_fadeFrames = 0;
            g_atFrame10 = c.action;
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            int code = -100;
            try {
                fadeIn ? engine->FadeIn(logo, 1.2f) : engine->FadeOut(logo, 1.2f);
            } catch (const testsupport::ExitCalled& e) {
                code = e.code;
            }
            if (c.ends) {
                EXPECT_EQ(code, 0);
                EXPECT_EQ(g_fadeFrames, 10);   // the frame after the signal did not draw
            } else {
                EXPECT_EQ(code, -100) << "the fade ended the game";
                EXPECT_EQ(g_fadeFrames, 213);
            }
            SDL_PumpEvents();
            EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 0);
        }
    }
    SDL_DestroyTexture(logo);
}

TEST(Termination, ASignalDuringTheFrameLoopEndsAtTheNextFrame) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        testsupport::TerminationSignalsCaught caught;
        testsupport::ExitTrap trap;
        testsupport::FakeClock clock;
        clock.setAutoStep(1);   // the pacing wait ends
        CountingScreen screen;
        screen.engine = Engine();
        screen.signalAt = 3;
        screen.signal = signal;
        FrameLoop loop;
        loop.engine = Engine();
        loop.current = &screen;
        loop.frameTimer.Start();
        int code = -100;
        try {
            for (int i = 0; i < 10; ++i) loop.RunFrame();
        } catch (const testsupport::ExitCalled& e) {
            code = e.code;
        }
        EXPECT_EQ(code, 0);
        // The frame of the signal was drawn whole; the next one ended the game.
        EXPECT_EQ(screen.updates, 3);
        EXPECT_EQ(screen.renders, 3);
    }
}

TEST(Termination, ASleepEndsEarlyWhenASignalComes) {
    platform::ResetSeams();   // the game's own sleep
    testsupport::TerminationSignalsCaught caught;
    testsupport::ExitTrap trap;
    // From another thread, to whichever thread takes it: the sleep may or
    // may not be interrupted, and ends all the same.
    std::thread sender([] { kill(getpid(), SIGTERM); });
    const auto start = std::chrono::steady_clock::now();
    platform::Delay(120000);
    const auto slept = std::chrono::steady_clock::now() - start;
    sender.join();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(slept).count(), 60000);
    EXPECT_TRUE(platform::TerminationRequested());
    EXPECT_THROW(platform::EndOnTermination(), testsupport::ExitCalled);
    EXPECT_FALSE(platform::TerminationRequested());
}
