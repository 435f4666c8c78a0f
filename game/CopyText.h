#pragma once
#include <cstddef>
#include <cstring>

// Copies as much of src as fits into a fixed text field, always terminated:
// at most N - 1 characters. A null src gives the empty text.
template <size_t N>
inline void CopyText(char (&dst)[N], const char* src) {
    size_t n = 0;
    if (src) {
        while (n < N - 1 && src[n] != '\0') ++n;
        std::memcpy(dst, src, n);
    }
    std::memset(dst + n, 0, N - n);
}
