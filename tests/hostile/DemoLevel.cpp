/*
 * Plays a built demo level headless, frame by frame, on an engine and a level screen that outlive
 * the single test. SetUp opens all six packages afresh, so a level package swapped in by one test
 * does not reach the next. A test that wants extra entries calls WriteLevelPackage before Play.
 */
#include "DemoLevel.h"

#include <unzip.h>
#include <zip.h>

#include <filesystem>
#include <map>

#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "engine/GameSettings.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "support/ScratchFolder.h"

namespace demolevel {
namespace {

CEngine* SharedEngine() {
    // The static runs its initialiser on the first call only, so the settings return to their
    // defaults once, just before the engine is made, and not for each test.
    static CEngine* engine = [] {
        g_settings = GameSettings();
        return new CEngine();
    }();
    return engine;
}

std::string Built(const char* name) { return testsupport::MediaDir() + "/" + name + ".pkg"; }

}  // namespace

void DemoLevel::SetUp() {
    ASSERT_TRUE(testsupport::BuiltContent());
    engine = SharedEngine();
    for (auto [slot, name] : {std::pair{&g_entityPackage, "entity"}, {&g_levelPackage, "level"},
                              {&g_menuPackage, "menu"}, {&g_musicPackage, "music"},
                              {&g_shaderPackage, "shader"}, {&g_uiPackage, "ui"}}) {
        delete *slot;
        *slot = new CPackage(Built(name).c_str());
        ASSERT_NE((*slot)->archive, nullptr) << name;
    }
    if (!g_levelManager) {
        g_levelManager = new CLevelManager();
        g_levelManager->Init(engine);
    }
    level = g_levelManager;
    g_saveData = &save;
    g_playerSkin = 0;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void DemoLevel::TearDown() {
    if (!level) return;
    level->Release(1);
    level->done = false;
    g_saveData = nullptr;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

std::string DemoLevel::BuiltEntry(const std::string& name) {
    // A package object of its own reads the built file, so the text is the built one even after
    // g_levelPackage was replaced.
    CPackage built(Built("level").c_str());
    char* data = built.Read(name.c_str());
    if (!data) return "";
    // The length comes from the entry's header, so zero bytes inside the data do not cut the text
    // short.
    std::string text(data, built.lastEntry.uncompressed_size);
    delete[] data;
    return text;
}

void DemoLevel::WriteLevelPackage(int number, const Entries& extra) {
    const std::string folder = "level" + std::to_string(number) + "/";
    std::map<std::string, std::string> entries;
    CPackage built(Built("level").c_str());
    for (int r = unzGoToFirstFile(built.archive); r == UNZ_OK; r = unzGoToNextFile(built.archive)) {
        char name[512];
        unz_file_info info;
        unzGetCurrentFileInfo(built.archive, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // Matches only at the start of the name, and the folder's closing slash keeps "level1/"
        // from taking in "level10/Config.xml".
        if (std::string(name).rfind(folder, 0) == 0) entries[name];
    }
    for (auto& [name, data] : entries) data = BuiltEntry(name);
    // The given entries come last, so they overwrite built ones; the map holds each name once, and
    // no entry is written twice.
    for (const auto& [name, data] : extra) entries[name] = data;

    const std::string path = testsupport::ScratchPath("demolevel.pkg");
    zipFile out = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(out, nullptr);
    for (const auto& [name, data] : entries) {
        zipOpenNewFileInZip(out, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1);
        zipWriteInFileInZip(out, data.data(), static_cast<unsigned>(data.size()));
        zipCloseFileInZip(out);
    }
    zipClose(out, nullptr);
    delete g_levelPackage;
    g_levelPackage = new CPackage(path.c_str());
    std::filesystem::remove(path);   // the package keeps its file open
    ASSERT_NE(g_levelPackage->archive, nullptr);
}

void DemoLevel::Play(int number) {
    level->LoadLevel(number);
    level->levelClock->Start();
}

void DemoLevel::Frame() {
    // The clock moves before the update, so the level sees the 16 ms as already passed.
    clock.advance(16);
    level->Update();
    level->Render();
}

void DemoLevel::PushKey(SDL_Keycode key, bool down) {
    testsupport::PushKey(key, down);
}

}  // namespace demolevel
