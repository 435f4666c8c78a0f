#include "platform/Seams.h"

#include <SDL.h>
#include <cstdlib>

namespace platform {
namespace {

void ProcessExit(int code) { std::exit(code); }

Seams Defaults() {
    return Seams{&SDL_GetTicks, &SDL_Delay, &ProcessExit, &SDL_HapticOpenFromJoystick,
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
