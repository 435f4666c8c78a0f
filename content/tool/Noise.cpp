/*
 * Hashes the four lattice corners around a point to values in 0..1 and blends them with eased
 * weights; the fractal sum repeats this at rising frequency, with a new seed for each octave.
 */
#include "Noise.h"

#include <cmath>

namespace {
float Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / 16777215.f;
}
float Smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

float Noise(float x, float y, uint32_t seed) {
    // floor rather than a plain cast keeps the fraction in 0..1 for negative input: x = -0.25
    // gives cell -1 and fraction 0.75.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = Smooth(x - ix), fy = Smooth(y - iy);
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Fractal(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(x, y, seed + uint32_t(o)) * amp;
        norm += amp;
        x *= 2.03f; y *= 2.03f; amp *= 0.5f;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875, so dividing by norm restores the 0..1 range;
    // octaves must be at least 1.
    return sum / norm;
}
