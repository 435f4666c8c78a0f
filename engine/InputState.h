#pragma once
#include <cstdint>

// The six input flags every screen reads: set on press, cleared on release
// by the input handlers; screens clear the flags they act on.
struct InputState {
    uint8_t left = 0;
    uint8_t right = 0;
    uint8_t up = 0;
    uint8_t down = 0;
    uint8_t back = 0;
    uint8_t confirm = 0;
};
