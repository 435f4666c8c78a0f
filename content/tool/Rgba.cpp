/*
 * Rounds channels to the nearest byte; Mix needs t in 0..1, while Fade clamps its factor itself.
 */
#include "Rgba.h"

#include <algorithm>
#include <cmath>

Rgba Mix(Rgba a, Rgba b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba Fade(Rgba c, float f) {
    c.a = uint8_t(std::lround(std::clamp(f, 0.f, 1.f) * c.a));
    return c;
}
