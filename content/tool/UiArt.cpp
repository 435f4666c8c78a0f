#include "UiArt.h"

#include <cmath>

#include "EntityArt.h"
#include "Pen.h"
#include "PixelFont.h"

namespace {
const float kPi = 3.14159265f;
// The digit font's glyphs, in the order the game's font looks them up.
const char kGlyphSet0[] = "0123456789<>!\"%&/()=?^'+,;.:-_[]*@#";

Image Font() {
    const int cells = 35, cw = 50, ch = 60;
    Image img(cells * cw, ch);
    for (int i = 0; i < cells; ++i) {
        std::string g(1, kGlyphSet0[i]);
        float x = i * cw + (cw - 35) / 2.f, y = (ch - 49) / 2.f;
        for (int dx = -2; dx <= 2; dx += 2)
            for (int dy = -2; dy <= 2; dy += 2) PixelFont::Draw(img, g, x + dx, y + dy, 7, {20, 30, 60});
        PixelFont::Draw(img, g, x, y, 7, {255, 250, 230});
    }
    // A warm lower half makes the digits read as gold.
    for (int y = ch / 2; y < ch; ++y)
        for (int x = 0; x < img.width(); ++x) {
            Rgba& p = img.at(x, y);
            if (p.r > 200) { p.g = uint8_t(p.g * 0.86f); p.b = uint8_t(p.b * 0.45f); }
        }
    return img;
}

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
        float a = t * 2 * kPi + k * kPi / 2;
        pen.ellipse(std::cos(a) * 13, std::sin(a) * 13, 2, 2, {255, 255, 200});
    }
}

void CoinSpin(Pen& pen, float t) {
    float sx = std::fabs(std::cos(t * 2 * kPi)) * 0.9f + 0.1f;
    pen.ellipse(0, 0, 19 * sx, 19, {196, 140, 20});
    pen.ellipse(0, 0, 15 * sx, 15, {255, 210, 50});
    pen.line(0, -8, 0, 8, 3 * sx + 0.5f, {200, 150, 20});
    pen.ellipse(-5 * sx, -7, 3 * sx, 2.5f, {255, 250, 200});
}

void ArrowUp(Pen& pen, float t) {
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
    pen.poly({-11, 18, -11, -7, -8, -14, -3, -17, 3, -17, 8, -14, 11, -7, 11, 18}, {175, 175, 185});
    pen.ellipse(0, -3, 7, 6, {70, 70, 80});
    pen.ellipse(-3, -4, 2, 2, {175, 175, 185});
    pen.ellipse(3, -4, 2, 2, {175, 175, 185});
    pen.poly({-4, 4, 4, 4, 3, 8, -3, 8}, {70, 70, 80});
    return img;
}

Image Stopwatch() {
    Image img(40, 44);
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
    img.rect(40, 10, 252, 24, {30, 40, 70, 200});
    img.rect(52, 13, 234, 18, {250, 240, 220});
    img.rect(54, 15, 230, 14, {20, 20, 40});
    Image shrimp = EntityArt::Strip("food", "wait", 1, 48, 36);
    img.draw(shrimp, 0, 4);
    return img;
}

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
