#pragma once
#include <cstring>

// Whether text begins with word, as many characters as word has; an absent
// text begins with nothing.
inline bool BeginsWith(const char* text, const char* word) {
    return text && std::strncmp(text, word, std::strlen(word)) == 0;
}
