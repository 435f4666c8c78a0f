#pragma once
#include <cstdint>

// Smooth value noise in 0..1 over the plane, from a seed; the same inputs
// always give the same value.
float Noise(float x, float y, uint32_t seed);
// A few octaves of noise added together, still in 0..1.
float Fractal(float x, float y, uint32_t seed, int octaves = 3);
