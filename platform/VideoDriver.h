#pragma once

namespace platform {

// True when SDL's video part runs on its offscreen or dummy driver without
// that driver being asked for (in SDL_VIDEODRIVER or its hint): SDL takes
// one of them by itself when it finds no display, and a window there is one
// no one can see.
bool FellBackToInvisibleVideo();

}  // namespace platform
