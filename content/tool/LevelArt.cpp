/*
 * Turns a level's configuration into pictures. Read extracts size, outlines and waypoints into a
 * LevelShape; Background and Scenery each paint from that shape on their own, in either order. The
 * level number picks the world, whose palette colours both pictures, and also seeds the random
 * placement and the noise. Background is a fixed 1280 x 720 opaque picture, while Scenery has the
 * level's own size and stays transparent where nothing is drawn.
 */
#include "LevelArt.h"

#include <cmath>

#include "MiniXml.h"
#include "Noise.h"
#include "Pen.h"
#include "Rng.h"

namespace {
enum class World { Tropical, Antarctic, Deep };

// Levels 6 to 11 are Antarctic and 12 to 17 Deep; every other number, including 18 and up, falls
// back to Tropical.
World WorldOf(int level) {
    if (level >= 6 && level < 12) return World::Antarctic;
    if (level >= 12 && level < 18) return World::Deep;
    return World::Tropical;
}

// Filled by position in PaletteOf, so reordering fields means reordering every list there. Only
// rays carries an alpha of its own.
struct Palette {
    Rgba top, bottom, rays, far;  // background water and silhouettes
    Rgba rock, rockDark, edge;    // plain scenery
};

Palette PaletteOf(World w) {
    switch (w) {
        case World::Antarctic:
            return {{150, 200, 235}, {30, 70, 120}, {255, 255, 255, 30}, {90, 130, 170},
                    {96, 110, 130}, {60, 70, 90}, {245, 250, 255}};
        case World::Deep:
            // Brighter than it looks in play: the darkness only shows what the lights reach.
            return {{40, 64, 130}, {10, 18, 46}, {150, 190, 255, 18}, {30, 40, 80},
                    {100, 84, 124}, {58, 46, 84}, {120, 255, 200}};
        case World::Tropical:
        default:
            return {{60, 200, 220}, {10, 70, 140}, {255, 255, 220, 40}, {20, 110, 150},
                    {196, 160, 100}, {140, 104, 60}, {90, 180, 80}};
    }
}

// Colour of one pixel of scenery, without regard to the outline's shape; the caller sets the
// alpha. Properties other than DEADLY and FROZEN get the world's plain rock.
Rgba Material(const std::string& property, World w, int x, int y, uint32_t seed) {
    float n = Fractal(x / 22.f, y / 22.f, seed);
    Palette p = PaletteOf(w);
    if (property == "DEADLY") return Mix({150, 20, 60}, {250, 80, 120}, n);
    if (property == "FROZEN") {
        // Diagonal stripes between 0 and 1, repeating about every 56 units of x + y (2 * pi * 9);
        // the noise term bends them so they do not run straight.
        float streak = 0.5f + 0.5f * std::sin((x + y) / 9.f + n * 4);
        return Mix({150, 215, 245}, {235, 250, 255}, streak * 0.6f + n * 0.4f);
    }
    return Mix(p.rockDark, p.rock, n);
}
}  // namespace

namespace LevelArt {
LevelShape Read(int number, const std::string& configXml) {
    LevelShape level;
    level.number = number;
    LevelShape::Outline current;
    // The first vertex of each object only sets anchored and is not stored, so five vertex tags
    // yield four points. inObject keeps vertices outside an object, and stray closing tags, from
    // adding anything.
    bool anchored = false, inObject = false;
    for (const XmlTag& tag : ParseXmlTags(configXml)) {
        if (tag.name == "GameConfig" && !tag.closing) {
            level.width = int(tag.num("Width"));
            level.height = int(tag.num("Height"));
        } else if (tag.name == "Object") {
            if (!tag.closing) {
                current = {};
                auto it = tag.attrs.find("Property");
                current.property = it == tag.attrs.end() ? "" : it->second;
                anchored = false;
                inObject = true;
            }
            // An outline is stored when its object ends. A self-closing tag ends at once and so
            // adds an outline without points, which still takes up an index.
            if (tag.closing || tag.empty) {
                if (inObject) level.outlines.push_back(current);
                inObject = false;
            }
        } else if (tag.name == "vertex" && inObject) {
            if (anchored) {
                // Config units become pixels at 20 to one, so x = 1.5 is stored as 30. Coordinates
                // lie flat as x, y pairs, the layout Image::polygon takes.
                current.xy.push_back(float(tag.num("x") * 20));
                current.xy.push_back(float(tag.num("y") * 20));
            }
            anchored = true;
        } else if (tag.name == "point") {
            level.waypoints.push_back(float(tag.num("x") * 20));
            level.waypoints.push_back(float(tag.num("y") * 20));
        }
    }
    return level;
}

Image Background(const LevelShape& level) {
    World w = WorldOf(level.number);
    Palette p = PaletteOf(w);
    Image img(1280, 720);
    img.verticalGradient(0, 720, p.top, p.bottom);
    Rng rng(uint32_t(level.number) * 31u + 5u);
    // Light falling through the water from above.
    for (int k = 0; k < 7; ++k) {
        float x = rng.Range(0, 1280), spread = rng.Range(40, 120);
        // Each shaft leans right and widens downwards: x = 100 with spread = 50 runs from 80..120
        // at the top to 250..350 at the bottom.
        img.polygon({x - 20, 0, x + 20, 0, x + spread + 200, 720, x - spread + 200, 720}, p.rays);
    }
    // Far silhouettes: hills of the world's sea floor.
    std::vector<float> hills{0, 720};
    // The ridge has a point every 40 pixels, between the two bottom corners that close the
    // polygon. The level number in the noise seed gives each level its own hills.
    for (int x = 0; x <= 1280; x += 40)
        hills.insert(hills.end(), {float(x), 560 - 90 * Fractal(x / 260.f, 1.5f, 9u + uint32_t(level.number))});
    hills.insert(hills.end(), {1280, 720});
    img.polygon(hills, Fade(p.far, 0.8f));
    if (w == World::Antarctic)
        for (int k = 0; k < 5; ++k) {  // icebergs hanging from the surface
            float x = rng.Range(0, 1200), bw = rng.Range(80, 200);
            img.polygon({x, 0, x + bw, 0, x + bw * 0.7f, rng.Range(60, 160), x + bw * 0.3f, rng.Range(90, 200)}, {220, 240, 255, 120});
        }
    // Motes drifting in the water.
    for (int k = 0; k < 160; ++k) {
        Rgba mote = w == World::Deep ? Rgba{120, 255, 220, 90} : Rgba{255, 255, 255, 50};
        img.ellipse(rng.Range(0, 1280), rng.Range(0, 720), rng.Range(0.8f, 2.2f), rng.Range(0.8f, 2.2f), mote);
    }
    // Forces full alpha everywhere, so that Image::opaque() holds for the result.
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) img.at(x, y).a = 255;
    return img;
}

Image Scenery(const LevelShape& level) {
    World w = WorldOf(level.number);
    Palette p = PaletteOf(w);
    Image img(level.width, level.height);
    Rng rng(uint32_t(level.number) * 97u + 3u);
    for (size_t o = 0; o < level.outlines.size(); ++o) {
        const auto& out = level.outlines[o];
        // A separate mask for each outline supplies its antialiased coverage as alpha, so the
        // textured fill gets the same soft edge as a plain polygon. It must match img in size,
        // because the shader indexes it with img's coordinates.
        Image mask(level.width, level.height);
        mask.polygon(out.xy, {255, 255, 255});
        float minx = 1e9f, maxx = -1e9f, miny = 1e9f, maxy = -1e9f;
        for (size_t i = 0; i + 1 < out.xy.size(); i += 2) {
            minx = std::min(minx, out.xy[i]); maxx = std::max(maxx, out.xy[i]);
            miny = std::min(miny, out.xy[i + 1]); maxy = std::max(maxy, out.xy[i + 1]);
        }
        // The outline's index enters the seed so that neighbouring rocks differ: index 2 on level
        // 5 gives 31. Reordering the objects therefore changes their texture.
        uint32_t seed = uint32_t(o) * 13u + uint32_t(level.number);
        img.shade(int(minx) - 1, int(miny) - 1, int(maxx) + 2, int(maxy) + 2, [&](int x, int y) {
            Rgba c = Material(out.property, w, x, y, seed);
            c.a = mask.at(x, y).a;
            return c;
        });
        size_t n = out.xy.size() / 2;
        Rgba rim = out.property == "DEADLY" ? Rgba{255, 200, 220} : out.property == "FROZEN" ? Rgba{255, 255, 255} : p.rockDark;
        for (size_t i = 0; i < n; ++i) {
            float ax = out.xy[2 * i], ay = out.xy[2 * i + 1];
            // The modulo joins the last point back to the first, closing the rim.
            float bx = out.xy[2 * ((i + 1) % n)], by = out.xy[2 * ((i + 1) % n) + 1];
            img.line(ax, ay, bx, by, 3, Fade(rim, 0.8f));
            // A top edge (running along x) gets the world's cover: seaweed, snow or glowing moss.
            if (out.property == "NORMAL" && std::fabs(ay - by) < 1 && std::fabs(ax - bx) > 30 && ay > miny - 1 && ay < miny + 1 &&
                ay > 25) {
                // Only edges within a pixel of the outline's highest point get here: with miny =
                // 100, a ledge at 140 stays bare. Edges 25 pixels or less from the top of the
                // picture are left out too.
                float x0 = std::min(ax, bx), x1 = std::max(ax, bx);
                if (w == World::Antarctic) {
                    img.rect(x0, ay - 5, x1 - x0, 7, {245, 250, 255});
                } else {
                    for (float x = x0 + 10; x < x1 - 10; x += rng.Range(18, 46)) {
                        float hgt = rng.Range(20, 60);
                        Rgba weed = w == World::Deep ? Rgba{100, 255, 200, 170} : Rgba{60, 170, 70};
                        // Six stacked segments make a swaying stalk that thins from 4 to 2 pixels.
                        // Each starts where the previous one ended, because both use the same sine
                        // term, and x shifts the phase so stalks differ.
                        for (int s = 0; s < 6; ++s) {
                            float y0 = ay - s * hgt / 6, y1 = ay - (s + 1) * hgt / 6;
                            img.line(x + std::sin(s * 1.1f + x) * 4, y0, x + std::sin((s + 1) * 1.1f + x) * 4, y1, 4 - s * 0.4f, weed);
                        }
                    }
                }
            }
        }
        // The number of tries grows with the bounding box: 300 x 60 gives 18000 / 900 + 2 = 22.
        // Points that miss the mask are dropped, not retried, so slanted shapes get fewer dots.
        // Running after the rim puts the dots on top of it.
        if (out.property == "DEADLY")
            for (int k = 0; k < int((maxx - minx) * (maxy - miny) / 900) + 2; ++k) {
                float x = rng.Range(minx, maxx), y = rng.Range(miny, maxy);
                if (mask.at(std::min(level.width - 1, int(x)), std::min(level.height - 1, int(y))).a > 200)
                    img.ellipse(x, y, 2.5f, 2.5f, {255, 230, 240});
            }
    }
    return img;
}
}  // namespace LevelArt
