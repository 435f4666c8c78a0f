#pragma once
#include <vector>

#include "Image.h"

// Draws shapes given in a local frame (origin, scale, rotation, optional
// upside-down) onto a picture; every shape becomes a polygon, so sprites can
// tilt and spin.
class Pen {
public:
    Pen(Image& img, float originX, float originY, float scale = 1.f, float angle = 0.f, bool upsideDown = false)
        : img(img), ox(originX), oy(originY), s(scale), a(angle), flipY(upsideDown) {}

    // Filled polygon of local points (x0, y0, x1, y1, ...).
    void poly(std::vector<float> xy, Rgba c) const;
    // Filled ellipse, optionally tilted by its own angle.
    void ellipse(float cx, float cy, float rx, float ry, Rgba c, float tilt = 0.f) const;
    // Filled triangle.
    void tri(float x0, float y0, float x1, float y1, float x2, float y2, Rgba c) const;
    // Thick straight segment.
    void line(float x0, float y0, float x1, float y1, float width, Rgba c) const;
    // Ring (outline of a circle).
    void ring(float cx, float cy, float r, float width, Rgba c) const;
    // Five- or more-pointed star.
    void star(float cx, float cy, float outer, float inner, int points, Rgba c, float spin = 0.f) const;

private:
    Image& img;
    float ox, oy, s, a;
    bool flipY;
};
