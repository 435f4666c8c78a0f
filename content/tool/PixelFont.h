#pragma once
#include <string>

#include "Image.h"

// The tool's own 5x7 pixel lettering: capitals, digits and the signs of the
// game's digit font. Used for the font atlas and for every label and sign.
namespace PixelFont {
// True when the character has a glyph (a space has none but takes room).
bool Has(char c);
// Width in pixels of a text at a scale (6 columns per character, less one).
int TextWidth(const std::string& text, float scale);
// Draws a text with its top-left corner at (x, y); each glyph pixel is a
// square of scale pixels. A shadow colour with alpha 0 draws no shadow.
void Draw(Image& img, const std::string& text, float x, float y, float scale, Rgba colour,
          Rgba shadow = {0, 0, 0, 0});
// Draws a text centred on the column cx.
void DrawCentred(Image& img, const std::string& text, float cx, float y, float scale, Rgba colour,
                 Rgba shadow = {0, 0, 0, 0});
}  // namespace PixelFont
