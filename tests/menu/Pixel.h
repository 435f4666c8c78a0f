#pragma once
#include <cstdint>

namespace menutest {

// One colour read off the screen.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};

}  // namespace menutest
