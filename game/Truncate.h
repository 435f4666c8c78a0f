#pragma once
#include <cmath>
#include <cstdint>

// Float to integer conversions with a defined result for every input:
// truncated toward zero, NaN gives 0, values past the range saturate.
inline int32_t TruncInt32(double v) {
    if (!(v == v)) return 0;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// As TruncInt32 for unsigned results: anything below 1 gives 0.
inline uint32_t TruncUInt32(double v) {
    if (!(v >= 1.0)) return 0;
    if (v >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(v);
}

// Double to float with a defined result: past the float range an infinity
// of the same sign; NaN stays NaN.
inline float ToFloat(double v) {
    if (v > 3.4028234663852886e38) return INFINITY;
    if (v < -3.4028234663852886e38) return -INFINITY;
    return static_cast<float>(v);
}
