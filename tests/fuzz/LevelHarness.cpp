/*
 * Keeps one level manager for the whole process and plays a short level on it per call. Only the
 * level package and the level's contents are replaced between calls.
 */
#include "LevelHarness.h"

#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/SaveData.h"
#include "game/CLevelManager.h"

namespace fuzz {

void PlayLevel(const Entries& levelEntries) {
    static CLevelManager* level = [] {
        CEngine* engine = Engine();
        // These packages are opened once, before Init, and stay empty in later calls.
        for (auto [slot, name] : {std::pair{&g_entityPackage, "entity.pkg"}, {&g_menuPackage, "menu.pkg"},
                                  {&g_musicPackage, "music.pkg"}, {&g_uiPackage, "ui.pkg"},
                                  {&g_shaderPackage, "shader.pkg"}})
            OpenPackage(*slot, name, {});
        g_saveData = new SaveData();
        g_levelManager = new CLevelManager();
        g_levelManager->Init(engine);
        return g_levelManager;
    }();
    // The new package must be in its slot before LoadLevel builds level 0.
    OpenPackage(g_levelPackage, "level.pkg", levelEntries);
    level->LoadLevel(0);
    for (int i = 0; i < 3; ++i) {
        // The clock moves before each update, so three frames cover 48 ms.
        Tick(16);  // a frame's time at 60 frames a second
        level->Update();
        level->Render();
    }
    level->Release(1);
}

}  // namespace fuzz
