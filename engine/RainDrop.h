#pragma once
#include <cstdint>

// One drop of the rain levels' rain, in logical pixels.
struct RainDrop {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    int32_t speed = 0;  // added to y at each update
};
