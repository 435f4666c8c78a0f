/*
 * Checks the built content packages against the game's own readers: entries are complete,
 * pictures, strips and sounds decode, shaders compile and draw as expected, Lua chunks set their
 * globals, and a rebuild gives the same bytes. Two fixtures fill a shared map of open packages
 * once per suite and clear it afterwards. The tests list entry names from an archive, then fetch
 * each entry through the free Read, which copies it into a string that the decoders borrow. Loops
 * over entries end by requiring a count above zero where an empty package could otherwise pass
 * unnoticed.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <lua.hpp>
#include <png.h>
#include <sys/wait.h>
#include <unzip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EntrySource.h"
#include "MissingEntries.h"
#include "e2e/GameProcess.h"
#include "engine/CPackage.h"
#include "engine/LoadPNG.h"
#include "engine/SaveData.h"
#include "platform/HostPath.h"
#include "platform/audio/AudioEngine.h"
#include "render/SDL_GLShader.h"
#include "support/ScratchFolder.h"
#include "support/TestSupport.h"

namespace {

// Base names without folder or extension. The fixtures open them, the picture search walks them
// and the rebuild test compares them, so a name added here joins all three.
const char* const kPackages[] = {"entity", "level", "menu", "music", "shader", "ui"};

// The size test comes first because the subtraction is unsigned and would wrap for a short name.
// For "a.png" and ".png" the comparison starts at 5 - 4 = 1.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The six built packages, opened by the game's own reader as the game opens them.
std::map<std::string, std::unique_ptr<CPackage>> packages;

// Every entry name of a package, in archive order.
std::vector<std::string> Names(const std::string& package) {
    // The names are gathered into a list before anything is read, because walking moves the
    // archive's current entry and the reads use the same package.
    std::vector<std::string> names;
    unzFile zf = packages.at(package)->archive;
    // Stops at the end of the list and equally on an archive error, so a damaged directory shows
    // up as a shorter list rather than a failure here.
    for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
        char name[512];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK) names.push_back(name);
    }
    return names;
}

// An entry through CPackage::Read, with the size the package reports after the read.
std::optional<std::string> Read(const std::string& package, const std::string& name) {
    // Uses at(), which throws if the suite setup has not filled the map under this name.
    CPackage* p = packages.at(package).get();
    char* bytes = p->Read(name.c_str());
    // A missing entry becomes nullopt, so callers can tell it from an entry that is present.
    if (!bytes) return std::nullopt;
    // The explicit size keeps zero bytes inside binary entries. It has to be taken before another
    // read on the same package replaces lastEntry.
    std::string out(bytes, p->lastEntry.uncompressed_size);
    // The buffer belongs to the caller of CPackage::Read, and the string now holds its own copy.
    delete[] bytes;
    return out;
}

// The package and name of every picture in the built packages.
std::vector<std::pair<std::string, std::string>> PictureNames() {
    std::vector<std::pair<std::string, std::string>> pictures;
    for (const char* package : kPackages)
        for (const std::string& name : Names(package))
            if (EndsWith(name, ".png")) pictures.emplace_back(package, name);
    return pictures;
}

// The packages as the content walk sees them, through CPackage, with some entries hidden.
class GamePackages : public EntrySource {
public:
    explicit GamePackages(std::set<std::string> hidden = {}) : hidden(std::move(hidden)) {}
    std::optional<std::string> Read(const std::string& package, const std::string& name) const override {
        // Keys have the form "level: level1/skin/skin4.png". A hidden entry looks exactly like one
        // absent from the package.
        if (hidden.count(package + ": " + name)) return std::nullopt;
        // The leading :: reaches the free function above. Without it the name would resolve to
        // this member and recurse without end.
        return ::Read(package, name);
    }

private:
    std::set<std::string> hidden;
};

// Fixture for the tests that need only the packages, without a window or renderer.
class Media : public ::testing::Test {
protected:
    // Runs once for the suite. GoogleTest keeps a suite's tests together, so this filling of the
    // map does not overlap the one made by the shader fixture.
    static void SetUpTestSuite() {
        for (const char* name : kPackages)
            packages[name] = std::make_unique<CPackage>((std::string("..\\media\\") + name + ".pkg").c_str());
    }
    static void TearDownTestSuite() { packages.clear(); }
    // A fatal failure here skips the test body, so the tests can use the archives without checking
    // them for null.
    void SetUp() override {
        ASSERT_TRUE(testsupport::BuiltContent());
        for (const char* name : kPackages)
            ASSERT_NE(packages.at(name)->archive, nullptr) << name << ".pkg was not built";
    }
};

// Runs the walk twice: once on the full packages, where nothing may be missing, and once with
// entries hidden, to prove that the walk notices gaps.
TEST_F(Media, HoldEveryEntryTheMenusAndDemoLevelsAskFor) {
    std::vector<std::string> missing = MissingEntries(GamePackages());
    EXPECT_TRUE(missing.empty()) << "first missing: " << (missing.empty() ? "" : missing.front());

    // The walk follows levels to their tiles and chunks to their kinds' strips.
    std::set<std::string> hide = {"level: level1/skin/skin4.png", "entity: crab/rage_l.png",
                                  "entity: spike/r_player3_death.png", "music: sfx/door.ogg"};
    std::vector<std::string> found = MissingEntries(GamePackages(hide));
    // Compared as sets, so order and repeats do not matter, but an extra or an unnoticed entry
    // fails. The reported names must have the same "package: name" form as the hidden keys.
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), hide);
}

TEST_F(Media, EveryPictureDecodesAsTruecolour) {
    int pictures = 0;
    for (const auto& [package, name] : PictureNames()) {
        SCOPED_TRACE(package + ": " + name);
        auto bytes = Read(package, name);
        ASSERT_TRUE(bytes);
        // The stream borrows the bytes without copying them, so the string must outlive it.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        SDL_Surface* s = LoadPNG(rw);
        SDL_RWclose(rw);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        // A palette would mean an indexed surface. Three or four bytes per pixel are RGB without
        // or with alpha.
        EXPECT_EQ(s->format->palette, nullptr);
        EXPECT_TRUE(s->format->BytesPerPixel == 3 || s->format->BytesPerPixel == 4);
        // Pictures drawn over the whole screen, and the tiles, have the logical size;
        // the ones drawn first in a frame are opaque, since no target is ever cleared.
        bool fullScreen = EndsWith(name, "background.png") || EndsWith(name, "layer0.png") ||
                          name.rfind("loading/", 0) == 0 || name == "demo_end.png" || name == "pelloxa_logo.png";
        // Tiles must have the full size too, but stay out of fullScreen because they may be
        // transparent.
        if (fullScreen || name.find("/skin/skin") != std::string::npos) {
            EXPECT_EQ(s->w, 1280);
            EXPECT_EQ(s->h, 720);
        }
        if (fullScreen) {
            // Three bytes per pixel leave no room for an alpha channel, which is what counts as
            // opaque here.
            EXPECT_EQ(s->format->BytesPerPixel, 3) << "not opaque";
        }
        if (name == "font.png") {
            EXPECT_EQ(s->w, 35 * 50);
            EXPECT_EQ(s->h, 60);
        }
        SDL_FreeSurface(s);
        ++pictures;
    }
    // Without this, a package set with no pictures would pass with the loop body never run.
    EXPECT_GT(pictures, 0);
}

TEST_F(Media, EveryPictureDecodesToLibpngsOwnReadingOfIt) {
    int pictures = 0;
    for (const auto& [package, name] : PictureNames()) {
        SCOPED_TRACE(package + ": " + name);
        auto bytes = Read(package, name);
        ASSERT_TRUE(bytes);
        // libpng's simplified reader, without any of the decoder's settings, as 8-bit RGBA.
        png_image image{};
        // The simplified API requires the version to be set, and the rest of the structure zeroed,
        // before reading begins.
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) << image.message;
        // Must be taken before the next line: until then format describes the file, afterwards it
        // is the layout requested from libpng.
        const bool alpha = image.format & PNG_FORMAT_FLAG_ALPHA;
        image.format = PNG_FORMAT_RGBA;
        // The size depends on the requested format, so it is computed after that is set. A
        // 1280x720 picture needs 1280 * 720 * 4 = 3686400 bytes.
        std::vector<Uint8> expected(PNG_IMAGE_SIZE(image));
        // A row stride of 0 asks for tightly packed rows, which the comparison below relies on
        // when it steps by width * 4.
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, expected.data(), 0, nullptr)) << image.message;

        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        SDL_Surface* s = LoadPNG(rw);
        SDL_RWclose(rw);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        // The decoder must keep alpha where the file has it and add none where it does not.
        EXPECT_EQ(s->format->BytesPerPixel, alpha ? 4 : 3);
        // RGBA32 means the byte order R, G, B, A on any machine, the same as PNG_FORMAT_RGBA, so
        // rows can be compared as raw memory. Opaque pictures gain alpha 255 on both sides.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        ASSERT_NE(rgba, nullptr) << SDL_GetError();
        ASSERT_EQ(rgba->w, int(image.width));
        ASSERT_EQ(rgba->h, int(image.height));
        // Row by row, since the surface's rows may be padded.
        int differingRows = 0;
        // Source rows are pitch bytes apart and expected rows width * 4. Only the visible width is
        // compared, so padding cannot cause a difference.
        for (int y = 0; y < rgba->h; ++y)
            differingRows += std::memcmp(static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch,
                                         expected.data() + size_t(y) * rgba->w * 4, size_t(rgba->w) * 4) != 0;
        EXPECT_EQ(differingRows, 0);
        SDL_FreeSurface(rgba);
        ++pictures;
    }
    EXPECT_GT(pictures, 0);
}

// Reads each kind's config.ini as words and checks every named strip against the numbers that
// follow its name.
TEST_F(Media, EveryStripHoldsItsFramesAtTheDescribedSize) {
    for (const std::string& name : Names("entity")) {
        if (!EndsWith(name, "/config.ini")) continue;
        SCOPED_TRACE(name);
        // The folder is the kind: "crab/config.ini" gives "crab", and its strips are looked up in
        // the same folder.
        std::string kind = name.substr(0, name.find('/'));
        auto text = Read("entity", name);
        ASSERT_TRUE(text);
        std::vector<std::string> words;
        // Splits at blanks and line ends. The e > p test drops the empty pieces between
        // neighbouring separators, such as the two characters of a CRLF.
        for (size_t p = 0; p < text->size();) {
            size_t e = text->find_first_of(" \t\r\n", p);
            if (e == std::string::npos) e = text->size();
            if (e > p) words.push_back(text->substr(p, e - p));
            p = e + 1;
        }
        // The first eight words are not strips. After them come pairs of a file name and its
        // numbers, hence the bound on i + 1.
        for (size_t i = 8; i + 1 < words.size(); ++i) {
            // A NULL slot is treated as one word with no numbers after it, so only the loop's own
            // step is taken.
            if (words[i].rfind("NULL", 0) == 0) continue;
            int frames = 0, w = 0, h = 0, fps = 0;
            // All four numbers must parse. For example, "6,100,80,12" describes six frames of
            // 100x80 at 12 per second, so the strip must be 600x80.
            ASSERT_EQ(std::sscanf(words[i + 1].c_str(), "%d,%d,%d,%d", &frames, &w, &h, &fps), 4) << words[i];
            auto png = Read("entity", kind + "/" + words[i]);
            ASSERT_TRUE(png) << words[i];
            SDL_RWops* rw = SDL_RWFromConstMem(png->data(), int(png->size()));
            SDL_Surface* s = LoadPNG(rw);
            SDL_RWclose(rw);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->w, frames * w) << words[i];
            EXPECT_EQ(s->h, h) << words[i];
            EXPECT_GT(fps, 0);
            SDL_FreeSurface(s);
            // Steps over the numbers just used; the loop's own increment then reaches the next
            // name.
            ++i;
        }
    }
}

TEST_F(Media, EverySoundCreatesInTheAudioLayer) {
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    // Chosen before init so that the test needs no sound device.
    system->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
    system->init(8, FMOD_INIT_NORMAL, nullptr);
    int sounds = 0;
    for (const std::string& name : Names("music")) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(EndsWith(name, ".ogg"));
        auto bytes = Read("music", name);
        ASSERT_TRUE(bytes);
        FMOD_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof info;
        // FMOD_OPENMEMORY has no file to measure, so the length must be passed in. The bytes stay
        // alive until the sound is released in the same iteration.
        info.length = unsigned(bytes->size());
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(bytes->data(), FMOD_OPENMEMORY, &info, &sound), FMOD_OK);
        ASSERT_NE(sound, nullptr);
        sound->release();
        ++sounds;
    }
    EXPECT_GT(sounds, 0);
    system->release();
}

// The game's renderer on an offscreen window, with the five programs of the
// shader package compiled on it as the game compiles them.
class Shaders : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : kPackages)
            packages[name] = std::make_unique<CPackage>((std::string("..\\media\\") + name + ".pkg").c_str());
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();  // kept loaded: Mesa leaks on unload
    }
    static void TearDownTestSuite() { packages.clear(); }
    void SetUp() override {
        ASSERT_TRUE(testsupport::BuiltContent());
        // Both hints must be set before the renderer is created, since the driver and shader
        // support are chosen at that point.
        SDL_SetHint("SDL_RENDER_DRIVER", "opengl");
        SDL_SetHint("SDL_RENDER_OPENGL_SHADERS", "1");
        window = SDL_CreateWindow("content", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // The renderer reports shader support on standard output, so the capture has to surround
        // its creation. The tests cannot run without that report line.
        testing::internal::CaptureStdout();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        std::string report = testing::internal::GetCapturedStdout();
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ASSERT_NE(report.find("OpenGL Shaders enabled"), std::string::npos) << report;
        for (int i = 0; i < 5; ++i) {
            // A missing source becomes an empty string here, and the compile test then reports it
            // under its program's name.
            sources[i][0] = Read("shader", std::string(kPrograms[i]) + ".vert").value_or("");
            sources[i][1] = Read("shader", std::string(kPrograms[i]) + ".frag").value_or("");
            // The program keeps pointers into the strings in sources, so those strings must not
            // change or go away while it is in use.
            programs[i] = GL_ShaderProgram{0, 0, 0, sources[i][0].c_str(), sources[i][1].c_str()};
            testing::internal::CaptureStdout();
            // The result and the printed log are only stored. A failed compile therefore does not
            // stop SetUp, and the compile test can show the log beside the program.
            compiled[i] = SDL_GL_CompileShader(renderer, &programs[i]);
            logs[i] = testing::internal::GetCapturedStdout();
        }
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 1280, 720);
        ASSERT_NE(target, nullptr) << SDL_GetError();
    }
    // Also runs after a SetUp that failed halfway, hence the null checks. The texture goes before
    // its renderer and the renderer before its window; resetting the hints keeps them from later
    // tests.
    void TearDown() override {
        if (target) SDL_DestroyTexture(target);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_ResetHints();
    }
    // A 1280x720 picture whose pixel (x, y) is colour(x, y) as 0xRRGGBBAA.
    template <class F>
    SDL_Texture* Picture(F colour) {
        // Has the size of the target, so a picture drawn over all of it maps pixel for pixel and
        // tests can use the same coordinates for both. The caller destroys the texture.
        std::vector<Uint32> px(1280 * 720);
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) px[size_t(y) * 1280 + x] = colour(x, y);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 1280, 720);
        SDL_UpdateTexture(t, nullptr, px.data(), 1280 * 4);
        return t;
    }
    // The lookup names no program, so the intended one must already be set on the renderer, as
    // Draw does.
    void Uniform(const char* name, float value) { SDL_GL_SetUniform(renderer, SDL_GL_GetUniform(renderer, name), value); }
    // Draws the picture over the whole target through a program and reads the target back.
    std::vector<Uint32> Draw(int program, SDL_Texture* picture, const std::vector<std::pair<const char*, float>>& uniforms) {
        // The order matters: target, then program, then its uniforms, then the copy. The pixels
        // are read before the target is released, because reading works on the current target.
        SDL_SetRenderTarget(renderer, target);
        SDL_GL_SetShader(renderer, &programs[program]);
        for (auto& [name, value] : uniforms) Uniform(name, value);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        std::vector<Uint32> out(1280 * 720);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, out.data(), 1280 * 4);
        SDL_SetRenderTarget(renderer, nullptr);
        return out;
    }
    // RGBA8888 keeps red in the top byte, so 0x28C85AFF gives 0x28 = 40.
    static int Red(const std::vector<Uint32>& px, int x, int y) { return int(px[size_t(y) * 1280 + x] >> 24); }

    static constexpr const char* kPrograms[5] = {"solid", "RGB", "YV12", "wave", "shadow"};
    // Indexes into kPrograms, so both must keep the same order.
    enum { kSolid, kRgb, kYv12, kWave, kShadow };
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    std::string sources[5][2];
    GL_ShaderProgram programs[5]{};
    int compiled[5]{};
    std::string logs[5];
};

TEST_F(Shaders, TheFiveProgramsCompileWithoutAVersionLine) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kPrograms[i]);
        // An empty source would also pass the two searches below, so it is ruled out first.
        EXPECT_FALSE(sources[i][0].empty() || sources[i][1].empty());
        EXPECT_EQ(sources[i][0].find("#version"), std::string::npos);
        EXPECT_EQ(sources[i][1].find("#version"), std::string::npos);
        EXPECT_EQ(compiled[i], 1) << logs[i];
    }
}

TEST_F(Shaders, ShadowLightsAroundThePlayerAndTheLanternOnly) {
    SDL_Texture* white = Picture([](int, int) { return 0xFFFFFFFFu; });
    // Player at (640, 360) with the default radius; no lantern.
    std::vector<Uint32> px = Draw(kShadow, white, {{"pos_pl_x", 640}, {"pos_pl_y", 360}, {"r", 150}, {"pos_en_x", 0}, {"pos_en_y", 0}});
    // With radius 150, the centre and a point 60 pixels above it are bright, while 160 pixels to
    // the right is already dark.
    EXPECT_GT(Red(px, 640, 360), 240);
    EXPECT_GT(Red(px, 640, 300), 240);
    EXPECT_LT(Red(px, 640 + 160, 360), 40);
    // The point lies only about 28 pixels from (0, 0), so this also proves that a lantern at zero
    // coordinates gives no light.
    EXPECT_LT(Red(px, 20, 20), 40);
    EXPECT_GT(Red(px, 20, 20), 0);  // never pitch black
    // A lantern near the top-left corner lights there, measured from the top.
    px = Draw(kShadow, white, {{"pos_pl_x", 640}, {"pos_pl_y", 360}, {"r", 150}, {"pos_en_x", 200}, {"pos_en_y", 120}});
    EXPECT_GT(Red(px, 200, 120), 200);
    // Row 600 is row 120 mirrored (720 - 120). It would be bright if the shader measured the
    // lantern's height from the bottom.
    EXPECT_LT(Red(px, 200, 600), 40);
    // A wider player light reaches further.
    px = Draw(kShadow, white, {{"pos_pl_x", 640}, {"pos_pl_y", 360}, {"r", 300}, {"pos_en_x", 0}, {"pos_en_y", 0}});
    EXPECT_GT(Red(px, 640 + 140, 360), 200);
    SDL_DestroyTexture(white);
}

TEST_F(Shaders, WaveSwaysWithTimeAndWrapsWithoutAJump) {
    // Stripes 8 pixels wide turn a small sideways shift into many changed pixels. The plain RGB
    // program supplies the undistorted reference.
    SDL_Texture* stripes = Picture([](int x, int) { return (x / 8) % 2 ? 0xFFFFFFFFu : 0x000000FFu; });
    std::vector<Uint32> plain = Draw(kRgb, stripes, {});
    std::vector<Uint32> at0 = Draw(kWave, stripes, {{"loopingtime", 0}});
    std::vector<Uint32> at1000 = Draw(kWave, stripes, {{"loopingtime", 1000}});
    std::vector<Uint32> at3 = Draw(kWave, stripes, {{"loopingtime", 3}});
    auto differing = [](const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    // The target has 921600 pixels, so this is 921, about a tenth of a percent. Up to that many
    // may differ through rounding, while real movement must change more than 9210, about one
    // percent.
    const size_t tenth = at0.size() / 1000;
    EXPECT_GT(differing(at0, plain), 10 * tenth);  // displaced
    EXPECT_LE(differing(at0, at1000), tenth);      // one whole loop later, the same picture
    EXPECT_GT(differing(at0, at3), 10 * tenth);    // and it moves in between
    SDL_DestroyTexture(stripes);
}

TEST_F(Shaders, RgbModulatesTheTextureAndSolidFillsWithTheDrawColour) {
    SDL_Texture* white = Picture([](int, int) { return 0xFFFFFFFFu; });
    // Full red scaled by 128/255 gives 128; the tolerance of 2 allows for rounding in the shader.
    SDL_SetTextureColorMod(white, 128, 255, 255);
    std::vector<Uint32> px = Draw(kRgb, white, {});
    EXPECT_NEAR(Red(px, 300, 300), 128, 2);
    // Draw copies a texture, whereas this program is tested with a filled rectangle, so the same
    // steps are done by hand.
    SDL_SetRenderTarget(renderer, target);
    SDL_GL_SetShader(renderer, &programs[kSolid]);
    SDL_SetRenderDrawColor(renderer, 40, 200, 90, 255);
    SDL_RenderFillRect(renderer, nullptr);
    Uint32 pixel = 0;
    SDL_Rect one = {10, 10, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA8888, &pixel, 4);
    // The draw colour in hexadecimal: 40 is 0x28, 200 is 0xC8, 90 is 0x5A and 255 is 0xFF.
    EXPECT_EQ(pixel, 0x28C85AFFu);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(white);
}

TEST_F(Media, EveryEnemyChunkRunsAndSetsTheContractGlobals) {
    int chunks = 0;
    for (const std::string& name : Names("level")) {
        // Matches chunks such as "level0/enemy/Enemy9" but not the list "Enemies.txt", which
        // differs at the fifth letter.
        if (name.find("/enemy/Enemy") == std::string::npos) continue;
        SCOPED_TRACE(name);
        auto text = Read("level", name);
        ASSERT_TRUE(text);
        // A fresh interpreter without the script API: the top level must not call it.
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        ASSERT_EQ(luaL_loadbuffer(L, text->data(), text->size(), "chunk"), LUA_OK) << lua_tostring(L, -1);
        // Calling a script function at the top level would call a nil global and fail here with
        // Lua's message.
        EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK) << lua_tostring(L, -1);
        lua_settop(L, 0);
        for (const char* number : {"coord_x", "coord_y"}) {
            lua_getglobal(L, number);
            // lua_type is strict where lua_isnumber would also accept a numeric string such as
            // "12".
            EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER) << number;
            lua_pop(L, 1);
        }
        for (const char* word : {"enemy", "direction", "status"}) {
            lua_getglobal(L, word);
            EXPECT_EQ(lua_type(L, -1), LUA_TSTRING) << word;
            lua_pop(L, 1);
        }
        for (const char* event : {"OnCollision", "OnDeath", "OnIdle", "OnHit", "OnRage"}) {
            lua_getglobal(L, event);
            // Handlers are optional, but a global under one of these names must be callable.
            EXPECT_TRUE(lua_isnil(L, -1) || lua_isfunction(L, -1)) << event;
            lua_pop(L, 1);
        }
        lua_close(L);
        ++chunks;
    }
    EXPECT_GT(chunks, 0);
}

TEST_F(Media, SaveFileUnlocksTheDemoLevelsWithNoCoinTaken) {
    SaveData save;
    // A value that cannot pass the check below, so a read that leaves the field untouched fails
    // the test.
    save.unlockedCount = -1;
    save.ReadFile(platform::HostPath("..\\media\\savedata\\memory.sav").c_str());
    EXPECT_GT(save.unlockedCount, 12);  // the map cursor reaches level 12
    for (int i = 0; i < SaveData::kLevels; ++i) EXPECT_EQ(save.levelCoin[i], 0) << i;
}

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string.
std::string FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST_F(Media, ARebuildGivesTheSameBytes) {
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::ScratchPath("content-rebuild");
    // Clears what an earlier run may have left, so stale packages cannot stand in for the tool's
    // output.
    fs::remove_all(dir);
    fs::create_directories(dir / "run");
    // The tool runs as a child that ends with this process, however this one ends.
    GameProcess tool;
    ASSERT_TRUE(tool.Start(QV_CONTENT_TOOL, dir.string(), {},
                           {"build", testsupport::SourceDir() + "/content", (dir / "media").string(),
                            (dir / "run").string()}));
    // The bound only catches a tool that hangs.
    int status = 0;
    ASSERT_TRUE(tool.WaitForExit(300000, &status)) << "the content tool still runs:\n" << tool.Output();
    // The exit code has a meaning only if the child exited by itself, so WIFEXITED is tested
    // first; a child ended by a signal fails here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << ":\n" << tool.Output();
    for (const char* name : kPackages) {
        SCOPED_TRACE(name);
        const std::string built = FileBytes(testsupport::MediaDir() + "/" + name + ".pkg");
        // Two unreadable packages would compare equal as empty strings, so the built one must have
        // content.
        EXPECT_FALSE(built.empty());
        // Compared inside EXPECT_TRUE so that a mismatch does not print whole binary packages, as
        // EXPECT_EQ would.
        EXPECT_TRUE(built == FileBytes(dir / "media" / (std::string(name) + ".pkg")));
    }
    EXPECT_EQ(FileBytes(testsupport::MediaDir() + "/savedata/memory.sav"), FileBytes(dir / "media/savedata/memory.sav"));
    EXPECT_TRUE(fs::exists(dir / "run/Config.xml"));
    // Not reached when an ASSERT above fails, which leaves the tool's output in place for
    // inspection.
    fs::remove_all(dir);
}

}  // namespace
