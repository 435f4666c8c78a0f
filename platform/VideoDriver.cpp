#include "platform/VideoDriver.h"

#include <SDL.h>

#include <sstream>
#include <string>

namespace platform {
namespace {

// The driver is in the comma-separated list of asked-for drivers.
bool Named(const char* driver, const char* asked) {
    std::istringstream list(asked ? asked : "");
    for (std::string name; std::getline(list, name, ',');)
        if (SDL_strcasecmp(name.c_str(), driver) == 0) return true;
    return false;
}

}  // namespace

bool FellBackToInvisibleVideo() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) return false;
    // The hint reads the environment variable first.
    return !Named(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER));
}

}  // namespace platform
