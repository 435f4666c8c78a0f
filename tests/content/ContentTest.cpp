#include <gtest/gtest.h>

#include <SDL.h>
#include <lua.hpp>
#include <unzip.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "EntrySource.h"
#include "MissingEntries.h"
#include "engine/CPackage.h"
#include "engine/LoadPNG.h"
#include "engine/SaveData.h"
#include "platform/HostPath.h"
#include "platform/audio/AudioEngine.h"
#include "render/SDL_GLShader.h"
#include "support/TestSupport.h"

namespace {

const char* const kPackages[] = {"entity", "level", "menu", "music", "shader", "ui"};

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The six built packages, opened by the game's own reader as the game opens them.
std::map<std::string, std::unique_ptr<CPackage>> packages;

// Every entry name of a package, in archive order.
std::vector<std::string> Names(const std::string& package) {
    std::vector<std::string> names;
    unzFile zf = packages.at(package)->archive;
    for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
        char name[512];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK) names.push_back(name);
    }
    return names;
}

// An entry through CPackage::Read, with the size the package reports after the read.
std::optional<std::string> Read(const std::string& package, const std::string& name) {
    CPackage* p = packages.at(package).get();
    char* bytes = p->Read(name.c_str());
    if (!bytes) return std::nullopt;
    std::string out(bytes, p->lastEntry.uncompressed_size);
    delete[] bytes;
    return out;
}

// The packages as the content walk sees them, through CPackage, with some entries hidden.
class GamePackages : public EntrySource {
public:
    explicit GamePackages(std::set<std::string> hidden = {}) : hidden(std::move(hidden)) {}
    std::optional<std::string> Read(const std::string& package, const std::string& name) const override {
        if (hidden.count(package + ": " + name)) return std::nullopt;
        return ::Read(package, name);
    }

private:
    std::set<std::string> hidden;
};

class Media : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : kPackages)
            packages[name] = std::make_unique<CPackage>((std::string("..\\media\\") + name + ".pkg").c_str());
    }
    static void TearDownTestSuite() { packages.clear(); }
    void SetUp() override {
        for (const char* name : kPackages)
            ASSERT_NE(packages.at(name)->archive, nullptr) << name << ".pkg was not built";
    }
};

TEST_F(Media, HoldEveryEntryTheMenusAndDemoLevelsAskFor) {
    std::vector<std::string> missing = MissingEntries(GamePackages());
    EXPECT_TRUE(missing.empty()) << "first missing: " << (missing.empty() ? "" : missing.front());

    // The walk follows levels to their tiles and chunks to their kinds' strips.
    std::set<std::string> hide = {"level: level1/skin/skin4.png", "entity: crab/rage_l.png",
                                  "entity: spike/r_player3_death.png", "music: sfx/door.ogg"};
    std::vector<std::string> found = MissingEntries(GamePackages(hide));
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), hide);
}

TEST_F(Media, EveryPictureDecodesAsTruecolour) {
    int pictures = 0;
    for (const char* package : kPackages)
        for (const std::string& name : Names(package)) {
            if (!EndsWith(name, ".png")) continue;
            SCOPED_TRACE(std::string(package) + ": " + name);
            auto bytes = Read(package, name);
            ASSERT_TRUE(bytes);
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
            SDL_Surface* s = LoadPNG(rw);
            SDL_RWclose(rw);
            ASSERT_NE(s, nullptr) << SDL_GetError();
            EXPECT_EQ(s->format->palette, nullptr);
            EXPECT_TRUE(s->format->BytesPerPixel == 3 || s->format->BytesPerPixel == 4);
            // Pictures drawn over the whole screen, and the tiles, have the logical size;
            // the ones drawn first in a frame are opaque, since no target is ever cleared.
            bool fullScreen = EndsWith(name, "background.png") || EndsWith(name, "layer0.png") ||
                              name.rfind("loading/", 0) == 0 || name == "demo_end.png" || name == "pelloxa_logo.png";
            if (fullScreen || name.find("/skin/skin") != std::string::npos) {
                EXPECT_EQ(s->w, 1280);
                EXPECT_EQ(s->h, 720);
            }
            if (fullScreen) {
                EXPECT_EQ(s->format->BytesPerPixel, 3) << "not opaque";
            }
            if (name == "font.png") {
                EXPECT_EQ(s->w, 35 * 50);
                EXPECT_EQ(s->h, 60);
            }
            SDL_FreeSurface(s);
            ++pictures;
        }
    EXPECT_GT(pictures, 0);
}

TEST_F(Media, EveryStripHoldsItsFramesAtTheDescribedSize) {
    for (const std::string& name : Names("entity")) {
        if (!EndsWith(name, "/config.ini")) continue;
        SCOPED_TRACE(name);
        std::string kind = name.substr(0, name.find('/'));
        auto text = Read("entity", name);
        ASSERT_TRUE(text);
        std::vector<std::string> words;
        for (size_t p = 0; p < text->size();) {
            size_t e = text->find_first_of(" \t\r\n", p);
            if (e == std::string::npos) e = text->size();
            if (e > p) words.push_back(text->substr(p, e - p));
            p = e + 1;
        }
        for (size_t i = 8; i + 1 < words.size(); ++i) {
            if (words[i].rfind("NULL", 0) == 0) continue;
            int frames = 0, w = 0, h = 0, fps = 0;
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
            ++i;
        }
    }
}

TEST_F(Media, EverySoundCreatesInTheAudioLayer) {
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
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

TEST_F(Media, TheFiveShaderProgramsCompile) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();  // kept loaded: Mesa leaks on unload
    SDL_SetHint("SDL_RENDER_DRIVER", "opengl");
    SDL_SetHint("SDL_RENDER_OPENGL_SHADERS", "1");
    SDL_Window* window = SDL_CreateWindow("content", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    testing::internal::CaptureStdout();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    std::string report = testing::internal::GetCapturedStdout();
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    ASSERT_NE(report.find("OpenGL Shaders enabled"), std::string::npos) << report;
    for (const char* program : {"solid", "RGB", "YV12", "wave", "shadow"}) {
        SCOPED_TRACE(program);
        auto vert = Read("shader", std::string(program) + ".vert");
        auto frag = Read("shader", std::string(program) + ".frag");
        ASSERT_TRUE(vert && frag);
        EXPECT_EQ(vert->find("#version"), std::string::npos);
        GL_ShaderProgram p{};
        p.vertexSource = vert->c_str();
        p.fragmentSource = frag->c_str();
        testing::internal::CaptureStdout();
        int compiled = SDL_GL_CompileShader(renderer, &p);
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(compiled, 1) << log;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

TEST_F(Media, EveryEnemyChunkRunsAndSetsTheContractGlobals) {
    int chunks = 0;
    for (const std::string& name : Names("level")) {
        if (name.find("/enemy/Enemy") == std::string::npos) continue;
        SCOPED_TRACE(name);
        auto text = Read("level", name);
        ASSERT_TRUE(text);
        // A fresh interpreter without the script API: the top level must not call it.
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        ASSERT_EQ(luaL_loadbuffer(L, text->data(), text->size(), "chunk"), LUA_OK) << lua_tostring(L, -1);
        EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK) << lua_tostring(L, -1);
        lua_settop(L, 0);
        for (const char* number : {"coord_x", "coord_y"}) {
            lua_getglobal(L, number);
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
    save.unlockedCount = -1;
    save.ReadFile(platform::HostPath("..\\media\\savedata\\memory.sav").c_str());
    EXPECT_GT(save.unlockedCount, 12);  // the map cursor reaches level 12
    for (int i = 0; i < SaveData::kLevels; ++i) EXPECT_EQ(save.levelCoin[i], 0) << i;
}

}  // namespace
