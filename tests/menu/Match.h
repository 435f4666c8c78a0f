#pragma once

namespace menutest {

// How a picture's opaque pixels compare with the screen: how many were looked
// at and how many matched.
struct Match {
    int opaque = 0, equal = 0;
};

}  // namespace menutest
