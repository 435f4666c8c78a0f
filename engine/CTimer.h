#pragma once
#include <cstdint>

// Millisecond interval timer over the tick count; a new one is stopped.
struct CTimer {
    // Runs from now; pause state is left as it is.
    void Start();
    // Stops and unpauses.
    void Stop();
    // Freezes the elapsed time; only while running and not paused.
    void Pause();
    // Goes on from the frozen elapsed time; only while paused.
    void Resume();
    // 0 when stopped, the frozen time when paused, else ms since the period began.
    uint32_t GetElapsed();
    // True when more than interval ms have passed (or when stopped); a tick starts the next period now.
    bool Tick();

    bool running = false;
    bool ticked = false;         // result of the last Tick
    bool paused = false;
    uint32_t interval = 0;       // ms
    uint32_t frozenElapsed = 0;  // ms, at the moment of pausing
    uint32_t startTicks = 0;     // tick count at which the current period began
};
