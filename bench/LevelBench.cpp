// Level build times of the demo levels and the cost of one level update,
// on the built demo content.
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/Bench.h"
#include "bench/StopSignal.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/GameSettings.h"
#include "engine/SaveData.h"
#include "engine/CTimer.h"
#include "game/CLevelManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The packages as the game opens them, from its working folder.
bool OpenPackages() {
    // Each slot refers to the global pointer itself, so the loop below replaces what the other
    // groups see, not a copy.
    struct Slot {
        CPackage*& package;
        const char* path;
    };
    Slot slots[] = {{g_entityPackage, "..\\media\\entity.pkg"}, {g_levelPackage, "..\\media\\level.pkg"},
                    {g_menuPackage, "..\\media\\menu.pkg"},     {g_musicPackage, "..\\media\\music.pkg"},
                    {g_shaderPackage, "..\\media\\shader.pkg"}, {g_uiPackage, "..\\media\\ui.pkg"}};
    // A missing package does not end the loop: every slot still gets a new CPackage, and one
    // without an archive only turns the result false.
    bool all = true;
    for (Slot& s : slots) {
        delete s.package;
        s.package = new CPackage(s.path);
        all = all && s.package->archive;
    }
    return all;
}

}  // namespace

// Groups run in name order, so the entities group may have run first; its level manager is then
// reused with its engine, and settings are reset only when a new one is made.
QV_BENCH(level) {
    if (!g_levelManager) {
        g_settings = GameSettings();
        CEngine* engine = new CEngine();
        g_levelManager = new CLevelManager();
        g_levelManager->Init(engine);
    }
    CLevelManager* level = g_levelManager;
    if (!OpenPackages()) {
        std::printf("level: the built packages are missing from ../media\n");
        return;
    }
    // The levels run against a default save in this stack frame, so the global's old pointer is
    // kept for the end.
    SaveData save;
    SaveData* previous = g_saveData;
    g_saveData = &save;

    const int kBuilds = 10;
    const int kFrames = 600;
    for (int number : {0, 1, 2, 6, 12}) {
        const std::string name = "level " + std::to_string(number);
        Clock::duration full{}, partial{};
        for (int i = 0; i < kBuilds; ++i) {
            bench::CheckStop();
            const auto t0 = Clock::now();
            level->LoadLevel(number);
            // t1 ends the full build and starts the rebuild, so each rebuild follows a complete
            // load of the same level. The stop check stays outside both spans.
            const auto t1 = Clock::now();
            level->BuildLevel(level->levelName, false);
            partial += Clock::now() - t1;
            full += t1 - t0;
        }
        out.push_back({"level", name + ": full build", Millis(full) / kBuilds, "ms"});
        out.push_back({"level", name + ": rebuild after a death", Millis(partial) / kBuilds, "ms"});

        level->levelClock->Start();
        // These 30 updates after the clock's start are left out of the figure.
        for (int i = 0; i < 30; ++i) level->Update();
        bench::CheckStop();
        const auto t0 = Clock::now();
        // One pair of clock reads spans all 600 updates, so reading the clock hardly weighs on the
        // mean: 45 ms in total gives 75 us per frame.
        for (int i = 0; i < kFrames; ++i) level->Update();
        const double perFrame = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kFrames;
        // Entities and bodies are counted after the timed updates, so the label tells what is left
        // then, not what was loaded.
        out.push_back({"level", name + ": update per frame (" + std::to_string(level->enemies.size()) +
                                    " entities, " + std::to_string(level->engine->world->GetBodyCount()) +
                                    " bodies)",
                       perFrame, "us"});
    }
    // Released while g_saveData still points at the local save; the old pointer goes back before
    // that save ends.
    level->Release(1);
    g_saveData = previous;
}
