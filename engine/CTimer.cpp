/*
 * Measures time as the tick count minus startTicks, so starting, resuming and ticking all work by
 * moving startTicks.
 */
#include "engine/CTimer.h"

#include "platform/Seams.h"

void CTimer::Start() {
    running = true;
    startTicks = platform::GetTicks();
}

void CTimer::Stop() {
    running = false;
    paused = false;
}

void CTimer::Pause() {
    if (!running || paused) return;
    paused = true;
    frozenElapsed = platform::GetTicks() - startTicks;
}

void CTimer::Resume() {
    if (!paused) return;
    paused = false;
    // Moves the start so the pause does not count: frozen at 300 ms and resumed at tick 5000, the
    // period begins at 4700.
    startTicks = platform::GetTicks() - frozenElapsed;
    frozenElapsed = 0;
}

uint32_t CTimer::GetElapsed() {
    if (!running) return 0;
    if (paused) return frozenElapsed;
    return platform::GetTicks() - startTicks;
}

bool CTimer::Tick() {
    ticked = false;
    const uint32_t elapsed = GetElapsed();
    // While running the limit is strict: with an interval of 100, 100 ms gives no tick and 101
    // does.
    if (elapsed > interval || !running) {
        startTicks = platform::GetTicks();
        ticked = true;
    }
    return ticked;
}
