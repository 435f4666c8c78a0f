/*
 * Draws animation strips for the game's creatures, items, shots and effects from plain geometric
 * shapes. Strip chooses a painter by kind and action, gives it an empty image for each frame,
 * applies the shared hit and death look, mirrors left-facing versions and places the frame in the
 * strip. Painters take their scale from the image size and their motion from the frame's position
 * in the strip, so no state passes from one frame to the next. The piranha differs: PlayerFrame,
 * PlayerEnd and Portrait each fill in a Pose, and one routine turns it into a picture.
 */
#include "EntityArt.h"

#include <cmath>

#include "Pen.h"
#include "Rng.h"

namespace {
const float kPi = 3.14159265f;

// Four base colours of one piranha. They pass through the pose's tint and fade before drawing,
// except the eye, which is only faded.
struct Skin {
    Rgba body, belly, fin, eye;
};

// Indexed from 0, while the callers' names and skin numbers count from 1. An index must stay
// within 0 to 5, as nothing checks it, and the order must match the skin cases in Piranha.
const Skin kSkins[6] = {
    {{84, 106, 140}, {226, 64, 52}, {60, 78, 110}, {255, 240, 90}},    // normal: slate with a red belly
    {{168, 176, 188}, {96, 104, 116}, {120, 128, 140}, {90, 220, 255}},  // robot: steel
    {{58, 164, 92}, {250, 214, 70}, {40, 120, 70}, {255, 255, 255}},    // athlete: green and yellow
    {{246, 150, 44}, {255, 226, 130}, {210, 110, 30}, {255, 255, 255}},  // junior: orange
    {{140, 172, 118}, {120, 92, 96}, {100, 130, 90}, {230, 40, 40}},     // zombie: pale green
    {{134, 100, 68}, {206, 176, 124}, {100, 72, 50}, {255, 250, 220}},   // ancestor: old brown
};

// What one frame changes about the piranha. The defaults give a calm, opaque fish with its mouth
// shut, so callers set just what differs.
struct Pose {
    float wag = 0;      // tail swing, -1..1
    float mouth = 0;    // 0 shut .. 1 wide open
    float tilt = 0;     // radians, nose up when negative
    bool blink = false;
    bool deadEye = false;
    bool upsideDown = false;
    float alpha = 1;
    Rgba tint{0, 0, 0, 0};  // colour laid over the body, by its alpha
};

// The tint's alpha is the mixing weight and not an opacity: 150 moves the colour 150 / 255, about
// 0.59, of the way. The mix target carries the colour's own alpha, so tinting leaves opacity
// alone, and the fade comes last.
Rgba Tinted(Rgba c, const Pose& p) {
    Rgba out = p.tint.a ? Mix(c, Rgba{p.tint.r, p.tint.g, p.tint.b, c.a}, p.tint.a / 255.f) : c;
    return Fade(out, p.alpha);
}

// The piranha facing right, centred on (cx, cy), 84 x 56 at scale 1.
void Piranha(Image& img, float cx, float cy, float scale, int skinIndex, const Pose& p) {
    // Parts are painted from back to front: tail and back fin, body, belly, side fin, jaw, eye,
    // then the marks of the skin. Moving a call changes what covers what.
    const Skin& k = kSkins[skinIndex];
    // Skin 3 is drawn smaller but gets a larger eye further down, which gives it young
    // proportions.
    float sc = scale * (skinIndex == 3 ? 0.85f : 1.f);
    Pen pen(img, cx, cy, sc, p.tilt, p.upsideDown);
    Rgba body = Tinted(k.body, p), belly = Tinted(k.belly, p), fin = Tinted(k.fin, p);
    // Both outer tail corners move by the same amount, up to 7 units, while the root at -26 stays
    // fixed to the body.
    float w = p.wag * 7;
    pen.tri(-26, 0, -41, -15 + w, -41, 15 + w, fin);
    pen.tri(-6, -17, 6, -27, 14, -16, fin);
    pen.ellipse(2, 0, 29, 20, body);
    pen.ellipse(6, 8, 21, 10, belly);
    pen.tri(-2, 6, -12, 14 + w * 0.5f, 4, 12, fin);
    // The jaw: a dark wedge with teeth along both lips.
    float open = 3 + p.mouth * 9;
    // Even a shut mouth keeps a gap of 3 units; fully open it is 12. The wedge narrows to its
    // corner at x = 18.
    pen.tri(31, -open, 18, 2, 31, open + 2, Fade({40, 10, 20}, p.alpha));
    for (int t = 0; t < 3; ++t) {
        float x = 20 + t * 4;
        // Tooth roots follow the lips, which spread over the 13 units from x = 18 to 31. With open
        // = 12, the tooth at x = 24 has its root at -12 * 6 / 13 - 0.5, about -6, and its tip 3.5
        // units lower. The lower row mirrors this with its tips upwards.
        pen.tri(x, -open * (x - 18) / 13 - 0.5f, x + 3, -open * (x - 18) / 13 - 0.5f, x + 1.5f, -open * (x - 18) / 13 + 3,
                Fade({255, 255, 250}, p.alpha));
        pen.tri(x, open * (x - 18) / 13 + 2.5f, x + 3, open * (x - 18) / 13 + 2.5f, x + 1.5f, open * (x - 18) / 13 - 1,
                Fade({255, 255, 250}, p.alpha));
    }
    // Eye.
    if (p.deadEye) {
        // The crossed-out eye wins over a blink when a pose asks for both.
        pen.line(10, -10, 18, -2, 2.5f, Fade({30, 20, 20}, p.alpha));
        pen.line(10, -2, 18, -10, 2.5f, Fade({30, 20, 20}, p.alpha));
    } else if (p.blink) {
        pen.line(10, -6, 18, -6, 2.5f, Fade({30, 20, 20}, p.alpha));
    } else {
        // The pupil is sized from this radius, so both grow together for skin 3.
        float er = skinIndex == 3 ? 7.f : 5.5f;
        pen.ellipse(14, -6, er, er, Fade(k.eye, p.alpha));
        pen.ellipse(15.5f, -6, er * 0.45f, er * 0.45f, Fade({20, 20, 30}, p.alpha));
    }
    // What tells the skins apart.
    switch (skinIndex) {
        // Skins 0 and 3 have no case: colours, and for 3 also size and eye, already set them
        // apart. These marks use fixed colours that ignore the tint but follow the pose's fade.
        case 1:
            for (int r = 0; r < 4; ++r) pen.ellipse(-14 + r * 9, -10 + (r % 2) * 16, 1.6f, 1.6f, Fade({60, 60, 70}, p.alpha));
            pen.line(0, -18, -4, -30, 2, Fade({60, 60, 70}, p.alpha));
            pen.ellipse(-4, -31, 3, 3, Fade({255, 60, 60}, p.alpha));
            break;
        case 2: pen.poly({-4, -19, 22, -13, 23, -8, -3, -14}, Fade({220, 40, 40}, p.alpha)); break;
        case 4:
            pen.line(-10, -6, -2, 4, 1.5f, Fade({60, 40, 40}, p.alpha));
            for (int s = 0; s < 3; ++s) pen.line(-9 + s * 3, -3 + s * 3, -5 + s * 3, -6 + s * 3, 1.2f, Fade({60, 40, 40}, p.alpha));
            break;
        case 5:
            pen.poly({20, 10, 30, 8, 26, 22, 18, 26, 14, 16}, Fade({245, 245, 240}, p.alpha));
            pen.line(9, -13, 20, -12, 2.5f, Fade({245, 245, 240}, p.alpha));
            break;
        default: break;
    }
}

// A frozen crust: a pale translucent block with highlights.
void Ice(Image& img, float cx, float cy, float w, float h) {
    // No scale is given, so the width and height are in pixels of the frame. The fill is
    // translucent and must be painted after the fish it encloses.
    Pen pen(img, cx, cy);
    pen.poly({-w / 2, -h / 2 + 4, -w / 2 + 4, -h / 2, w / 2, -h / 2, w / 2, h / 2 - 4, w / 2 - 4, h / 2, -w / 2, h / 2},
             {190, 235, 255, 110});
    pen.line(-w / 2 + 6, -h / 2 + 8, -w / 2 + 18, -h / 2 + 4, 3, {255, 255, 255, 200});
    pen.line(w / 2 - 10, h / 2 - 6, w / 2 - 4, h / 2 - 14, 2, {255, 255, 255, 160});
}

void PlayerFrame(Image& f, const std::string& action, int skin, int i, int n) {
    // The piranha is designed for 84 x 56, and the smaller ratio makes it fit in both directions.
    // A 168 x 84 frame gives min(2, 1.5) = 1.5.
    float cx = f.width() / 2.f, cy = f.height() / 2.f, sc = std::min(f.width() / 84.f, f.height() / 56.f);
    // The time stops short of 1, so the last frame does not repeat the first and the wave loops
    // evenly. With 8 frames, frame 2 has t = 0.25 and sits at the crest.
    float t = float(i) / n, wave = std::sin(t * 2 * kPi);
    Pose p;
    // An action that matches no branch keeps the neutral pose. Death fades through the pose here
    // because Strip does not apply Afterlook to the piranha. Frame 4 of 5 has t = 0.8, so its
    // alpha is 0.52 and the fish has risen 4.8 pixels.
    if (action == "idle") { p.wag = wave * 0.3f; cy += wave * 1.5f; }
    else if (action == "idle2") { p.wag = wave * 0.5f; p.blink = (i == 2 || i == 3); p.mouth = (i == 4) ? 0.5f : 0; }
    else if (action == "swim") p.wag = wave;
    else if (action == "up") { p.wag = wave; p.tilt = -0.35f; }
    else if (action == "down") { p.wag = wave; p.tilt = 0.35f; }
    else if (action == "near") { p.wag = wave; p.mouth = 0.5f + 0.5f * std::fabs(wave); }
    else if (action == "shoot") { p.mouth = i == 0 ? 1.f : 0.5f; cx -= i == 0 ? 3 : 0; }
    else if (action == "frozen") { p.tint = {170, 220, 255, 150}; p.wag = 0; }
    else if (action == "death") { p.upsideDown = true; p.deadEye = true; p.alpha = 1.f - t * 0.6f; cy -= t * 6; p.tint = {255, 80, 80, 90}; }
    Piranha(f, cx, cy, sc * 0.95f, skin, p);
    if (action == "frozen") Ice(f, cx, cy, f.width() - 4.f, f.height() - 4.f);
    // The muzzle flash belongs to the first frame alone, where the mouth is widest and the fish
    // has recoiled 3 pixels.
    if (action == "shoot" && i == 0) Pen(f, cx + 36 * sc, cy).ellipse(0, 1, 4, 3, {250, 255, 120});
    if (action == "up" || action == "down") {
        // The ring trails behind the movement: near the bottom edge when swimming up, near the top
        // when swimming down.
        float by = action == "up" ? f.height() - 8.f : 8.f;
        Pen(f, 10 + i * 3.f, by).ring(0, 0, 3, 1.2f, {220, 240, 255, 200});
    }
}

// One moment of an animation, as the painters see it. The action is held by reference, so the
// string must outlive this object; in Strip it lives for the whole loop.
struct Frame {
    const std::string& action;  // idle, rage, hit, death, ...
    int i, n;
    float t() const { return float(i) / n; }
    float wave() const { return std::sin(t() * 2 * kPi); }
};

// Applies the common look of hit and death frames to a finished creature.
void Afterlook(Image& f, const Frame& fr) {
    // White flashes on even frames. Its strength follows the pixel's own alpha, so the empty area
    // around the creature stays clear.
    if (fr.action == "hit" && fr.i % 2 == 0)
        f.shade(0, 0, f.width(), f.height(), [&](int x, int y) { return Fade({255, 255, 255}, f.at(x, y).a / 255.f * 0.8f); });
    if (fr.action == "death") {
        // Scales the alpha already there, so translucent parts keep their relation to solid ones.
        // In frame 3 of 4 an alpha of 200 becomes 50; as t stays below 1, the last frame is faint
        // but not empty.
        float keep = 1.f - fr.t();
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x) f.at(x, y).a = uint8_t(f.at(x, y).a * keep);
    }
}

void Crab(Image& f, const Frame& fr) {
    float sc = std::min(f.width() / 72.f, f.height() / 48.f);
    bool rage = fr.action == "rage";
    // The origin sits 4 units below the middle because the claws reach further up than the legs
    // reach down.
    Pen pen(f, f.width() / 2.f, f.height() / 2.f + 4 * sc, sc);
    Rgba shell = rage ? Rgba{230, 40, 30} : Rgba{232, 96, 44}, dark{150, 50, 30};
    for (int k = 0; k < 3; ++k) {
        // Neighbouring legs lift on opposite frames: in frame 0 the middle pair is raised, in
        // frame 1 the inner and outer pairs. Left and right legs of a pair move together.
        float lift = ((k + fr.i) % 2) * 3.f;
        pen.line(-12 - k * 6.f, 6, -22 - k * 6.f, 16 - lift, 3, dark);
        pen.line(12 + k * 6.f, 6, 22 + k * 6.f, 16 - lift, 3, dark);
    }
    // Rage raises the pincer tips and makes them snap, with a value between 6 and 10 against a
    // steady 3 when calm.
    float claw = rage ? 6 + 4 * std::fabs(fr.wave()) : 3;
    for (int s : {-1, 1}) {
        pen.line(s * 18.f, -2, s * 28.f, -12, 4, shell);
        pen.ellipse(s * 30.f, -16, 7, 5, shell);
        pen.tri(s * 31.f, -17, s * 37.f, -24 - claw * 0.5f, s * 35.f, -14, dark);
    }
    pen.ellipse(0, 2, 22, 12, shell);
    pen.ellipse(0, -1, 16, 6, Mix(shell, {255, 200, 150}, 0.3f));
    for (int s : {-1, 1}) {
        pen.line(s * 6.f, -8, s * 8.f, -16, 2, dark);
        pen.ellipse(s * 8.f, -17, 3.5f, 3.5f, {255, 255, 255});
        // The offset of 1 is not multiplied by the side, so both pupils look to the right instead
        // of towards each other.
        pen.ellipse(s * 8.f + 1, -17, 1.6f, 1.6f, rage ? Rgba{200, 0, 0} : Rgba{0, 0, 0});
    }
}

void Jelly(Image& f, const Frame& fr) {
    float sc = std::min(f.width() / 56.f, f.height() / 64.f);
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, sc);
    bool rage = fr.action == "rage";
    Rgba bell = rage ? Rgba{255, 90, 200, 210} : Rgba{240, 140, 230, 190};
    // Pushes each end of the bell's rim out or in by up to 2 units, while its top stays still.
    float squeeze = fr.wave() * 2;
    for (int k = 0; k < 5; ++k) {
        float x = -14 + k * 7.f;
        for (int s = 0; s < 4; ++s) {
            // Adding the strand and segment numbers to the phase makes the movement travel down
            // each tentacle and keeps the five out of step. They are drawn before the bell, which
            // covers their upper ends.
            float y0 = 2 + s * 6.f, sway = std::sin(fr.t() * 2 * kPi + k + s * 0.8f) * 3;
            pen.line(x + sway, y0, x - sway, y0 + 6, 2, {250, 180, 240, 170});
        }
    }
    pen.poly({-20 - squeeze, 4, -18, -12, -8, -22, 8, -22, 18, -12, 20 + squeeze, 4, 10, 1, 0, 4, -10, 1}, bell);
    pen.ellipse(0, -10, 10, 6, {255, 230, 255, 120});
    pen.ellipse(-6, -8, 2.5f, 2.5f, {60, 20, 60});
    pen.ellipse(6, -8, 2.5f, 2.5f, {60, 20, 60});
    if (rage)
        for (int z = 0; z < 3; ++z)
            pen.line(-20 + z * 20.f, 24, -14 + z * 20.f, 30, 2, {255, 255, 120});
}

void Puffer(Image& f, const Frame& fr) {
    float sc = std::min(f.width() / 64.f, f.height() / 64.f);
    bool rage = fr.action == "rage";
    // Nearly every feature is placed from this radius, so the whole fish swells together: 14 to 16
    // when calm, 20 to 23 in rage. With raging spikes of 9 the reach is at most 32, exactly half
    // the 64-unit design width.
    float r = rage ? 20 + 3 * std::fabs(fr.wave()) : 15 + fr.wave();
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, sc);
    Rgba skin = rage ? Rgba{255, 190, 40} : Rgba{230, 200, 90};
    for (int k = 0; k < 14; ++k) {
        float a = k * 2 * kPi / 14;
        float l = rage ? 9 : 4;
        // The spikes stand on the circle of radius r, and the body painted afterwards hides part
        // of their roots.
        pen.tri(std::cos(a - 0.12f) * r, std::sin(a - 0.12f) * r, std::cos(a) * (r + l), std::sin(a) * (r + l),
                std::cos(a + 0.12f) * r, std::sin(a + 0.12f) * r, {180, 120, 40});
    }
    pen.tri(-r + 2, 0, -r - 10, -8, -r - 10, 8, {200, 150, 60});
    pen.ellipse(0, 0, r, r * 0.92f, skin);
    pen.ellipse(2, r * 0.35f, r * 0.7f, r * 0.4f, {255, 245, 210});
    for (int s = 0; s < 5; ++s) pen.ellipse(-r * 0.5f + s * r * 0.25f, -r * 0.5f + (s % 2) * 4, 1.8f, 1.8f, {150, 100, 30});
    pen.ellipse(r * 0.45f, -r * 0.25f, 4.5f, 4.5f, {255, 255, 255});
    pen.ellipse(r * 0.5f, -r * 0.25f, 2.2f, 2.2f, rage ? Rgba{220, 0, 0} : Rgba{0, 0, 0});
    pen.ellipse(r * 0.95f, r * 0.1f, 3, rage ? 3.f : 1.5f, {120, 40, 40});
}

void Seal(Image& f, const Frame& fr) {
    float sc = std::min(f.width() / 96.f, f.height() / 56.f);
    bool rage = fr.action == "rage";
    Pen pen(f, f.width() / 2.f, f.height() / 2.f + 4 * sc, sc);
    Rgba fur{128, 138, 150}, dark{80, 88, 100};
    // Negative values lift the arm. The snowball adds the same offset, so it stays with the hand
    // throughout the throw.
    float throwArm = rage ? -10 * std::fabs(fr.wave()) : 0;
    pen.tri(-34, 4, -46, -6, -46, 14, dark);
    pen.ellipse(-4, 6, 34, 15, fur);
    pen.ellipse(26, -8, 15, 13, fur);
    pen.ellipse(-2, 12, 24, 7, {190, 198, 210});
    pen.line(4, 12, 16, 20 + throwArm, 6, dark);
    pen.ellipse(34, -6, 6, 5, {70, 70, 80});
    pen.ellipse(35, -8, 2, 1.5f, {20, 20, 20});
    pen.ellipse(26, -13, 3, 3, {20, 20, 30});
    for (int s = -1; s <= 1; ++s) pen.line(36, -4 + s * 2.f, 44, -5 + s * 4.f, 1, {230, 230, 230});
    if (rage) pen.ellipse(18, 20 + throwArm - 6, 5, 5, {250, 252, 255});
}

void Snowflake(Image& f, const Frame& fr) {
    float sc = std::min(f.width() / 40.f, f.height() / 40.f);
    // The strip turns the flake by a sixth of a circle. Its six arms make that look the same as no
    // turn, so the animation loops without a jump.
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, sc, fr.t() * kPi / 3);
    Rgba ice = fr.action == "rage" ? Rgba{150, 230, 255} : Rgba{220, 245, 255};
    for (int k = 0; k < 6; ++k) {
        float a = k * kPi / 3;
        float ex = std::cos(a) * 17, ey = std::sin(a) * 17;
        pen.line(0, 0, ex, ey, 3, ice);
        float mx = std::cos(a) * 10, my = std::sin(a) * 10;
        // Side twigs leave the arm 10 units out of 17 and lean 0.8 radians to either side of it.
        pen.line(mx, my, mx + std::cos(a + 0.8f) * 6, my + std::sin(a + 0.8f) * 6, 2, ice);
        pen.line(mx, my, mx + std::cos(a - 0.8f) * 6, my + std::sin(a - 0.8f) * 6, 2, ice);
    }
    pen.ellipse(0, 0, 4, 4, {255, 255, 255});
}

void Eel(Image& f, const Frame& fr) {
    float sc = std::min(f.width() / 120.f, f.height() / 40.f);
    bool rage = fr.action == "rage";
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, sc);
    Rgba skin = rage ? Rgba{120, 200, 60} : Rgba{70, 150, 80}, belly{200, 220, 120};
    // Goes from the head end to the tail, so segments nearer the tail overlap those before them.
    // The head is painted after the loop and covers the first joint.
    for (int k = 12; k >= 0; --k) {
        float x = -50 + k * 8.f;
        // The swing shrinks from 5 units at the tail to 1.4 at k = 12, which keeps the body joined
        // to a head that does not move.
        float y = std::sin(k * 0.7f - fr.t() * 2 * kPi) * (5 - k * 0.3f);
        float r = 7 + std::min(k, 6) * 0.6f;
        pen.ellipse(x, y, r, r * 0.9f, skin);
        pen.ellipse(x, y + r * 0.4f, r * 0.7f, r * 0.3f, belly);
    }
    pen.ellipse(48, 0, 10, 8, skin);
    pen.ellipse(52, -3, 3, 3, {255, 255, 200});
    pen.ellipse(53, -3, 1.4f, 1.4f, rage ? Rgba{220, 0, 0} : Rgba{0, 0, 0});
    pen.line(50, 4, 58, 3, 1.5f, {30, 50, 30});
    if (rage)
        for (int k = 0; k < 3; ++k) pen.ring(60, 0, 8.f + k * 5 + float(fr.i * 2 % 5), 1.2f, {200, 255, 255, 120});
}

void Sparkle(Pen& pen, float t, float radius, Rgba c) {
    for (int k = 0; k < 6; ++k) {
        float a = k * kPi / 3 + t;
        // Six stars fly out from 0.3 towards 1.3 of the radius while they turn, shrink and fade.
        float d = radius * (0.3f + t);
        pen.star(std::cos(a) * d, std::sin(a) * d, 5 * (1 - t) + 1, 2 * (1 - t) + 0.5f, 4, Fade(c, 1 - t * 0.8f));
    }
}

void Coin(Image& f, const Frame& fr) {
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, f.height() / 40.f);
    // The burst replaces the coin completely. Strip still applies Afterlook to it, so its stars
    // fade by both rules.
    if (fr.action == "death") { Sparkle(pen, fr.t(), 16, {255, 230, 80}); return; }
    // Narrowing the width imitates a spin, and the 0.1 keeps a thin edge visible side-on. Four
    // frames give 1, 0.74, 0.1 and 0.74, and the next strip starts at full width again.
    float sx = std::fabs(std::cos(fr.t() * kPi)) * 0.9f + 0.1f;
    pen.ellipse(0, 0, 16 * sx, 16, {196, 140, 20});
    pen.ellipse(0, 0, 13 * sx, 13, {255, 210, 50});
    pen.line(0, -7, 0, 7, 3 * sx + 0.5f, {200, 150, 20});
    pen.ellipse(-5 * sx, -6, 3 * sx, 2, {255, 250, 200});
}

void Firefly(Image& f, const Frame& fr) {
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, f.height() / 32.f);
    if (fr.action == "death") { Sparkle(pen, fr.t(), 12, {200, 255, 120}); return; }
    // Runs from 0 to 1, so the halo's alpha stays within 50 to 110 and the inner glow's within 120
    // to 200, both inside a byte.
    float glow = 0.5f + 0.5f * fr.wave();
    pen.ellipse(0, 0, 14, 14, {220, 255, 120, uint8_t(50 + 60 * glow)});
    pen.ellipse(0, 0, 8, 8, {230, 255, 150, uint8_t(120 + 80 * glow)});
    pen.ellipse(-3, -6, 6, 3, {230, 240, 255, 170}, -0.6f + fr.wave() * 0.4f);
    pen.ellipse(3, -6, 6, 3, {230, 240, 255, 170}, 0.6f - fr.wave() * 0.4f);
    pen.ellipse(0, 0, 4, 5, {90, 70, 40});
    pen.ellipse(0, 4, 3.5f, 3.5f, {250, 255, 100});
}

void Hourglass(Image& f, const Frame& fr) {
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, f.height() / 44.f);
    if (fr.action == "death") { Sparkle(pen, fr.t(), 14, {120, 220, 255}); return; }
    pen.poly({-14, -20, 14, -20, 14, -17, -14, -17}, {140, 90, 40});
    pen.poly({-14, 17, 14, 17, 14, 20, -14, 20}, {140, 90, 40});
    pen.poly({-11, -17, 11, -17, 2, 0, 11, 17, -11, 17, -2, 0}, {200, 240, 255, 200});
    float sand = fr.t();
    // The upper sand sinks and narrows while the pile below grows by the same time value. Halfway,
    // its surface is at -8.5 with a half-width of 5.5, and the pile's top has reached y = 11.
    pen.poly({-9 + sand * 7, -15 + sand * 13, 9 - sand * 7, -15 + sand * 13, 1, -1, -1, -1}, {250, 210, 90});
    pen.poly({-10, 16, 10, 16, 3 + sand * 5, 16 - sand * 10, -3 - sand * 5, 16 - sand * 10}, {250, 210, 90});
    pen.line(0, -1, 0, 16, 1, {250, 210, 90});
}

void Bubble(Image& f, const Frame& fr) {
    // The margin of 4 pixels leaves room for the wobble of 2 and the thickness of the rim.
    float r = f.height() / 2.f - 4;
    Pen pen(f, f.width() / 2.f, f.height() / 2.f);
    if (fr.action == "death") {
        for (int k = 0; k < 8; ++k) {
            float a = k * kPi / 4, d = r * (0.8f + fr.t());
            pen.ellipse(std::cos(a) * d, std::sin(a) * d, 4 * (1 - fr.t()) + 1, 4 * (1 - fr.t()) + 1, {200, 240, 255, 200});
        }
        return;
    }
    float wob = fr.wave() * 2;
    // The film widens by as much as it flattens, so it appears to quiver instead of growing. The
    // rim keeps its round shape.
    pen.ellipse(0, 0, r + wob, r - wob, {150, 220, 255, 50});
    pen.ring(0, 0, r, 3, {190, 240, 255, 170});
    pen.ellipse(-r * 0.4f, -r * 0.45f, r * 0.2f, r * 0.12f, {255, 255, 255, 200}, -0.7f);
}

void Door(Image& f, const Frame& fr) {
    float sc = std::min(f.width() / 80.f, f.height() / 120.f);
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, sc);
    Rgba stone{120, 110, 100}, wood{140, 84, 40};
    pen.poly({-38, 58, -38, -30, -28, -48, -10, -57, 10, -57, 28, -48, 38, -30, 38, 58}, stone);
    pen.poly({-28, 58, -28, -26, -20, -40, -8, -46, 8, -46, 20, -40, 28, -26, 28, 58}, {30, 24, 30});
    // Just the idle action shows the closed leaf; any other action gets the glowing open passage.
    // Frame and dark opening are painted first for both.
    if (fr.action == "idle") {
        pen.poly({-26, 58, -26, -24, -19, -38, -7, -44, 7, -44, 19, -38, 26, -24, 26, 58}, wood);
        for (int k = -1; k <= 1; ++k) pen.line(k * 12.f, -40, k * 12.f, 56, 2, {100, 60, 30});
        pen.poly({-20, 4, 20, 4, 20, 12, -20, 12}, {90, 90, 100});
        pen.ellipse(14, 24, 3, 3, {250, 210, 80});
    } else {
        for (int k = 0; k < 4; ++k) {
            // Rings are 7 units apart and move 7 over the strip, so each ends where the next began
            // and the flow repeats. Outer rings are fainter, from alpha 200 down to 80.
            float r = 8 + k * 7 + fr.t() * 7;
            pen.ring(0, 6, r, 3, {120, 255, 200, uint8_t(200 - k * 40)});
        }
        pen.ellipse(0, 6, 8, 8, {220, 255, 240, 220});
    }
}

void Swirl(Image& f, const Frame& fr, Rgba a, Rgba b) {
    float R = std::min(f.width(), f.height()) / 2.f - 3;
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, 1, fr.t() * 2 * kPi);
    pen.ellipse(0, 0, R, R, Fade(a, 0.35f));
    for (int arm = 0; arm < 3; ++arm)
        for (int k = 0; k < 14; ++k) {
            // Three arms start a third of a turn apart, and the extra angle of up to nearly 4
            // radians bends them into spirals. Dots grow outwards and change from colour b at the
            // centre towards a.
            float u = k / 14.f, ang = arm * 2 * kPi / 3 + u * 4;
            pen.ellipse(std::cos(ang) * R * u, std::sin(ang) * R * u, 1.5f + u * 3, 1.5f + u * 3, Mix(b, a, u));
        }
}

void Shell(Image& f, const Frame& fr) {
    float sc = std::min(f.width() / 120.f, f.height() / 90.f);
    Pen pen(f, f.width() / 2.f, f.height() / 2.f + 10 * sc, sc);
    // Shared by the lid and its ribs, so they lift as one.
    float open = 10 + 6 * std::fabs(fr.wave());
    pen.ellipse(0, 10, 52, 20, {240, 180, 200});
    pen.ellipse(0, -2, 12, 12, {255, 255, 255, 90});
    pen.ellipse(0, -2, 8, 8, {250, 250, 255});
    pen.ellipse(-3, -5, 2.5f, 2.5f, {255, 255, 255});
    std::vector<float> lid;
    for (int k = 0; k <= 12; ++k) {
        // Angles from pi to two pi have a negative sine, which is upwards here, so the points
        // trace the upper half of an oval.
        float a = kPi + k * kPi / 12;
        lid.push_back(std::cos(a) * 54);
        // Opening raises the lower edge as well: it lies at y = -6 when open is 10 and at -10.8
        // when it is 16, which uncovers more of the pearl painted beneath.
        lid.push_back(std::sin(a) * (36 + open) - open * 0.8f + 2);
    }
    pen.poly(lid, {250, 150, 180});
    for (int k = 1; k < 6; ++k) {
        float a = kPi + k * kPi / 6;
        // Ribs reach 4 units less than the rim in both directions, so their ends stay within the
        // lid.
        pen.line(0, -open * 0.8f + 2, std::cos(a) * 50, std::sin(a) * (32 + open) - open * 0.8f + 2, 2, {210, 110, 140});
    }
}

void Igloo(Image& f, const Frame& fr) {
    float sc = std::min(f.width() / 140.f, f.height() / 100.f);
    Pen pen(f, f.width() / 2.f, f.height() / 2.f + 20 * sc, sc);
    std::vector<float> dome;
    for (int k = 0; k <= 16; ++k) {
        // Traces the upper half of an oval from left to right. The polygon closes along the flat
        // base at y = 28.
        float a = kPi + k * kPi / 16;
        dome.push_back(std::cos(a) * 64);
        dome.push_back(std::sin(a) * 62 + 28);
    }
    pen.poly(dome, {235, 245, 255});
    for (int r = 0; r < 4; ++r) pen.line(-60 + r * 6.f, 16 - r * 15.f, 60 - r * 6.f, 16 - r * 15.f, 1.5f, {170, 200, 230});
    float glow = 0.6f + 0.4f * std::fabs(fr.wave());
    // The firelight moves the doorway between 0.36 and 0.6 of the way to yellow, so it never goes
    // fully dark or bright.
    pen.poly({-16, 28, -16, 8, -8, 0, 8, 0, 16, 8, 16, 28}, Mix({40, 50, 70}, {255, 200, 90}, glow * 0.6f));
}

void Vent(Image& f, const Frame& fr) {
    // Bubbles rise from a glowing crack in a mound at the bottom of the frame.
    Rng rng(7);
    float h = f.height() - 12.f;
    for (int k = 0; k < 9; ++k) {
        float x = rng.Range(-14, 14), y0 = rng.Range(0, h);
        // The height above the vent wraps at h. With h = 100 and y0 = 80, t = 0.5 gives 130, which
        // becomes 30. One strip covers exactly h, so the loop closes.
        float y = std::fmod(y0 + fr.t() * h, h);
        float r = rng.Range(2.5f, 6);
        Pen(f, f.width() / 2.f + x + std::sin(y / 12.f) * 3, h - y).ring(0, 0, r * (0.6f + y / h * 0.4f), 1.5f,
                                                                         {220, 245, 255, 200});
    }
    // Painted after the bubbles, so the mound hides them where they start.
    Pen pen(f, f.width() / 2.f, f.height() - 8.f, f.width() / 60.f);
    pen.poly({-30, 8, -20, -6, -8, -10, 8, -10, 20, -6, 30, 8}, {80, 70, 70});
    pen.ellipse(0, -8, 8, 3, Mix({255, 120, 40}, {255, 220, 90}, std::fabs(fr.wave())));
}

void Lantern(Image& f, const Frame& fr) {
    float sc = std::min(f.width() / 48.f, f.height() / 64.f);
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, sc);
    pen.ellipse(0, 4, 22, 22, {255, 220, 120, 60});
    pen.line(0, -30, 0, -20, 2, {90, 80, 70});
    pen.poly({-10, -20, 10, -20, 14, -14, -14, -14}, {120, 90, 50});
    pen.poly({-12, -14, 12, -14, 12, 18, -12, 18}, {255, 240, 180, 120});
    pen.poly({-14, 18, 14, 18, 10, 24, -10, 24}, {120, 90, 50});
    float fl = fr.wave() * 1.5f;
    // The flame changes twice as much in height as in width, which makes it lick upwards. It goes
    // over the translucent glass, and the posts come last.
    pen.ellipse(0, 4, 5 + fl * 0.5f, 9 + fl, {255, 170, 40});
    pen.ellipse(0, 6, 2.5f, 5, {255, 255, 200});
    for (int s : {-1, 1}) pen.line(s * 12.f, -14, s * 12.f, 18, 2, {120, 90, 50});
}

void Orb(Image& f, const Frame& fr) {
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, f.height() / 48.f);
    bool lit = fr.action == "rage";
    float p = std::fabs(fr.wave());
    pen.poly({-14, 22, 14, 22, 10, 12, -10, 12}, {70, 70, 90});
    pen.ellipse(0, 0, 15, 15, lit ? Rgba{120, 255, 250, 120} : Rgba{40, 80, 120, 160});
    // The pulse is added in the lit state alone, so every unlit frame is the same picture.
    pen.ellipse(0, 0, 9 + (lit ? 3 * p : 0), 9 + (lit ? 3 * p : 0), lit ? Rgba{200, 255, 255} : Rgba{70, 130, 170});
    pen.ellipse(-4, -5, 3, 2, {255, 255, 255, 200});
}

void Effect(Image& f, const std::string& kind, const Frame& fr) {
    Pen pen(f, f.width() / 2.f, f.height() / 2.f);
    // Strip comes here with any kind it does not know. A name that matches neither branch draws
    // nothing.
    if (kind == "sparkle_firefly") {
        Sparkle(pen, fr.t(), f.height() / 2.5f, {230, 255, 140});
    } else if (kind == "shield_glow") {
        // The glow pulls inwards by up to 3 pixels. The 6 taken off leaves room for the thick
        // outer ring.
        float r = f.height() / 2.f - 6 - 3 * std::fabs(fr.wave());
        pen.ring(0, 0, r, 6, {140, 230, 255, 90});
        pen.ring(0, 0, r - 6, 2, {220, 250, 255, 140});
    }
}

void Bullet(Image& f, const std::string& kind, const Frame& fr) {
    float r = f.height() / 2.f - 2;
    // Half a turn over the strip. For the spike that is five of its ten 36-degree steps, so the
    // last frame leads evenly into the first.
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, 1, fr.t() * kPi);
    if (kind == "spike") {
        for (int k = 0; k < 10; ++k) {
            float a = k * kPi / 5;
            pen.tri(std::cos(a - 0.25f) * r * 0.5f, std::sin(a - 0.25f) * r * 0.5f, std::cos(a) * r, std::sin(a) * r,
                    std::cos(a + 0.25f) * r * 0.5f, std::sin(a + 0.25f) * r * 0.5f, {90, 40, 110});
        }
        pen.ellipse(0, 0, r * 0.55f, r * 0.55f, {150, 70, 170});
    } else if (kind == "snowball") {
        pen.ellipse(0, 0, r, r, {245, 250, 255});
        pen.ellipse(-r * 0.3f, -r * 0.3f, r * 0.3f, r * 0.2f, {255, 255, 255});
        pen.ellipse(r * 0.3f, r * 0.3f, r * 0.25f, r * 0.2f, {200, 220, 240});
    } else {  // the piranha's shot: a glowing pellet with a trail behind it
        // A second pen without rotation: with the turning one, the trail would circle the pellet
        // instead of staying to its left.
        Pen flat(f, f.width() / 2.f, f.height() / 2.f);
        flat.ellipse(-6, 0, 7, 3, {250, 255, 140, 100});
        flat.ellipse(3, 0, 5 + fr.wave(), 5 + fr.wave(), {255, 255, 170});
        flat.ellipse(3, 0, 3, 3, {255, 255, 255});
    }
}

void Food(Image& f, const Frame& fr) {
    float sc = std::min(f.width() / 48.f, f.height() / 36.f);
    Pen pen(f, f.width() / 2.f, f.height() / 2.f, sc);
    if (fr.action == "eaten") {
        for (int k = 0; k < 6; ++k) {
            // Crumbs fly from 4 to nearly 18 units out while shrinking, and no body is drawn once
            // the action is eaten.
            float a = k * kPi / 3 + 0.3f, d = 4 + fr.t() * 14;
            pen.ellipse(std::cos(a) * d, std::sin(a) * d, 4 * (1 - fr.t()) + 1, 3 * (1 - fr.t()) + 1, {255, 150, 140});
        }
        return;
    }
    bool flee = fr.action == "flee";
    // Drives legs and tail together, with more than twice the swing when fleeing.
    float kick = fr.wave() * (flee ? 5 : 2);
    for (int s = 0; s < 4; ++s) pen.line(-4 + s * 5.f, 6, -6 + s * 5.f - kick * 0.4f, 13, 1.5f, {230, 110, 100});
    for (int k = 0; k < 5; ++k) pen.ellipse(-14 + k * 6.f, -1 + std::sin(k * 0.9f) * 2, 7 - k * 0.4f, 7 - k * 0.4f, {255, 140, 120});
    pen.tri(-18, 0, -26, -7 + kick, -26, 7 + kick, {240, 120, 110});
    pen.ellipse(12, -3, 2.5f, 2.5f, {20, 20, 20});
    pen.line(14, -6, 22, -14, 1, {230, 110, 100});
    pen.line(14, -5, 23, -8, 1, {230, 110, 100});
    if (flee)
        for (int k = 0; k < 3; ++k) pen.line(-30, -6 + k * 6.f, -38, -6 + k * 6.f, 1.5f, {255, 255, 255, 150});
}

void Mirror(Image& f) {
    // Swaps pixels in place, so it must stop at the middle; going on would swap them back. In a
    // width of 5, columns 0 and 4 and columns 1 and 3 change places and column 2 stays.
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width() / 2; ++x) std::swap(f.at(x, y), f.at(f.width() - 1 - x, y));
}
}  // namespace

namespace EntityArt {
Image Strip(const std::string& kind, const std::string& stem, int frames, int w, int h) {
    // The ending picks the direction and is cut off to leave the action: swim_l becomes swim and
    // is mirrored, swim_r becomes swim as drawn. The length check comes first so that the
    // subtraction cannot wrap and the action cannot end up empty.
    bool left = stem.size() > 2 && stem.compare(stem.size() - 2, 2, "_l") == 0;
    bool right = stem.size() > 2 && stem.compare(stem.size() - 2, 2, "_r") == 0;
    std::string action = (left || right) ? stem.substr(0, stem.size() - 2) : stem;
    Image strip(w * frames, h);
    for (int i = 0; i < frames; ++i) {
        // A new image for each frame keeps shapes of the previous one out and limits the mirroring
        // to this frame.
        Image f(w, h);
        Frame fr{action, i, frames};
        if (kind.rfind("piranha", 0) == 0 && kind != "piranha_ammo") {
            // The last character is the skin number, so a name ending in 3 gives index 2. The ammo
            // kind shares the prefix but has no digit, which is why the test above excludes it.
            PlayerFrame(f, action, kind.back() - '1', i, frames);
        } else if (kind == "crab") Crab(f, fr);
        else if (kind == "jelly") Jelly(f, fr);
        else if (kind == "puffer") Puffer(f, fr);
        else if (kind == "seal") Seal(f, fr);
        else if (kind == "snowflake") Snowflake(f, fr);
        else if (kind == "eel") Eel(f, fr);
        else if (kind == "coin") Coin(f, fr);
        else if (kind == "firefly") Firefly(f, fr);
        else if (kind == "timerini") Hourglass(f, fr);
        else if (kind == "shield") Bubble(f, fr);
        else if (kind == "door") Door(f, fr);
        else if (kind == "portal") Swirl(f, fr, {200, 90, 255}, {255, 220, 255});
        else if (kind == "whirlpool") Swirl(f, fr, {40, 110, 200}, {210, 240, 255});
        else if (kind == "shell") Shell(f, fr);
        else if (kind == "igloo") Igloo(f, fr);
        else if (kind == "vent") Vent(f, fr);
        else if (kind == "lantern") Lantern(f, fr);
        else if (kind == "switch") Orb(f, fr);
        else if (kind == "food") Food(f, fr);
        else if (kind == "spike" || kind == "snowball" || kind == "piranha_ammo") Bullet(f, kind, fr);
        else Effect(f, kind, fr);
        // The piranha's poses already contain its own death fade, so this step would fade it
        // twice. Its ammo goes through the common look like everything else.
        if (kind.rfind("piranha", 0) != 0 || kind == "piranha_ammo") Afterlook(f, fr);
        // Done frame by frame and after all drawing. Mirroring the finished strip would also
        // reverse the order of the frames.
        if (left) Mirror(f);
        strip.draw(f, i * w, 0);
    }
    return strip;
}

// The piranha's closing animations: eating, leaving by the door, or a death named by its cause.
// The skin counts from 1 here.
Image PlayerEnd(const std::string& kind, int skin, bool left, int frames, int w, int h) {
    Image strip(w * frames, h);
    for (int i = 0; i < frames; ++i) {
        Image f(w, h);
        // Unlike Frame::t this reaches 1 in the last frame, since these scenes end instead of
        // looping. The lower bound of 1 avoids dividing by zero for a single frame.
        float t = float(i) / std::max(1, frames - 1);
        float cx = w / 2.f, cy = h / 2.f, sc = std::min(w / 84.f, h / 56.f) * 0.9f;
        Pose p;
        if (kind == "food") {
            p.mouth = (i % 2 == 0) ? 1.f : 0.1f;
            // The eye closes in the last two frames, exactly when the crumbs below stop. Of 8
            // frames, 0 to 5 chew and 6 and 7 are content.
            p.blink = i >= frames - 2;
            Piranha(f, cx - 4, cy, sc, skin - 1, p);
            if (i < frames - 2)
                for (int k = 0; k < 3; ++k)
                    Pen(f, cx + 30 * sc + k * 5, cy + (k - 1) * 6.f).ellipse(0, 0, 3 * (1 - t) + 1, 2.5f * (1 - t) + 1, {255, 150, 130});
        } else if (kind == "door") {
            Pen swirl(f, cx, cy, 1, t * 6);
            for (int k = 0; k < 3; ++k) swirl.ring(0, 0, 10.f + k * 9, 3, {120, 255, 200, uint8_t(160 - k * 40)});
            // The piranha spins and shrinks into the swirl.
            p.alpha = 1 - t * 0.8f;
            // One whole turn while size and opacity both fall to a fifth. At t = 0.5 the fish is
            // upside down at 0.6 of its size.
            p.tilt = t * 2 * kPi;
            Piranha(f, cx, cy, sc * (1 - t * 0.8f), skin - 1, p);
        } else {
            // Any kind other than food and door counts as a death. Three causes have their own
            // colour and the rest flash red.
            Rgba flash = kind == "snowball" ? Rgba{180, 230, 255, 170}
                         : kind == "jelly"  ? Rgba{255, 255, 120, 170}
                         : kind == "whirlpool" ? Rgba{80, 140, 230, 140}
                                               : Rgba{255, 60, 50, 160};
            p.tint = flash;
            // The first two frames show the blow with the fish still upright; from the third it
            // floats belly up.
            if (i >= 2) { p.upsideDown = true; p.deadEye = true; }
            p.alpha = 1 - t * 0.7f;
            // Two full turns while shrinking to 0.4. The scale is computed anew in each frame, so
            // the reduction does not build up.
            if (kind == "whirlpool") { p.tilt = t * 4 * kPi; sc *= 1 - t * 0.6f; }
            // The body drifts up by 8 pixels in total, while the bolts and spikes below stay at
            // the place of the hit.
            Piranha(f, cx, cy - t * 8, sc, skin - 1, p);
            if (kind == "jelly" && i < 4)
                for (int z = 0; z < 4; ++z) Pen(f, cx, cy).line(-36.f + z * 22, -22, -26.f + z * 22, 22, 2, {255, 255, 140});
            if (kind == "spike" || kind == "puffer")
                for (int z = 0; z < 3; ++z) Pen(f, cx - 10 + z * 10.f, cy - 16).tri(-2, 0, 2, 0, 0, -7, {90, 40, 110});
        }
        if (left) Mirror(f);
        strip.draw(f, i * w, 0);
    }
    return strip;
}

// A single still picture with the mouth slightly open. The skin counts from 1, as in PlayerEnd.
Image Portrait(int skin, int w, int h) {
    Image f(w, h);
    Pose p;
    p.mouth = 0.3f;
    Piranha(f, w / 2.f, h / 2.f, std::min(w / 84.f, h / 56.f) * 0.9f, skin - 1, p);
    return f;
}
}  // namespace EntityArt
