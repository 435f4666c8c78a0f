/*
 * Builds small packages and level descriptions in memory and runs them through one engine and one
 * level screen that the tests of the process share. Config text and PNG strips become entries,
 * entries become packages in the global slots, and Load builds a level from them. SetUp must come
 * first: it fills the slots, releases the previous level, resets the player and empties the event
 * queue. TearDown releases the level again and detaches the save data, so little carries over
 * between tests.
 */
#include "GameFixture.h"

#include <box2d/box2d.h>
#include <png.h>

#include <cstring>

#include "support/FixtureFiles.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"

namespace gametest {

namespace {

// The test program's one engine, made with the game's own start-up.
CEngine* SharedEngine() {
    // Made on the first call and kept for the life of the process, because the shared level screen
    // holds on to it after Init.
    static CEngine* engine = new CEngine();
    return engine;
}

}  // namespace

std::string Strip(int w, int h, SDL_Color colour) {
    testsupport::PngSpec spec;
    spec.width = w;
    spec.height = h;
    spec.colorType = PNG_COLOR_TYPE_RGBA;
    // Four bytes per pixel in the order red, green, blue, alpha, as the RGBA colour type expects;
    // a 40 by 30 strip holds 4800 bytes.
    for (int i = 0; i < w * h; ++i) spec.pixels += {char(colour.r), char(colour.g), char(colour.b), char(colour.a)};
    return testsupport::EncodePng(spec);
}

SDL_Color Pixel(SDL_Renderer* renderer, int x, int y) {
    Uint32 argb = 0;
    const SDL_Rect r = {x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
    // ARGB8888 is a packed integer with alpha in the top byte, so the shifts work on either byte
    // order: 0xFF102030 gives red 0x10, green 0x20, blue 0x30 and alpha 0xFF.
    return SDL_Color{Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
}

std::string Config::Text() const {
    int real = 0;
    // The leading number counts real strips, not lines: the words "idle.png" and "NULL" give 1.
    // The test is on the first four letters, and the loop below must use the same one to keep
    // count and lines in step.
    for (const std::string& w : words) real += w.compare(0, 4, "NULL") != 0;
    std::string text = std::to_string(real) + "\nlife:" + std::to_string(life) +
                       "\nlayer:" + std::to_string(layer) + "\nphysicType:" +
                       std::to_string(physicType) + "\ncollision:" + std::to_string(collision) +
                       "\nshape:" + std::to_string(shape) + "\ncategory:" +
                       std::to_string(category) + "\nstatus:" + std::to_string(status) + "\n";
    for (const std::string& w : words) {
        text += w + "\n";
        if (w.compare(0, 4, "NULL") != 0)
            text += std::to_string(frames) + "," + std::to_string(width) + "," +
                    std::to_string(height) + "," + std::to_string(fps) + "\n";
    }
    return text;
}

Entries Kind(const std::string& kind, const Config& config) {
    Entries entries{{kind + "/config.ini", config.Text()}};
    for (const std::string& w : config.words)
        if (w.compare(0, 4, "NULL") != 0) entries.push_back({kind + "/" + w, Strip(40, 30)});
    return entries;
}

Entries PlayerKinds() {
    Entries entries;
    const std::string strip = Strip(80, 40);
    Config config;
    config.width = 80;
    config.height = 40;
    // Drops the default "idle.png", which would otherwise shift the eighteen strips by one.
    config.words.clear();
    for (int s = 0; s < 18; ++s) config.words.push_back("s" + std::to_string(s) + ".png");
    for (int skin = 1; skin <= 6; ++skin) {
        const std::string kind = "piranha" + std::to_string(skin);
        entries.push_back({kind + "/config.ini", config.Text()});
        for (const std::string& w : config.words) entries.push_back({kind + "/" + w, strip});
    }
    return entries;
}

std::string LevelXml(int width, int height, const std::string& body, float offsetX, float offsetY,
                     int time) {
    return "<?xml version=\"1.0\"?>\n<Level>\n<GameConfig OffsetX=\"" + std::to_string(offsetX) +
           "\" OffsetY=\"" + std::to_string(offsetY) + "\" Time=\"" + std::to_string(time) +
           "\" Width=\"" + std::to_string(width) + "\" Height=\"" + std::to_string(height) +
           "\"/>\n" + body + "</Level>\n";
}

std::string Box(float x0, float y0, float x1, float y1, const char* property) {
    auto v = [](float x, float y) {
        return "<vertex x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
    };
    // The first corner is written twice because the first vertex is the body's anchor and the
    // other four are the outline, hence a count of 5.
    return std::string("<Object Vertex=\"5\" Property=\"") + property + "\">" + v(x0, y0) +
           v(x0, y0) + v(x1, y0) + v(x1, y1) + v(x0, y1) + "</Object>\n";
}

void PushKey(SDL_Keycode key, bool down) {
    testsupport::PushKey(key, down);
}

void LevelTest::SetUp() {
    engine = SharedEngine();
    if (!g_levelManager) {
        g_levelManager = new CLevelManager();
        g_levelManager->Init(engine);
    }
    level = g_levelManager;
    // Points into this fixture object, so TearDown has to clear it before the object goes.
    g_saveData = &save;
    g_playerSkin = 0;
    OpenPackage(g_entityPackage, "entity.pkg", PlayerKinds());
    OpenPackage(g_levelPackage, "level.pkg", {});
    OpenPackage(g_uiPackage, "ui.pkg", {});
    OpenPackage(g_menuPackage, "menu.pkg", {});
    OpenPackage(g_musicPackage, "music.pkg", {});
    level->Release(1);
    // The player keeps its facing and state from level to level: every test
    // starts from a new player's.
    const CPlayer fresh;
    CPlayer& player = *level->player;
    player.up = fresh.up;
    player.down = fresh.down;
    player.left = fresh.left;
    player.right = fresh.right;
    player.state = fresh.state;
    // Pumping first moves pending system events into the queue, where the flush can drop them.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void LevelTest::TearDown() {
    level->Release(1);
    level->done = false;
    g_saveData = nullptr;
    g_playerSkin = 0;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void LevelTest::Load(const std::string& configXml, int number, const Entries& extra) {
    Entries entries{{"level" + std::to_string(number) + "/Config.xml", configXml}};
    entries.insert(entries.end(), extra.begin(), extra.end());
    // Replaces the whole level package, so entries from an earlier Load in the same test are gone.
    OpenPackage(g_levelPackage, "level.pkg", entries);
    level->LoadLevel(number);
    level->levelClock->Start();
}

void LevelTest::Run(int n) {
    for (int i = 0; i < n; ++i) level->Update();
}

int LevelTest::BodyCount() { return engine->world->GetBodyCount(); }

b2Body* LevelTest::BodyNamed(const char* name) {
    // Box2D lists the newest body first, so of two bodies with one name the later one is returned.
    for (b2Body* b = engine->world->GetBodyList(); b; b = b->GetNext()) {
        ContactInfo* info = ContactInfo::Of(b);
        if (info && std::strcmp(info->name, name) == 0) return b;
    }
    return nullptr;
}

}  // namespace gametest
