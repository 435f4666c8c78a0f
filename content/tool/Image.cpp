/*
 * Software painting on a row-major array of pixels whose colours are not premultiplied by alpha.
 * The shape methods work out how much of each pixel they cover and pass that to blend, which clips
 * to the picture, limits the coverage and mixes the colour over what is there. verticalGradient
 * and crop store pixels directly instead and do their own clipping. Later calls lie over earlier
 * ones, so the order of drawing decides the result.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

Image::Image(int width, int height, Rgba fill) : w(width), h(height), px(size_t(width) * height, fill) {}

// An empty picture counts as opaque, since no pixel contradicts it.
bool Image::opaque() const {
    return std::all_of(px.begin(), px.end(), [](const Rgba& p) { return p.a == 255; });
}

void Image::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    float sa = c.a / 255.f * std::clamp(coverage, 0.f, 1.f);
    if (sa <= 0.f) return;
    Rgba& d = at(x, y);
    float da = d.a / 255.f;
    // Dividing by the combined alpha keeps colours unpremultiplied: red 200 at half alpha over a
    // clear pixel gives 200 * 0.5 / 0.5 = 200, not a darkened 100. The early return for sa <= 0
    // also keeps this divisor above zero.
    float oa = sa + da * (1.f - sa);
    auto ch = [&](uint8_t s, uint8_t dd) {
        return uint8_t(std::lround((s * sa + dd * da * (1.f - sa)) / oa));
    };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), uint8_t(std::lround(oa * 255.f))};
}

void Image::verticalGradient(int y0, int y1, Rgba top, Rgba bottom) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
        // The divisor is one less than the row count, so the last row gets exactly bottom; a
        // single row gets top. Progress counts from the unclipped y0, so clipping does not shift
        // the colours.
        Rgba c = Mix(top, bottom, y1 - 1 > y0 ? float(y - y0) / float(y1 - 1 - y0) : 0.f);
        for (int x = 0; x < w; ++x) at(x, y) = c;
    }
}

void Image::rect(float x, float y, float rw, float rh, Rgba c) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    int x1 = int(std::ceil(x + rw)), y1 = int(std::ceil(y + rh));
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i) {
            // Coverage is the overlap area of pixel and rectangle: x = 2.25 with rw = 1.5 covers
            // 0.75 of column 2 and 0.75 of column 3.
            float cx = std::min(float(i + 1), x + rw) - std::max(float(i), x);
            float cy = std::min(float(j + 1), y + rh) - std::max(float(j), y);
            if (cx > 0 && cy > 0) blend(i, j, c, cx * cy);
        }
}

void Image::ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    int x0 = int(std::floor(cx - rx - 1)), x1 = int(std::ceil(cx + rx + 1));
    int y0 = int(std::floor(cy - ry - 1)), y1 = int(std::ceil(cy + ry + 1));
    float rmin = std::min(rx, ry);
    for (int j = y0; j <= y1; ++j)
        for (int i = x0; i <= x1; ++i) {
            float dx = (i + 0.5f - cx) / rx, dy = (j + 0.5f - cy) / ry;
            // Scaling by the smaller radius turns the normalised distance into pixels. That is
            // exact for circles; on an ellipse the soft edge widens along the longer axis.
            float d = (std::sqrt(dx * dx + dy * dy) - 1.f) * rmin;
            blend(i, j, c, 0.5f - d);
        }
}

void Image::ring(float cx, float cy, float r, float thickness, Rgba c) {
    int x0 = int(cx - r - 2), x1 = int(cx + r + 2), y0 = int(cy - r - 2), y1 = int(cy + r + 2);
    for (int j = y0; j <= y1; ++j)
        for (int i = x0; i <= x1; ++i) {
            // Negative inside the band: r = 10 with thickness 4 fills distances 8 to 12.
            float d = std::fabs(std::hypot(i + 0.5f - cx, j + 0.5f - cy) - r) - thickness / 2;
            blend(i, j, c, 0.5f - d);
        }
}

void Image::line(float x0, float y0, float x1, float y1, float width, Rgba c) {
    float r = width / 2;
    int bx0 = int(std::min(x0, x1) - r - 1), bx1 = int(std::max(x0, x1) + r + 1);
    int by0 = int(std::min(y0, y1) - r - 1), by1 = int(std::max(y0, y1) + r + 1);
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int j = by0; j <= by1; ++j)
        for (int i = bx0; i <= bx1; ++i) {
            float px0 = i + 0.5f - x0, py0 = j + 0.5f - y0;
            // Position of the nearest point on the segment, 0 to 1. The clamp makes the round
            // ends, and a zero-length line becomes a dot.
            float t = len2 > 0 ? std::clamp((px0 * dx + py0 * dy) / len2, 0.f, 1.f) : 0.f;
            float d = std::hypot(px0 - t * dx, py0 - t * dy) - r;
            blend(i, j, c, 0.5f - d);
        }
}

void Image::polygon(const std::vector<float>& xy, Rgba c) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    float minx = xy[0], maxx = xy[0], miny = xy[1], maxy = xy[1];
    for (size_t k = 0; k < n; ++k) {
        minx = std::min(minx, xy[2 * k]); maxx = std::max(maxx, xy[2 * k]);
        miny = std::min(miny, xy[2 * k + 1]); maxy = std::max(maxy, xy[2 * k + 1]);
    }
    int x0 = std::max(0, int(std::floor(minx))), x1 = std::min(w - 1, int(std::ceil(maxx)));
    int y0 = std::max(0, int(std::floor(miny))), y1 = std::min(h - 1, int(std::ceil(maxy)));
    const int S = 4;
    std::vector<float> xs;
    std::vector<float> cover(size_t(std::max(0, x1 - x0 + 1)));
    for (int j = y0; j <= y1; ++j) {
        std::fill(cover.begin(), cover.end(), 0.f);
        for (int s = 0; s < S; ++s) {
            float sy = j + (s + 0.5f) / S;
            xs.clear();
            for (size_t k = 0; k < n; ++k) {
                float ax = xy[2 * k], ay = xy[2 * k + 1];
                float bx = xy[2 * ((k + 1) % n)], by = xy[2 * ((k + 1) % n) + 1];
                // The half-open test counts a vertex shared by two edges once when the outline
                // passes through it, and skips horizontal edges, so by - ay is never zero here.
                if ((ay <= sy) != (by <= sy)) xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                float a = xs[k], b = xs[k + 1];
                for (int i = std::max(x0, int(std::floor(a))); i <= std::min(x1, int(std::floor(b))); ++i) {
                    float part = std::min(float(i + 1), b) - std::max(float(i), a);
                    if (part > 0) cover[size_t(i - x0)] += part / S;
                }
            }
        }
        // Blending once per row, after all four sample lines are summed, keeps a translucent
        // colour from being applied several times to one pixel.
        for (int i = x0; i <= x1; ++i) blend(i, j, c, cover[size_t(i - x0)]);
    }
}

void Image::shade(int x0, int y0, int x1, int y1, const std::function<Rgba(int, int)>& shader) {
    // Clipping comes before the call, so a shader only sees coordinates inside the picture and may
    // index another picture of the same size with them.
    for (int j = std::max(0, y0); j < std::min(h, y1); ++j)
        for (int i = std::max(0, x0); i < std::min(w, x1); ++i) blend(i, j, shader(i, j));
}

void Image::draw(const Image& src, int x, int y) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) blend(x + i, y + j, src.at(i, j));
}

Image Image::crop(int x, int y, int cw, int ch) const {
    Image out(cw, ch);
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < w && y + j < h) out.at(i, j) = at(x + i, y + j);
    return out;
}
