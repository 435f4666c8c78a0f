/*
 * Turns each shape into local points and passes them to poly, the one place that applies the
 * frame: flip, scale, rotate, then move to the origin. Radii and line widths are therefore local
 * units too and grow with the scale.
 */
#include "Pen.h"

#include <cmath>

void Pen::poly(std::vector<float> xy, Rgba c) const {
    float ca = std::cos(a), sa = std::sin(a);
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        // Both coordinates are read before either is overwritten, since each result needs both.
        // With scale 2, origin (10, 10) and a quarter turn, local (3, 0) scales to (6, 0), turns
        // to (0, 6) and lands on (10, 16).
        float x = xy[i] * s, y = (flipY ? -xy[i + 1] : xy[i + 1]) * s;
        xy[i] = ox + x * ca - y * sa;
        xy[i + 1] = oy + x * sa + y * ca;
    }
    img.polygon(xy, c);
}

void Pen::ellipse(float cx, float cy, float rx, float ry, Rgba c, float tilt) const {
    std::vector<float> xy;
    int n = 28;
    float ct = std::cos(tilt), st = std::sin(tilt);
    for (int i = 0; i < n; ++i) {
        float t = 6.2831853f * i / n;
        float x = std::cos(t) * rx, y = std::sin(t) * ry;
        xy.push_back(cx + x * ct - y * st);
        xy.push_back(cy + x * st + y * ct);
    }
    poly(xy, c);
}

void Pen::tri(float x0, float y0, float x1, float y1, float x2, float y2, Rgba c) const {
    poly({x0, y0, x1, y1, x2, y2}, c);
}

void Pen::line(float x0, float y0, float x1, float y1, float width, Rgba c) const {
    float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // A segment without length has no direction, and the division below would give NaN.
    if (len <= 0) return;
    float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    poly({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}, c);
}

void Pen::ring(float cx, float cy, float r, float width, Rgba c) const {
    int n = 32;
    for (int i = 0; i < n; ++i) {
        float t0 = 6.2831853f * i / n, t1 = 6.2831853f * (i + 1) / n;
        float r0 = r - width / 2, r1 = r + width / 2;
        // Each step is its own quad between the inner and outer radius, so the hole is simply
        // never covered.
        poly({cx + std::cos(t0) * r1, cy + std::sin(t0) * r1, cx + std::cos(t1) * r1, cy + std::sin(t1) * r1,
              cx + std::cos(t1) * r0, cy + std::sin(t1) * r0, cx + std::cos(t0) * r0, cy + std::sin(t0) * r0},
             c);
    }
}

void Pen::star(float cx, float cy, float outer, float inner, int points, Rgba c, float spin) const {
    std::vector<float> xy;
    for (int i = 0; i < points * 2; ++i) {
        // The last term puts the first outer point straight up; outer and inner points then
        // alternate, 36 degrees apart for a five-pointed star.
        float t = spin + 3.14159265f * i / points - 1.5707963f;
        float r = (i % 2 == 0) ? outer : inner;
        xy.push_back(cx + std::cos(t) * r);
        xy.push_back(cy + std::sin(t) * r);
    }
    poly(xy, c);
}
