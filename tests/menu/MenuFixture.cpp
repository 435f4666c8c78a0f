/*
 * Provides what the menu tests stand on: one lazily made engine, packages of solid-colour PNGs
 * built in memory, a resettable save record, input injection and pixel comparison. Images are
 * filled as raw RGBA, encoded, listed as package entries and opened into the package globals that
 * the menu code reads. On the way back, ReadScreen and Decode both yield RGBA bytes, which lets
 * Compare match them channel by channel. The engine, settings, save record and package globals are
 * shared by the whole test program, so tests must reset what they change.
 */
#include "MenuFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/GameSettings.h"
#include "engine/LoadPNG.h"
#include "engine/SaveData.h"
#include "support/BuiltPackages.h"
#include "support/FixtureFiles.h"
#include "support/FixturePackage.h"
#include "support/ScratchFolder.h"
#include "support/TestSupport.h"

namespace menutest {
namespace {

struct Image {
    int w, h;
    std::vector<uint8_t> rgba;
    // The width is widened to size_t before the multiplication, so the byte count is not computed
    // in int.
    Image(int w, int h, Pixel c, uint8_t a = 255) : w(w), h(h), rgba(size_t(w) * h * 4) {
        fill(0, 0, w, h, c, a);
    }
    void fill(int x0, int y0, int fw, int fh, Pixel c, uint8_t a = 255) {
        // Clips at the right and bottom edges only, so x0 and y0 must not be negative. On a
        // 40-pixel-wide image, a 10-wide fill from x0 = 35 writes columns 35 to 39.
        for (int y = y0; y < y0 + fh && y < h; ++y)
            for (int x = x0; x < x0 + fw && x < w; ++x) {
                uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = a;
            }
    }
};

std::string EncodePng(const Image& img) { return testsupport::EncodeRgbaPng(img.w, img.h, img.rgba); }

using Entries = testsupport::ZipEntries;

// A full-screen layer that is clear but for a 10x10 marker at its top-left.
std::string TopLayer() {
    Image top(1280, 720, {}, 0);
    top.fill(0, 0, 10, 10, colour::kTopMarker);
    return EncodePng(top);
}

Entries MenuEntries() {
    Entries e;
    e.push_back({"main/layer0.png", EncodePng(Image(1280, 720, colour::kMainLayer))});
    e.push_back({"main/layer1.png", TopLayer()});
    for (int i = 0; i < 4; ++i)
        e.push_back({"main/signboard" + std::to_string(i) + ".png",
                     EncodePng(Image(kSignboardW, kSignboardH, colour::kSignboard[i]))});
    for (int w = 0; w < 6; ++w) {
        std::string dir = "world" + std::to_string(w + 1) + "/";
        e.push_back({dir + "layer0.png", EncodePng(Image(1280, 720, colour::kWorldLayer[w]))});
        e.push_back({dir + "layer1.png", TopLayer()});
        // The map is fully transparent and adds no colour of its own to a world page.
        e.push_back({dir + "map.png", EncodePng(Image(1280, 720, {}, 0))});
        e.push_back({dir + "locked.png", EncodePng(Image(kNodeSize, kNodeSize, colour::kLocked))});
        e.push_back({dir + "levelSelected.png",
                     EncodePng(Image(kNodeSize, kNodeSize, colour::kSelected))});
    }
    const char* rows[3] = {"music", "sound", "fullscreen"};
    for (const char* r : rows) {
        e.push_back({std::string("option_menu/") + r + ".png",
                     EncodePng(Image(kLabelW, kLabelH, colour::kLabel))});
        e.push_back({std::string("option_menu/") + r + "_selected.png",
                     EncodePng(Image(kLabelW, kLabelH, colour::kLabelSelected))});
    }
    e.push_back({"option_menu/background.png",
                 EncodePng(Image(1280, 720, colour::kOptionsBackground))});
    e.push_back({"option_menu/bar.png", EncodePng(Image(kBarW, kLabelH, colour::kBar))});
    e.push_back({"option_menu/checked.png", EncodePng(Image(kLabelH, kLabelH, colour::kChecked))});
    e.push_back({"player_menu/background.png",
                 EncodePng(Image(1280, 720, colour::kPlayerBackground))});
    for (int n = 1; n <= 6; ++n)
        e.push_back({"player_menu/" + std::to_string(n) + ".png",
                     EncodePng(Image(kCharacterSize, kCharacterSize, colour::kCharacter[n - 1]))});
    const char* worlds[6] = {"tropical", "antarctic", "deep", "lava", "sky", "space"};
    for (int w = 0; w < 6; ++w)
        for (int n = 1; n <= 2; ++n)
            e.push_back({std::string("loading/") + worlds[w] + "/loading" + std::to_string(n) + ".png",
                         EncodePng(Image(64, 36, colour::kLoading[w]))});
    return e;
}

Entries UiEntries() {
    Entries e;
    // The sheet is 80x40, two frames in one colour, so a pixel read does not depend on which frame
    // is showing.
    e.push_back({"arrow_up.png", EncodePng(Image(2 * kArrowFrame, kArrowFrame, colour::kArrowUp))});
    e.push_back(
        {"arrow_down.png", EncodePng(Image(2 * kArrowFrame, kArrowFrame, colour::kArrowDown))});
    e.push_back({"coin_picked.png", EncodePng(Image(35 * 20, 20, colour::kCoin))});
    // Only the first 50 of the font's 1750 columns are painted; text drawn from any other cell
    // leaves no mark.
    Image font(35 * 50, 60, {}, 0);
    font.fill(0, 0, 50, 60, colour::kDigitZero);
    e.push_back({"font.png", EncodePng(font)});
    return e;
}

// Opens a package into a global, closing the one it held.
void Open(CPackage*& global, const std::string& path) {
    // Deleting a null pointer does nothing, so a global that holds no package yet needs no special
    // case.
    delete global;
    global = new CPackage(path.c_str());
}

}  // namespace

CEngine* Engine() {
    static CEngine* engine = nullptr;
    if (!engine) {
        // The settings go back to their defaults before the engine is constructed, so nothing
        // changed earlier can influence it. The engine is kept until the program ends.
        g_settings = GameSettings();
        engine = new CEngine();
        std::snprintf(engine->mediaPath, sizeof engine->mediaPath, "%s", "..\\media\\");
    }
    return engine;
}

void OpenFixturePackages(const std::vector<std::string>& omit) {
    // Encoding the pictures is done once and kept; later calls only filter the finished list.
    static const Entries all = MenuEntries();
    Entries menu;
    // Names are compared whole, folder included. A name in omit that matches no entry is silently
    // ignored.
    for (auto& entry : all)
        if (std::find(omit.begin(), omit.end(), entry.first) == omit.end()) menu.push_back(entry);
    testsupport::OpenPackage(g_menuPackage, "menu.pkg", menu);
    static const Entries ui = UiEntries();
    testsupport::OpenPackage(g_uiPackage, "ui.pkg", ui);
    testsupport::OpenPackage(g_musicPackage, "music.pkg", {{"none.txt", "-"}});
    // Replaces the level and entity packages too, so none opened by an earlier test stays in these
    // globals.
    Open(g_levelPackage, testsupport::ScratchPath("none.pkg"));
    Open(g_entityPackage, testsupport::ScratchPath("none.pkg"));
}

bool OpenBuiltPackages() {
    // The result is stored first so that the shader package is still opened when the level
    // packages fail; chaining the calls would skip the second.
    const bool level = testsupport::OpenBuiltLevelPackages();
    return testsupport::OpenBuiltPackage(g_shaderPackage, "shader") && level;
}

void ResetSaveData(int unlocked) {
    // The tests' own record until the screen set-up makes the game's, which
    // is reset in place from then on.
    static SaveData record;
    if (!g_saveData) g_saveData = &record;
    *g_saveData = SaveData();
    // The assignment above overwrites the whole record, so the engine pointer and the unlocked
    // count have to be set after it.
    g_saveData->engine = Engine();
    g_saveData->unlockedCount = unlocked;
}

Pixel ReadPixel(int x, int y, SDL_Renderer* renderer) {
    // Starts as zeros, so a failed read comes back as black.
    uint8_t p[4] = {};
    SDL_Rect r = {x, y, 1, 1};
    SDL_RenderReadPixels(renderer ? renderer : Engine()->renderer, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0], p[1], p[2]};
}

std::vector<uint8_t> ReadScreen(SDL_Renderer* renderer) {
    // Rows are packed without padding, 5120 bytes each, which is the layout Compare indexes.
    std::vector<uint8_t> px(1280 * 720 * 4);
    SDL_Rect r = {0, 0, 1280, 720};
    SDL_RenderReadPixels(renderer ? renderer : Engine()->renderer, &r, SDL_PIXELFORMAT_RGBA32,
                         px.data(), 1280 * 4);
    return px;
}

// A picture of a package decoded as the game decodes it, in RGBA.
Surface Decode(CPackage* package, const std::string& name) {
    // A Surface carries its deleter as a function pointer, so even an empty one has to be given
    // SDL_FreeSurface.
    Surface none(nullptr, SDL_FreeSurface);
    char* bytes = package->Read(name.c_str());
    if (!bytes) return none;
    // The stream reads straight from bytes without copying, so the buffer may be freed only after
    // the stream is closed.
    SDL_RWops* rw = SDL_RWFromMem(bytes, static_cast<int>(package->lastEntry.uncompressed_size));
    SDL_Surface* decoded = LoadPNG(rw);
    SDL_RWclose(rw);
    delete[] bytes;
    if (!decoded) return none;
    // RGBA32 means the byte order R, G, B, A in memory on any platform, as At and the screen reads
    // expect.
    Surface rgba(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    SDL_FreeSurface(decoded);
    return rgba;
}

// Steps by pitch because a surface row may be padded beyond w * 4 bytes. Coordinates are not
// checked here.
static const uint8_t* At(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

Match Compare(const std::vector<uint8_t>& screen, const SDL_Surface* pic, SDL_Rect src, int x,
              int y, const SDL_Surface* coverAbove) {
    Match m;
    // Samples every second pixel in both directions: a 40x40 part gives at most 400 samples.
    for (int py = 0; py < src.h; py += 2)
        for (int px = 0; px < src.w; px += 2) {
            const uint8_t* p = At(pic, src.x + px, src.y + py);
            int sx = x + px, sy = y + py;
            // Partly transparent pixels are skipped because blending mixes them with what lies
            // below.
            if (p[3] != 255 || sx < 0 || sy < 0 || sx >= 1280 || sy >= 720) continue;
            // The cover is indexed by screen position, so it must be at least 1280x720.
            if (coverAbove && At(coverAbove, sx, sy)[3] != 0) continue;
            const uint8_t* q = &screen[(size_t(sy) * 1280 + sx) * 4];
            ++m.opaque;
            // One unit of difference per channel is tolerated: 200 matches 199 but not 198.
            if (std::abs(p[0] - q[0]) <= 1 && std::abs(p[1] - q[1]) <= 1 && std::abs(p[2] - q[2]) <= 1)
                ++m.equal;
        }
    return m;
}

void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void ClearInput() {
    CEngine* engine = Engine();
    // Pumping first moves pending system events into the queue, so the flush drops them too
    // instead of leaving them for the next poll.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    *engine->input = InputState();
}

// Only raises flags and clears none, so flags from earlier calls stay set until something else
// resets them. Letters outside the six are ignored.
void SetFlags(const std::string& flags) {
    InputState* in = Engine()->input;
    for (char k : flags) {
        if (k == 'L') in->left = 1;
        if (k == 'R') in->right = 1;
        if (k == 'U') in->up = 1;
        if (k == 'D') in->down = 1;
        if (k == 'B') in->back = 1;
        if (k == 'C') in->confirm = 1;
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the function returns. An existing file is truncated and keeps its identity, links included.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace menutest
