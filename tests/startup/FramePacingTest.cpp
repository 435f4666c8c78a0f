// The frame loop's pacing: a busy wait until 16 ms after the previous frame's
// end, skipped when the previous frame already took 16 ms or more.
#include <gtest/gtest.h>

#include <vector>

#include "engine/CEngine.h"
#include "engine/CGameManager.h"
#include "engine/FrameLoop.h"
#include "platform/Seams.h"

namespace {

// A clock that moves only while the loop watches it wait, one millisecond
// per read, and otherwise only when the screen's work moves it.
uint32_t g_now = 0;
bool g_waiting = false;

uint32_t WatchedTicks() {
    if (g_waiting) ++g_now;
    return g_now;
}

// A screen whose update is "work" of a fixed length.
class WorkScreen : public CGameManager {
public:
    explicit WorkScreen(uint32_t workMs) : work(workMs) {}
    void Update() override {
        g_waiting = false;
        g_now += work;
    }
    void Render() override {}
    void Release(int) override {}
    uint32_t work;
};

// Frame ends of a loop whose previous frame took previousMs and ended at endedAt.
std::vector<uint32_t> FrameEnds(uint32_t workMs, uint32_t previousMs, uint32_t endedAt, int frames) {
    static CEngine* engine = new CEngine();  // one real engine for the whole run
    platform::seams().ticks = &WatchedTicks;
    g_now = 0;
    g_waiting = false;
    WorkScreen screen(workMs);
    FrameLoop loop;
    loop.engine = engine;
    loop.current = &screen;
    loop.frameTimer.Start();
    loop.t = previousMs;
    g_now = endedAt;
    loop.frameTimer.startTicks = endedAt;
    std::vector<uint32_t> ends;
    for (int i = 0; i < frames; ++i) {
        g_waiting = true;
        loop.RunFrame();
        ends.push_back(g_now);
    }
    platform::ResetSeams();
    return ends;
}

}  // namespace

TEST(FramePacing, ShortFramesAlternateBetweenWaitingAndNot) {
    EXPECT_EQ(FrameEnds(5, 0, 0, 4), (std::vector<uint32_t>{21, 26, 47, 52}));
}

TEST(FramePacing, LongFramesNeverWait) {
    EXPECT_EQ(FrameEnds(20, 20, 100, 3), (std::vector<uint32_t>{120, 140, 160}));
}
