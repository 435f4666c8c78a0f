#include "platform/Seams.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/TerminationSignal.h"

namespace platform {
namespace {

void ProcessExit(int code) { std::exit(code); }

// Sleeps ms milliseconds, or less when a termination signal comes. The signal
// may reach another thread and leave this sleep running, so it sleeps in
// short slices and looks at the request between them.
void SleepUnlessTerminated(uint32_t ms) {
    using clock = std::chrono::steady_clock;
    const clock::time_point end = clock::now() + std::chrono::milliseconds(ms);
    for (clock::time_point now = clock::now(); now < end && !TerminationRequested(); now = clock::now())
        std::this_thread::sleep_for(std::min<clock::duration>(end - now, std::chrono::milliseconds(10)));
}

Seams Defaults() {
    return Seams{&SDL_GetTicks, &SleepUnlessTerminated, &ProcessExit, &SDL_HapticOpenFromJoystick,
                 &SDL_HapticClose, &SDL_HapticRumbleInit, &SDL_HapticRumblePlay};
}

Seams g_seams = Defaults();

}  // namespace

Seams& seams() { return g_seams; }

void ResetSeams() { g_seams = Defaults(); }

uint32_t GetTicks() { return g_seams.ticks(); }

void Delay(uint32_t ms) { g_seams.delay(ms); }

void Exit(int code) {
    g_seams.exit(code);
    std::abort();  // an exit seam that returns is a fault of the seam
}

}  // namespace platform
