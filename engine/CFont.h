#pragma once
#include <SDL.h>
#include <cstdint>

class CEngine;

// A bitmap font: one row of fixed cells, one per glyph of a glyph set.
// The atlas is not owned.
struct CFont {
    // The glyphs of a set in atlas order ("" for an unknown set).
    static const char* Glyphs(int32_t set);

    // Draws the text from (x, y); characters outside the set draw nothing and take no room.
    void Draw(const char* text, int32_t x, int32_t y, int32_t spacing);

    SDL_Texture* atlas = nullptr;
    CEngine* engine = nullptr;
    int32_t glyphSet = 0;  // 0 digits and signs, 1 lower case, 2 upper case
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
};
