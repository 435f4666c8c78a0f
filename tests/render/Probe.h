#pragma once
#include <SDL.h>

// One output pixel and the colour expected there.
struct Probe {
    int x, y;
    SDL_Color want;
};
