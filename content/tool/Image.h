#pragma once
#include <functional>
#include <vector>

#include "Rgba.h"

// A truecolour RGBA picture that the content painters draw into. Every shape
// is blended over what is there, with soft edges one pixel wide.
class Image {
public:
    Image(int width, int height, Rgba fill = {0, 0, 0, 0});

    int width() const { return w; }
    int height() const { return h; }
    Rgba& at(int x, int y) { return px[size_t(y) * w + x]; }
    const Rgba& at(int x, int y) const { return px[size_t(y) * w + x]; }
    // True when every pixel is fully opaque (the picture can be stored as RGB).
    bool opaque() const;

    // Blends a colour over one pixel with a coverage 0..1; outside pixels are ignored.
    void blend(int x, int y, Rgba c, float coverage = 1.f);
    // Vertical gradient over the rows y0..y1 (whole width), overwriting.
    void verticalGradient(int y0, int y1, Rgba top, Rgba bottom);
    // Axis-aligned filled rectangle.
    void rect(float x, float y, float w, float h, Rgba c);
    // Filled ellipse centred at (cx, cy).
    void ellipse(float cx, float cy, float rx, float ry, Rgba c);
    // Ring between two radii of a circle.
    void ring(float cx, float cy, float r, float thickness, Rgba c);
    // Thick line with round ends.
    void line(float x0, float y0, float x1, float y1, float width, Rgba c);
    // Filled polygon (any winding, even-odd), edges supersampled.
    void polygon(const std::vector<float>& xy, Rgba c);
    // Calls shader(x, y) for every pixel of a box and blends what it returns.
    void shade(int x0, int y0, int x1, int y1, const std::function<Rgba(int, int)>& shader);
    // Blends another picture over this one with its top-left corner at (x, y).
    void draw(const Image& src, int x, int y);
    // A part of this picture as a new picture.
    Image crop(int x, int y, int w, int h) const;

private:
    int w, h;
    std::vector<Rgba> px;
};
