#pragma once
#include <cstdint>

// One colour with straight (not premultiplied) alpha.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Mixes two colours; t 0 gives a, 1 gives b.
Rgba Mix(Rgba a, Rgba b, float t);
// The colour with its alpha scaled by f.
Rgba Fade(Rgba c, float f);
