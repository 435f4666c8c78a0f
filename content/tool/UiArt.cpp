/*
 * Paints the pictures of the heads-up display in code and returns them keyed by entry name. Digits
 * are polylines filled by distance to the nearest segment; most icons are stacks of Pen shapes
 * around a local origin, later shapes covering earlier ones. Animated pictures are strips of equal
 * cells, for which Frames calls a painter once per cell with a time that starts at 0 and stops
 * short of 1.
 */
#include "UiArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EntityArt.h"
#include "Pen.h"
#include "PixelFont.h"

namespace {
const float kPi = 3.14159265f;
// The digit font's glyphs, in the order the game's font looks them up.
const char kGlyphSet0[] = "0123456789<>!\"%&/()=?^'+,;.:-_[]*@#";

// The digits as pen strokes in a unit box (x right, y down): each stroke is a
// polyline; curves are sampled arcs of ellipses.
using Stroke = std::vector<float>;

// Points of an elliptic arc from angle a0 to a1 in degrees (0 right, 90 down).
Stroke Arc(float cx, float cy, float rx, float ry, float a0, float a1) {
    Stroke s;
    // About one step per 8 degrees: a full circle takes 45 steps and 46 points, the last falling
    // on the first to close it. Very short arcs still get two steps.
    const int steps = std::max(2, int(std::fabs(a1 - a0) / 8));
    for (int i = 0; i <= steps; ++i) {
        const float a = (a0 + (a1 - a0) * i / steps) * kPi / 180;
        s.push_back(cx + rx * std::cos(a));
        s.push_back(cy + ry * std::sin(a));
    }
    return s;
}

// Joins polylines end to start.
Stroke Then(Stroke a, const Stroke& b) {
    // A stroke is one polyline, so a straight segment appears between the end of a and the start
    // of b.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// With y pointing down, growing angles run clockwise, and angles past 360 continue the turn. The 2
// starts at the left (190), passes over the top, ends at the lower right (390), then runs straight
// to the bottom-left corner and along the base. An unknown character gives no strokes.
std::vector<Stroke> DigitStrokes(char d) {
    switch (d) {
        case '0': return {Arc(0.5f, 0.5f, 0.5f, 0.5f, 0, 360)};
        case '1': return {{0.2f, 0.2f, 0.55f, 0.0f, 0.55f, 1.0f}, {0.2f, 1.0f, 0.9f, 1.0f}};
        case '2': return {Then(Arc(0.5f, 0.27f, 0.47f, 0.27f, 190, 390), {0.0f, 1.0f, 1.0f, 1.0f})};
        case '3': return {Arc(0.5f, 0.25f, 0.42f, 0.25f, 200, 450), Arc(0.5f, 0.73f, 0.48f, 0.27f, 270, 520)};
        case '4': return {{0.72f, 1.0f, 0.72f, 0.0f, 0.0f, 0.68f, 1.0f, 0.68f}};
        case '5': return {Then({0.92f, 0.0f, 0.15f, 0.0f}, Arc(0.48f, 0.67f, 0.46f, 0.33f, 218, 520))};
        case '6': return {Arc(0.5f, 0.68f, 0.47f, 0.32f, 0, 360), Arc(0.5f, 0.68f, 0.47f, 0.68f, 180, 290)};
        case '7': return {{0.0f, 0.0f, 1.0f, 0.0f, 0.35f, 1.0f}};
        case '8': return {Arc(0.5f, 0.24f, 0.38f, 0.24f, 0, 360), Arc(0.5f, 0.72f, 0.47f, 0.28f, 0, 360)};
        case '9': return {Arc(0.5f, 0.32f, 0.47f, 0.32f, 0, 360), Arc(0.5f, 0.32f, 0.47f, 0.68f, 0, 110)};
        default: return {};
    }
}

// Distance from a point to a segment.
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    // Clamping t makes points beyond an end measure to that end, which gives the round caps. A
    // segment without length counts as a single point.
    const float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.f, 1.f) : 0.f;
    return std::hypot(px - x0 - t * dx, py - y0 - t * dy);
}

// Draws a digit's strokes, the unit box mapped to (x, y, w, h), with round
// ends and joins: each pixel is covered once by its distance to the nearest
// stroke, so the joins show no seams.
void DrawDigit(Image& img, char d, float x, float y, float w, float h, float width, Rgba colour) {
    std::vector<Stroke> strokes = DigitStrokes(d);
    // The points are stretched to the box before any distance is measured, so the pen stays
    // equally wide in both directions.
    for (Stroke& s : strokes)
        for (size_t k = 0; k + 1 < s.size(); k += 2) {
            s[k] = x + s[k] * w;
            s[k + 1] = y + s[k + 1] * h;
        }
    const float r = width / 2;
    // The scan reaches past the box by the pen's radius and a pixel, to include the caps and the
    // soft edge.
    for (int j = int(y - r - 1); j <= int(y + h + r + 1); ++j)
        for (int i = int(x - r - 1); i <= int(x + w + r + 1); ++i) {
            float nearest = 1e9f;
            for (const Stroke& s : strokes)
                for (size_t k = 0; k + 3 < s.size(); k += 2)
                    nearest = std::min(nearest, SegmentDistance(i + 0.5f, j + 0.5f, s[k], s[k + 1], s[k + 2], s[k + 3]));
            // Coverage fades across one pixel around the pen's edge: with r = 6, a distance of 5.5
            // gives 1, 6 gives 0.5 and 6.5 gives 0.
            img.blend(i, j, colour, std::clamp(r + 0.5f - nearest, 0.f, 1.f));
        }
}

Image Font() {
    // cells must equal the number of characters in kGlyphSet0, ten digits and 25 signs; a new
    // glyph changes both.
    const int cells = 35, cw = 50, ch = 60;
    Image img(cells * cw, ch);
    for (int i = 0; i < cells; ++i) {
        const char c = kGlyphSet0[i];
        if (c >= '0' && c <= '9') {
            // Smooth strokes in a dark rim; the box leaves room for the rim.
            const float x = i * cw + 11.f, y = 9.f, w = 28.f, h = 42.f;
            // The rim is the same digit under a wider pen, 12 against 7, leaving 2.5 pixels on
            // each side. It spans about 5 to 45 of the 50-pixel cell, so neighbours do not touch.
            DrawDigit(img, c, x, y, w, h, 12, {20, 30, 60});
            DrawDigit(img, c, x, y, w, h, 7, {255, 250, 230});
            continue;
        }
        // The signs in pixel lettering, on whole pixels so its squares meet
        // without seams.
        const std::string g(1, c);
        const float x = i * cw + 7.f, y = 5.f;
        // Copies shifted by 2 pixels in each direction form the rim; the light glyph then covers
        // the middle.
        for (int dx = -2; dx <= 2; dx += 2)
            for (int dy = -2; dy <= 2; dy += 2) PixelFont::Draw(img, g, x + dx, y + dy, 7, {20, 30, 60});
        PixelFont::Draw(img, g, x, y, 7, {255, 250, 230});
    }
    // A warm lower half makes the digits read as gold.
    for (int y = ch / 2; y < ch; ++y)
        for (int x = 0; x < img.width(); ++x) {
            Rgba& p = img.at(x, y);
            // The test on red picks the light fill and passes over the dark rim, whose red is 20.
            // The fill (255, 250, 230) becomes (255, 215, 103).
            if (p.r > 200) { p.g = uint8_t(p.g * 0.86f); p.b = uint8_t(p.b * 0.45f); }
        }
    return img;
}

// Eight frames get times 0, 0.125 and so on to 0.875; time 1 is left out because it would repeat
// the first frame in a loop. The pen is not confined to its cell, so a painter must stay within
// w/2 and h/2 of the centre.
Image Frames(int frames, int w, int h, void (*paint)(Pen&, float)) {
    Image img(frames * w, h);
    for (int i = 0; i < frames; ++i) {
        Pen pen(img, i * w + w / 2.f, h / 2.f);
        paint(pen, float(i) / frames);
    }
    return img;
}

void Pellet(Pen& pen, float t) {
    float pulse = std::sin(t * 2 * kPi);
    pen.ellipse(0, 0, 15 + pulse * 2, 15 + pulse * 2, {250, 255, 140, 70});
    pen.ellipse(0, 0, 9, 9, {255, 255, 170});
    pen.ellipse(-3, -3, 3, 3, {255, 255, 255});
    for (int k = 0; k < 4; ++k) {
        // The four sparks sit a quarter turn apart and circle once per strip, in step with the
        // pulse, so the last frame leads back into the first.
        float a = t * 2 * kPi + k * kPi / 2;
        pen.ellipse(std::cos(a) * 13, std::sin(a) * 13, 2, 2, {255, 255, 200});
    }
}

void CoinSpin(Pen& pen, float t) {
    // Narrowing the width imitates a turn: full at t = 0, edge-on at 0.25, full again at 0.5. The
    // added 0.1 keeps a sliver visible edge-on.
    float sx = std::fabs(std::cos(t * 2 * kPi)) * 0.9f + 0.1f;
    pen.ellipse(0, 0, 19 * sx, 19, {196, 140, 20});
    pen.ellipse(0, 0, 15 * sx, 15, {255, 210, 50});
    pen.line(0, -8, 0, 8, 3 * sx + 0.5f, {200, 150, 20});
    pen.ellipse(-5 * sx, -7, 3 * sx, 2.5f, {255, 250, 200});
}

void ArrowUp(Pen& pen, float t) {
    // With two frames t is 0 and then 0.5, so the first arrow rests and the second sits 6 pixels
    // higher.
    float lift = t < 0.5f ? 0 : -6;
    pen.poly({0, -22 + lift, 22, 4 + lift, 9, 4 + lift, 9, 22 + lift, -9, 22 + lift, -9, 4 + lift, -22, 4 + lift}, {255, 220, 80});
    pen.poly({0, -15 + lift, 14, 1 + lift, -14, 1 + lift}, {255, 250, 190});
}

void ArrowDown(Pen& pen, float t) {
    float drop = t < 0.5f ? 0 : 6;
    pen.poly({0, 22 + drop, 22, -4 + drop, 9, -4 + drop, 9, -22 + drop, -9, -22 + drop, -9, -4 + drop, -22, -4 + drop}, {255, 220, 80});
    pen.poly({0, 15 + drop, 14, -1 + drop, -14, -1 + drop}, {255, 250, 190});
}

Image DeathStone() {
    Image img(36, 44);
    Pen pen(img, 18, 22);
    pen.poly({-14, 20, -14, -8, -10, -16, -4, -20, 4, -20, 10, -16, 14, -8, 14, 20}, {140, 140, 150});
    // The lighter slab is slightly smaller, so the darker one stays visible as an edge.
    pen.poly({-11, 18, -11, -7, -8, -14, -3, -17, 3, -17, 8, -14, 11, -7, 11, 18}, {175, 175, 185});
    pen.ellipse(0, -3, 7, 6, {70, 70, 80});
    pen.ellipse(-3, -4, 2, 2, {175, 175, 185});
    pen.ellipse(3, -4, 2, 2, {175, 175, 185});
    pen.poly({-4, 4, 4, 4, 3, 8, -3, 8}, {70, 70, 80});
    return img;
}

Image Stopwatch() {
    Image img(40, 44);
    // The origin lies 2 pixels below the middle to make room for the button: the picture is used
    // from y = 2 down to the dial's edge at 41.
    Pen pen(img, 20, 24);
    pen.poly({-4, -22, 4, -22, 4, -17, -4, -17}, {90, 90, 100});
    pen.ellipse(0, 0, 17, 17, {70, 80, 100});
    pen.ellipse(0, 0, 14, 14, {245, 245, 240});
    for (int k = 0; k < 12; ++k) {
        float a = k * kPi / 6;
        pen.line(std::cos(a) * 11, std::sin(a) * 11, std::cos(a) * 13, std::sin(a) * 13, 1.5f, {60, 60, 70});
    }
    pen.line(0, 0, 0, -10, 2.5f, {200, 40, 40});
    pen.line(0, 0, 7, 3, 2.5f, {40, 40, 50});
    return img;
}

Image HuntBar() {
    // The fill is drawn 54 pixels right and 15 down of the bar's corner, 230 x 14.
    Image img(296, 44);
    // The boxes are nested, so the second shows as a 2-pixel light frame around the dark trough
    // that takes the fill.
    img.rect(40, 10, 252, 24, {30, 40, 70, 200});
    img.rect(52, 13, 234, 18, {250, 240, 220});
    img.rect(54, 15, 230, 14, {20, 20, 40});
    Image shrimp = EntityArt::Strip("food", "wait", 1, 48, 36);
    // Drawn last, over the bar's left end; it stops at x = 48, short of the fill at 54.
    img.draw(shrimp, 0, 4);
    return img;
}

// As tall as the trough in HuntBar. Dividing by 13, not 14, makes the last row reach the end
// colour exactly.
Image HuntPixel() {
    Image img(4, 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 4; ++x) img.at(x, y) = Mix({255, 200, 60}, {230, 80, 30}, y / 13.f);
    return img;
}

Image BossBar() {
    Image img(420, 40);
    img.rect(0, 0, 420, 40, {40, 10, 20, 220});
    img.rect(3, 3, 414, 34, {90, 20, 40, 230});
    img.rect(8, 2, 404, 2, {255, 120, 140});
    return img;
}

Image BossPip(Rgba c) {
    Image img(26, 30);
    Pen pen(img, 13, 15);
    pen.poly({0, 12, -11, 0, -11, -6, -6, -11, 0, -7, 6, -11, 11, -6, 11, 0}, c);
    pen.ellipse(-5, -5, 2.5f, 2, {255, 255, 255, 180});
    return img;
}
}  // namespace

// The strips carry no record of their layout: the coin is 35 cells of 44 pixels, 1540 x 44 in all,
// so whatever cuts it must use the same numbers.
std::map<std::string, Image> UiPictures() {
    std::map<std::string, Image> pics;
    pics.emplace("font.png", Font());
    pics.emplace("bullets.png", Frames(8, 36, 36, Pellet));
    pics.emplace("deathstone.png", DeathStone());
    pics.emplace("timer.png", Stopwatch());
    pics.emplace("coin_picked.png", Frames(35, 44, 44, CoinSpin));
    pics.emplace("arrow_up.png", Frames(2, 60, 60, ArrowUp));
    pics.emplace("arrow_down.png", Frames(2, 60, 60, ArrowDown));
    pics.emplace("hunt_bar.png", HuntBar());
    pics.emplace("hunt_pixel.png", HuntPixel());
    pics.emplace("boss_bar.png", BossBar());
    pics.emplace("boss2_life.png", BossPip({120, 200, 255}));
    pics.emplace("boss5_life.png", BossPip({255, 80, 200}));
    return pics;
}
