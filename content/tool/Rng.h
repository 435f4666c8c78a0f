#pragma once
#include <cstdint>

// A small seeded generator, so every drawing and every sound comes out the
// same at each build.
class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    // The next raw 32-bit number.
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // A float in [0, 1).
    float Unit() { return float(Next() >> 8) / 16777216.f; }
    // A float in [a, b).
    float Range(float a, float b) { return a + (b - a) * Unit(); }

private:
    uint32_t state;
};
