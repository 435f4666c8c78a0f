/*
 * Draws text by finding each character's place in the glyph string and copying the atlas cell at
 * that index, so string order and atlas order must match.
 */
#include "engine/CFont.h"

#include <cstring>

#include "engine/CEngine.h"

const char* CFont::Glyphs(int32_t set) {
    switch (set) {
        case 0: return "0123456789<>!\"%&/()=?^'+,;.:-_[]*@#";
        case 1: return "abcdefghijklmnopqrstuvwxyz";
        case 2: return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        default: return "";
    }
}

void CFont::Draw(const char* text, int32_t x, int32_t y, int32_t spacing) {
    const char* glyphs = Glyphs(glyphSet);
    for (const char* c = text; *c; ++c) {
        const char* found = std::strchr(glyphs, *c);
        if (!found) continue;
        const int32_t index = static_cast<int32_t>(found - glyphs);
        // With cells 16 wide, '3' in set 0 has index 3 and is copied from x 48.
        const SDL_Rect src{index * cellWidth, 0, cellWidth, cellHeight};
        const SDL_Rect dst{x, y, cellWidth, cellHeight};
        SDL_RenderCopy(engine->renderer, atlas, &src, &dst);
        x += cellWidth + spacing;
    }
}
