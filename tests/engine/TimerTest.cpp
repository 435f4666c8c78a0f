/*
 * Drives CTimer and CAnimation with a fake clock, so time moves only where a test sets it. The
 * timer tests fix the rules for ticking, pausing, stopping and counter wrap. The animation tests
 * rest on those rules, since a strip changes its frame when its own timer ticks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/CAnimation.h"
#include "engine/CTimer.h"
#include "support/TestSupport.h"

namespace {

TEST(Timer, TicksOnlyAfterMoreThanTheInterval) {
    testsupport::FakeClock clock(5000);
    CTimer timer;
    timer.interval = 1000;
    timer.Start();
    // 6000 - 5000 equals the interval and is not enough; one millisecond more is.
    clock.set(6000);
    EXPECT_FALSE(timer.Tick());
    clock.set(6001);
    EXPECT_TRUE(timer.Tick());
    EXPECT_TRUE(timer.ticked);
    // The next period starts at the ticking call, not at the end of the last one.
    clock.set(7001);
    // 7001 - 6001 is exactly 1000, so there is no tick, and the call also clears the flag left by
    // the tick before.
    EXPECT_FALSE(timer.Tick());
    EXPECT_FALSE(timer.ticked);
    clock.set(7002);
    EXPECT_TRUE(timer.Tick());
}

TEST(Timer, PauseFreezesAndResumeGoesOn) {
    testsupport::FakeClock clock(100);
    CTimer timer;
    timer.Pause();  // stopped: nothing
    EXPECT_FALSE(timer.paused);
    timer.Start();
    timer.Resume();  // not paused: nothing
    EXPECT_EQ(timer.startTicks, 100u);
    clock.set(350);
    timer.Pause();
    EXPECT_EQ(timer.GetElapsed(), 250u);
    clock.set(2000);
    EXPECT_EQ(timer.GetElapsed(), 250u);
    timer.Pause();  // already paused: frozen value stays
    EXPECT_EQ(timer.frozenElapsed, 250u);
    // The 1650 ms between 350 and 2000 must not count: elapsed time goes on from 250, so 2010
    // gives 260.
    timer.Resume();
    EXPECT_EQ(timer.GetElapsed(), 250u);
    clock.set(2010);
    EXPECT_EQ(timer.GetElapsed(), 260u);
    EXPECT_EQ(timer.frozenElapsed, 0u);
}

TEST(Timer, StoppedTimerReadsZeroAndTicksEveryCall) {
    testsupport::FakeClock clock(40);
    CTimer timer;
    timer.interval = 500;
    // Elapsed time stays at 0, below the interval of 500, and still each call ticks: the interval
    // matters only while the timer runs. Ticking does not start the timer either.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(timer.GetElapsed(), 0u);
        EXPECT_TRUE(timer.Tick());
        EXPECT_FALSE(timer.running);
    }
    timer.Start();
    timer.Stop();
    EXPECT_TRUE(timer.Tick());
}

TEST(Timer, DifferencesSurviveTheTickCounterWrap) {
    testsupport::FakeClock clock(0xFFFFFF00u);
    CTimer timer;
    timer.interval = 300;
    timer.Start();
    clock.set(0x20);  // 0x120 ms later
    EXPECT_EQ(timer.GetElapsed(), 0x120u);
    // 0x20 - 0xFFFFFF00 is 0x120 in unsigned 32-bit arithmetic, or 288, still under 300. At 0x2D
    // it is 301, the first value above the interval.
    EXPECT_FALSE(timer.Tick());
    clock.set(0x2D);
    EXPECT_TRUE(timer.Tick());
}

// Times (from the restart) at which each frame first shows when advanced every 16 ms.
struct Schedule {
    std::vector<uint32_t> frameShownAt;
    uint32_t finishedAt = 0;
};

// Sets the clock to 16, 32 and so on, so the strip has to be restarted while the clock reads 0 for
// the times to count from the restart.
Schedule AdvanceEvery16ms(CAnimation& strip, testsupport::FakeClock& clock, uint32_t until) {
    Schedule s;
    s.frameShownAt.assign(strip.frameCount, 0);
    int last = strip.currentFrame;
    for (uint32_t t = 16; t <= until; t += 16) {
        clock.set(t);
        strip.Advance();
        // Zero means not seen yet, so just the first showing of a frame is kept.
        if (strip.currentFrame != last && s.frameShownAt[strip.currentFrame] == 0)
            s.frameShownAt[strip.currentFrame] = t;
        last = strip.currentFrame;
        if (strip.finished && s.finishedAt == 0) s.finishedAt = t;
    }
    return s;
}

TEST(Animation, OneShotStripRestsOnItsLastFrame) {
    testsupport::FakeClock clock(0);
    CAnimation strip;
    strip.SetStrip(nullptr, 4, 10, false);
    EXPECT_EQ(strip.timer->interval, 100u);
    strip.Restart(3, -2);
    EXPECT_EQ(strip.offsetX, 3);
    EXPECT_EQ(strip.offsetY, -2);

    const Schedule s = AdvanceEvery16ms(strip, clock, 1000);
    // The 100 ms interval is looked at every 16 ms, so a frame lasts 112 ms, the first multiple of
    // 16 above 100. Each period starts at the last tick, which gives 224, 336 and the end at 448.
    EXPECT_EQ(s.frameShownAt, (std::vector<uint32_t>{0, 112, 224, 336}));
    EXPECT_EQ(s.finishedAt, 448u);
    EXPECT_EQ(strip.currentFrame, 3);
    EXPECT_FALSE(strip.timer->running);
    strip.Advance();  // the stopped timer ticks; the frame stays the last
    EXPECT_EQ(strip.currentFrame, 3);
    EXPECT_TRUE(strip.finished);
}

TEST(Animation, LoopingStripFinishesAtItsFirstWrap) {
    testsupport::FakeClock clock(0);
    CAnimation strip;
    strip.SetStrip(nullptr, 4, 10, true);
    strip.Restart(0, 0);
    // The last step within 440 is 432, one before the fourth tick at 448 that wraps the strip.
    const Schedule s = AdvanceEvery16ms(strip, clock, 440);
    EXPECT_EQ(s.finishedAt, 0u);  // frames 0 to 3 and no wrap yet
    clock.set(448);
    strip.Advance();
    EXPECT_EQ(strip.currentFrame, 0);
    EXPECT_TRUE(strip.finished);
    EXPECT_TRUE(strip.timer->running);
    // Another 112 ms gives the next tick. A looping strip keeps running after its wrap, and
    // finished stays set until Restart clears it.
    clock.set(560);
    strip.Advance();
    EXPECT_EQ(strip.currentFrame, 1);
    EXPECT_TRUE(strip.finished);
    strip.Restart(0, 0);
    EXPECT_FALSE(strip.finished);
}

TEST(Animation, UnstartedStripAdvancesEveryCall) {
    testsupport::FakeClock clock(0);
    CAnimation strip;
    strip.SetStrip(nullptr, 3, 10, true);
    // The timer was never started and so ticks on every call, which moves the frame although the
    // clock stays at 0.
    for (int expected : {1, 2, 0, 1}) {
        strip.Advance();
        EXPECT_EQ(strip.currentFrame, expected);
    }
}

TEST(Animation, ContentCannotMakeStripSetUpDivideByZero) {
    struct Case {
        int frames, rate, count, fps;
    };
    // Frame counts and rates below 1 come out as 1, which keeps the divisor of 1000 / fps above
    // zero. A rate of 25 is kept and gives 40 ms.
    for (const Case& c : {Case{0, 0, 1, 1}, Case{-3, -30, 1, 1}, Case{2, 0, 2, 1}, Case{0, 25, 1, 25}}) {
        CAnimation strip;
        strip.SetStrip(nullptr, c.frames, c.rate, false);
        EXPECT_EQ(strip.frameCount, c.count);
        EXPECT_EQ(strip.fps, c.fps);
        EXPECT_EQ(strip.timer->interval, static_cast<uint32_t>(1000 / c.fps));
    }
}

}  // namespace
