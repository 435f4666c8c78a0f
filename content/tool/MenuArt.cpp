/*
 * Draws the menu pictures in code and returns them keyed by entry name. MenuPictures drives
 * everything: it calls one builder per picture or group, and the builders share Scene for
 * underwater backdrops, Panel for framed boxes and Title for gold headings. World colours and
 * names come from kWorlds, indexed from 0, while the entry names count worlds from 1. Within a
 * builder the drawing order matters, since later shapes cover or tint earlier ones.
 */
#include "MenuArt.h"

#include <algorithm>
#include <cmath>

#include "EntityArt.h"
#include "Noise.h"
#include "Pen.h"
#include "PixelFont.h"
#include "Rng.h"

namespace {
const float kPi = 3.14159265f;
const Rgba kWhite{255, 255, 255}, kShadow{0, 0, 0, 140}, kGold{255, 214, 80};

// Scene blends top into bottom for the water, fills the sea floor with ground and draws the plants
// in accent; MenuPictures reuses accent for the bars of the world frame.
struct WorldLook {
    const char* name;
    Rgba top, bottom, ground, accent;
};

// The position is the zero-based world number used by Map, Loading and MenuPictures, so reordering
// the rows moves names and colours to other worlds' pictures.
const WorldLook kWorlds[6] = {
    {"TROPICAL REEF", {70, 210, 230}, {10, 80, 150}, {220, 190, 120}, {60, 170, 70}},
    {"ANTARCTIC SEA", {170, 215, 240}, {40, 80, 130}, {235, 245, 255}, {140, 200, 240}},
    {"THE DEEP", {25, 35, 80}, {4, 6, 20}, {70, 58, 90}, {120, 255, 200}},
    {"LAVA VENTS", {120, 40, 30}, {30, 8, 8}, {70, 40, 35}, {255, 120, 30}},
    {"SKY LAGOON", {150, 200, 255}, {250, 230, 200}, {120, 190, 110}, {255, 255, 255}},
    {"STAR OCEAN", {10, 10, 40}, {40, 10, 70}, {90, 80, 120}, {255, 240, 150}},
};

// Opaque underwater scene of a world: gradient, light, sea floor, decoration.
Image Scene(const WorldLook& w, uint32_t seed) {
    // The seed feeds both the random placement and the floor noise, so callers pass a different
    // one to get a different scene.
    Image img(1280, 720);
    img.verticalGradient(0, 720, w.top, w.bottom);
    Rng rng(seed);
    // Light shafts lean right and widen downwards: with x = 100 a shaft spans 75 to 125 at the top
    // and 220 to 360 at the bottom.
    for (int k = 0; k < 6; ++k) {
        float x = rng.Range(0, 1280);
        img.polygon({x - 25, 0, x + 25, 0, x + 260, 720, x + 120, 720}, {255, 255, 255, 22});
    }
    // The outline starts in the bottom left corner, follows the ridge in 32 px steps and closes in
    // the bottom right corner. 1280 is a multiple of 32, so the ridge reaches the right edge
    // exactly.
    std::vector<float> floor{0, 720};
    for (int x = 0; x <= 1280; x += 32) floor.insert(floor.end(), {float(x), 610 - 50 * Fractal(x / 200.f, 0.5f, seed)});
    floor.insert(floor.end(), {1280, 720});
    img.polygon(floor, w.ground);
    // Each plant is a chain of eight segments rising from y = 640 and thinning from 6 to 2.5 px.
    // With h = 80 a segment climbs 10 px, ending at 560. Adding k to the sine's angle keeps
    // neighbouring plants from bending alike.
    for (int k = 0; k < 14; ++k) {
        float x = rng.Range(0, 1280), h = rng.Range(60, 160);
        for (int s = 0; s < 8; ++s)
            img.line(x + std::sin(s * 0.9f + k) * 6, 640 - s * h / 8, x + std::sin((s + 1) * 0.9f + k) * 6, 640 - (s + 1) * h / 8,
                     6 - s * 0.5f, Fade(w.accent, 0.9f));
    }
    for (int k = 0; k < 40; ++k)
        img.ring(rng.Range(0, 1280), rng.Range(0, 600), rng.Range(2, 7), 1.5f, {255, 255, 255, 70});
    // Alpha is set last because shafts, plants and bubbles are drawn with translucent colours;
    // this makes the result opaque whatever they left in the alpha channel.
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) img.at(x, y).a = 255;
    return img;
}

// The fill is inset by 5 px on each side, which takes 10 off both sizes: a 520 x 80 panel gets a
// 510 x 70 fill. Both sizes must exceed 10 for a fill to remain.
Image Panel(int w, int h, Rgba fill, Rgba rim) {
    Image img(w, h);
    img.rect(0, 0, float(w), float(h), rim);
    img.rect(5, 5, w - 10.f, h - 10.f, fill);
    return img;
}

Image Logo() {
    Image img(1280, 720);
    img.verticalGradient(0, 720, {12, 16, 32}, {30, 20, 60});
    // Pen coordinates are relative to this centre, so the whole emblem moves by changing this one
    // point.
    Pen pen(img, 640, 280);
    pen.ring(0, 0, 120, 10, {255, 160, 60});
    pen.ellipse(0, 0, 100, 100, {40, 30, 70});
    pen.poly({-60, 0, -20, -50, 50, -30, 75, 0, 50, 30, -20, 50}, {255, 140, 50});
    pen.tri(-60, 0, -95, -35, -95, 35, {255, 190, 90});
    pen.ellipse(35, -12, 9, 9, {255, 255, 255});
    pen.ellipse(37, -12, 4, 4, {20, 20, 30});
    PixelFont::DrawCentred(img, "PELLOXA", 640, 440, 14, {255, 200, 120}, kShadow);
    PixelFont::DrawCentred(img, "GAMES", 640, 560, 7, {200, 180, 255}, kShadow);
    return img;
}

Image Signboard(const std::string& text) {
    Image img(460, 300);
    Pen pen(img, 230, 150);
    pen.line(-150, 40, -150, 150, 16, {110, 70, 40});
    pen.line(150, 40, 150, 150, 16, {110, 70, 40});
    img.rect(20, 30, 420, 160, {90, 55, 30});
    img.rect(30, 40, 400, 140, {170, 115, 60});
    for (int k = 0; k < 4; ++k) img.rect(30, 40 + k * 35.f, 400, 2, {140, 90, 45});
    // TextWidth at scale 1 gives the width per unit of scale, so 300 divided by it is the largest
    // scale that fits 300 px. A width of 50 gives 6; a width of 20 would give 15 and is held at 9.
    float scale = std::min(9.f, 300.f / PixelFont::TextWidth(text, 1));  // clear of the arrows
    // At most 300 px around x = 255 keeps the text between 105 and 405, right of the arrows, which
    // end at x = 75. The y value starts from 110, the middle of the plank (40 + 140 / 2), and at
    // scale 6 becomes 89.
    PixelFont::DrawCentred(img, text, 255, 110 - 3.5f * scale, scale, {255, 245, 220}, {60, 30, 10, 200});
    pen.poly({-185, -40, -170, -55, -155, -40}, kGold);
    pen.poly({-185, -20, -170, -5, -155, -20}, kGold);
    return img;
}

void Title(Image& img, const std::string& text, float y, float scale) {
    PixelFont::DrawCentred(img, text, 640, y, scale, kGold, {20, 20, 60, 200});
}

// Centre of a map node; the node rectangles are as large as levelSelected.png.
const float kNodeX[7] = {130, 149, 215, 324, 473, 627, 780};
// Together with kNodeX this holds the top left corners of the node squares; Map adds half of
// kNodeSize to reach the centre. Node 0 at 130, 164 is therefore drawn around 178, 212.
const float kNodeY[7] = {164, 299, 415, 515, 565, 565, 505};
const int kNodeSize = 96;

Image Map(int world) {
    Image img(1280, 720);
    // The last world has no bonus node, so its loop stops before index 6, the one drawn in purple
    // with a star.
    int nodes = world == 5 ? 6 : 7;
    for (int i = 0; i + 1 < nodes; ++i) {
        float ax = kNodeX[i] + kNodeSize / 2, ay = kNodeY[i] + kNodeSize / 2;
        float bx = kNodeX[i + 1] + kNodeSize / 2, by = kNodeY[i + 1] + kNodeSize / 2;
        // Five dots sit at sixths of the way between two centres, leaving out both ends. They are
        // drawn before the nodes, so the discs cover dots that come too close.
        for (int d = 1; d < 6; ++d) {
            float t = d / 6.f;
            img.ellipse(ax + (bx - ax) * t, ay + (by - ay) * t, 5, 5, {255, 240, 200, 220});
        }
    }
    for (int i = 0; i < nodes; ++i) {
        float cx = kNodeX[i] + kNodeSize / 2, cy = kNodeY[i] + kNodeSize / 2;
        bool bonus = i == 6;
        img.ellipse(cx, cy + 4, 40, 40, {0, 0, 0, 90});
        img.ellipse(cx, cy, 38, 38, bonus ? Rgba{180, 80, 200} : Rgba{40, 120, 200});
        img.ellipse(cx, cy, 31, 31, bonus ? Rgba{230, 150, 250} : Rgba{90, 180, 250});
        // Numbers run on across worlds with six per world: the first node of world 1 shows 7, and
        // the sixth node of world 5 shows 36.
        std::string label = bonus ? "*" : std::to_string(world * 6 + i + 1);
        PixelFont::DrawCentred(img, label, cx, cy - 14, 4, kWhite, kShadow);
    }
    Image plate = Panel(520, 80, {20, 40, 80, 200}, {255, 214, 80, 230});
    img.draw(plate, 380, 24);
    PixelFont::DrawCentred(img, kWorlds[world].name, 640, 44, 6, kWhite, kShadow);
    return img;
}

Image Locked() {
    Image img(kNodeSize, kNodeSize);
    Pen pen(img, kNodeSize / 2.f, kNodeSize / 2.f);
    pen.ellipse(0, 0, 38, 38, {40, 40, 50, 220});
    pen.ring(0, -8, 12, 5, {190, 190, 200});
    // Drawn after the ring so that the body hides its lower part and leaves the shackle showing
    // above.
    img.rect(kNodeSize / 2 - 16, kNodeSize / 2 - 6, 32, 26, {200, 170, 60});
    pen.ellipse(0, 5, 4, 4, {60, 50, 20});
    return img;
}

Image Selected() {
    Image img(kNodeSize, kNodeSize);
    Pen pen(img, kNodeSize / 2.f, kNodeSize / 2.f);
    pen.ring(0, 0, 43, 6, {255, 230, 90});
    pen.ring(0, 0, 47, 2, {255, 255, 255, 200});
    // The stars sit on the diagonals, at about 31 px from the centre both ways, where the square
    // has room for their points; straight above, 44 + 8 would pass the 48 px half size.
    for (int k = 0; k < 4; ++k) {
        float a = k * kPi / 2 + kPi / 4;
        pen.star(std::cos(a) * 44, std::sin(a) * 44, 8, 3, 4, {255, 255, 200});
    }
    return img;
}

// Both states have the same size and text position, so swapping one picture for the other doesn't
// shift the row.
Image Label(const std::string& text, bool selected) {
    Image img(250, 44);
    if (selected) img.rect(0, 0, 250, 44, {255, 214, 80, 60});
    PixelFont::Draw(img, text, 8, 8, 4, selected ? kGold : Rgba{230, 230, 240}, kShadow);
    return img;
}

Image OptionsBackground() {
    Image img = Scene(kWorlds[0], 77);
    Image panel = Panel(780, 360, {10, 30, 70, 220}, {255, 214, 80});
    img.draw(panel, 250, 190);
    Title(img, "OPTIONS", 80, 10);
    for (float y : {240.f, 297.f}) {
        img.rect(600, y + 18, 216, 8, {30, 30, 40});
        img.rect(602, y + 20, 212, 4, {120, 160, 220});
    }
    img.rect(598, 403, 48, 48, {240, 240, 250});
    img.rect(602, 407, 40, 40, {30, 30, 40});
    // The panel is translucent, so alpha is forced to 255 again although Scene already did so.
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) img.at(x, y).a = 255;
    return img;
}

Image Check() {
    Image img(44, 44);
    img.line(6, 24, 17, 36, 7, {120, 255, 120});
    img.line(17, 36, 38, 8, 7, {120, 255, 120});
    return img;
}

Image Marker() {
    Image img(16, 44);
    img.rect(0, 0, 16, 44, {80, 50, 10});
    img.rect(2, 2, 12, 40, kGold);
    return img;
}

Image PlayerMenuBackground() {
    Image img = Scene(kWorlds[0], 91);
    Title(img, "CHOOSE YOUR PIRANHA", 60, 7);
    PixelFont::DrawCentred(img, "UP AND DOWN TO CHANGE", 640, 640, 4, kWhite, kShadow);
    return img;
}

Image Character(int skin) {
    // Skins count from 1, hence skin - 1 below; the argument must lie in 1 to 6.
    static const char* kNames[6] = {"NORMAL", "ROBOT", "ATHLETE", "JUNIOR", "ZOMBIE", "ANCESTOR"};
    Image img = Panel(420, 320, {10, 30, 70, 220}, {255, 214, 80});
    img.draw(EntityArt::Portrait(skin, 336, 224), 42, 20);
    PixelFont::DrawCentred(img, kNames[skin - 1], 210, 256, 6, kWhite, kShadow);
    return img;
}

Image Pause(bool resumeChosen) {
    Image img(1280, 720, {0, 0, 20, 150});
    Image panel = Panel(520, 330, {10, 30, 70, 235}, {255, 214, 80});
    img.draw(panel, 380, 195);
    Title(img, "PAUSE", 225, 8);
    const char* rows[2] = {"RESUME", "MENU"};
    for (int r = 0; r < 2; ++r) {
        // True for exactly one row: row 0 when resumeChosen is set, row 1 otherwise.
        bool on = (r == 0) == resumeChosen;
        if (on) img.rect(430, 330 + r * 90.f, 420, 64, {255, 214, 80, 70});
        PixelFont::DrawCentred(img, rows[r], 640, 344 + r * 90.f, 5, on ? kGold : Rgba{220, 220, 230}, kShadow);
    }
    return img;
}

Image Loading(int world, int variant) {
    // Variants below 10 keep the seeds apart: world 2, variant 1 gives 321.
    Image img = Scene(kWorlds[world], 300u + uint32_t(world) * 10u + uint32_t(variant));
    Image fish = EntityArt::Portrait(variant == 1 ? 1 : 4, 252, 168);
    img.draw(fish, variant == 1 ? 200 : 830, 300);
    Title(img, kWorlds[world].name, 120, 8);
    PixelFont::DrawCentred(img, "LOADING...", 640, 560, 6, kWhite, kShadow);
    return img;
}

Image LoadingPlain(int variant) {
    Image img(1280, 720);
    img.verticalGradient(0, 720, {20, 40, 90}, {5, 10, 30});
    img.draw(EntityArt::Portrait(variant == 1 ? 2 : 6, 252, 168), 514, 220);
    PixelFont::DrawCentred(img, "LOADING...", 640, 480, 6, kWhite, kShadow);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) img.at(x, y).a = 255;
    return img;
}

Image DemoEnd() {
    Image img = Scene(kWorlds[2], 555);
    Image panel = Panel(900, 360, {10, 30, 70, 230}, {255, 214, 80});
    img.draw(panel, 190, 160);
    Title(img, "THE END", 200, 12);
    PixelFont::DrawCentred(img, "THANK YOU FOR PLAYING THE DEMO", 640, 330, 4, kWhite, kShadow);
    img.draw(EntityArt::Portrait(1, 180, 120), 550, 380);
    return img;
}
}  // namespace

std::map<std::string, Image> MenuPictures() {
    std::map<std::string, Image> pics;
    pics.emplace("pelloxa_logo.png", Logo());

    Image main = Scene(kWorlds[0], 1);
    Title(main, "QUORVANE", 80, 16);
    PixelFont::DrawCentred(main, "A PIRANHA ADVENTURE", 640, 220, 5, kWhite, kShadow);
    main.draw(EntityArt::Portrait(1, 336, 224), 180, 300);
    pics.emplace("main/layer0.png", main);
    Image front(1280, 720);
    Rng rng(2);
    for (int k = 0; k < 10; ++k) {
        // The first five plants stand in the left 120 px and the other five in the right 120 px,
        // which leaves the middle of the front layer free for what lies behind it.
        float x = k < 5 ? rng.Range(0, 120) : rng.Range(1160, 1280), h = rng.Range(200, 420);
        for (int s = 0; s < 10; ++s)
            front.line(x + std::sin(s * 0.8f + k) * 10, 720 - s * h / 10, x + std::sin((s + 1) * 0.8f + k) * 10, 720 - (s + 1) * h / 10,
                       12 - s, {30, 120, 50});
    }
    pics.emplace("main/layer1.png", front);
    const char* signs[4] = {"PLAY", "EXTRAS", "OPTIONS", "QUIT"};
    for (int i = 0; i < 4; ++i) pics.emplace("main/signboard" + std::to_string(i) + ".png", Signboard(signs[i]));

    for (int w = 0; w < 6; ++w) {
        std::string dir = "world" + std::to_string(w + 1) + "/";
        Image scene = Scene(kWorlds[w], 10u + uint32_t(w));
        Image frame(1280, 720);
        frame.rect(0, 0, 1280, 14, Fade(kWorlds[w].accent, 0.8f));
        frame.rect(0, 706, 1280, 14, Fade(kWorlds[w].accent, 0.8f));
        // The map is drawn over the scene and the frame, so it carries them
        // itself: an opaque picture covers the whole screen, and a software
        // rasterizer then drops the two full-screen layers beneath it
        // instead of blending three.
        Image map = scene;
        map.draw(frame, 0, 0);
        map.draw(Map(w), 0, 0);
        pics.emplace(dir + "layer0.png", scene);
        pics.emplace(dir + "layer1.png", frame);
        pics.emplace(dir + "map.png", map);
        pics.emplace(dir + "locked.png", Locked());
        pics.emplace(dir + "levelSelected.png", Selected());
    }

    pics.emplace("option_menu/background.png", OptionsBackground());
    pics.emplace("option_menu/checked.png", Check());
    pics.emplace("option_menu/bar.png", Marker());
    // Pairs of entry name stem and displayed text; the stems must match the names MissingEntries
    // asks for.
    const char* rows[3][2] = {{"sound", "SOUND"}, {"music", "MUSIC"}, {"fullscreen", "FULLSCREEN"}};
    for (auto& r : rows) {
        pics.emplace(std::string("option_menu/") + r[0] + ".png", Label(r[1], false));
        pics.emplace(std::string("option_menu/") + r[0] + "_selected.png", Label(r[1], true));
    }

    pics.emplace("player_menu/background.png", PlayerMenuBackground());
    for (int s = 1; s <= 6; ++s) pics.emplace("player_menu/" + std::to_string(s) + ".png", Character(s));

    pics.emplace("pause_level/resume.png", Pause(true));
    pics.emplace("pause_level/menu.png", Pause(false));
    pics.emplace("demo_end.png", DemoEnd());

    // Folder names in kWorlds order, used as the index for Loading. They have to agree with the
    // list in Walker::Level, which builds the same paths.
    const char* worlds[3] = {"tropical", "antarctic", "deep"};
    for (int w = 0; w < 3; ++w)
        for (int v = 1; v <= 2; ++v)
            pics.emplace(std::string("loading/") + worlds[w] + "/loading" + std::to_string(v) + ".png", Loading(w, v));
    for (int v = 1; v <= 2; ++v) pics.emplace("loading/" + std::to_string(v) + ".png", LoadingPlain(v));
    return pics;
}
