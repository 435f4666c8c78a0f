// Cost per frame of the enemy list's update for levels of many scripted
// entities, each reading its status and direction several times a frame.
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/StopSignal.h"
#include "bench/TempFile.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/GameSettings.h"
#include "game/CEntity.h"
#include "game/CEntityRegistry.h"
#include "game/CLevelManager.h"
#include "game/ContactInfo.h"
#include "support/FixtureFiles.h"

namespace {

// A strip of four 40x30 frames.
std::string Strip() {
    return testsupport::EncodeRgbaPng(160, 30, std::vector<uint8_t>(160 * 30 * 4, 180));
}

// Every entity idles, asks where it is and turns to rage far from the
// player; its update reads the status four times and more.
const char* const kChunk =
    "enemy = 'swimmer'\n"
    "direction = 'LEFT'\n"
    "status = 'IDLE'\n"
    "function OnIdle() if GetMyX() > 1e9 then status = 'RAGE' end end\n"
    "function OnRage(d) end\n";

struct Cost {
    double update;  // the list's update, events included, per frame
    double draw;    // drawing the list's layer per frame
};

Cost FrameCost(CLevelManager* level, int entities) {
    testsupport::ZipEntries e;
    e.push_back({"level0/enemy/Enemies.txt", std::to_string(entities)});
    for (int i = 1; i <= entities; ++i) {
        char coords[64];
        // A grid of bodies 3 m apart, so none touches another.
        std::snprintf(coords, sizeof coords, "coord_x = %d\ncoord_y = %d\n", 3 * (i % 50), 3 * (i / 50));
        e.push_back({"level0/enemy/Enemy" + std::to_string(i) + ".txt", std::string(coords) + kChunk});
    }
    const TempFile package("level.pkg");
    testsupport::WriteZip(package.path(), e);
    delete g_levelPackage;
    g_levelPackage = new CPackage(package.path().c_str());
    level->LoadEnemies();
    std::fprintf(stderr, "entities bench: %d scripted entities\n", entities);

    using Clock = std::chrono::steady_clock;
    const int frames = entities >= 2000 ? 60 : 200;
    for (int i = 0; i < 10; ++i) level->UpdateEnemies();
    Clock::duration update{}, draw{};
    for (int i = 0; i < frames; ++i) {
        bench::CheckStop();
        const auto t0 = Clock::now();
        level->UpdateEnemies();
        const auto t1 = Clock::now();
        level->DrawEnemyLayer(1);
        update += t1 - t0;
        draw += Clock::now() - t1;
    }
    const auto micros = [frames](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / frames;
    };

    for (CEntity& entity : level->enemies) entity.Destroy();
    level->enemies.clear();
    return {micros(update), micros(draw)};
}

}  // namespace

QV_BENCH(entities) {
    g_settings = GameSettings();
    CEngine* engine = new CEngine();
    const TempFile entityPackage("entity.pkg");
    const std::string& entityPath = entityPackage.path();
    std::string config = "8\nlife:3\nlayer:1\nphysicType:0\ncollision:100\nshape:0\ncategory:0\nstatus:0\n";
    for (int slot = 0; slot < 8; ++slot) config += "s.png\n4,40,30,10\n";
    testsupport::WriteZip(entityPath, {{"swimmer/config.ini", config}, {"swimmer/s.png", Strip()}});
    delete g_entityPackage;
    g_entityPackage = new CPackage(entityPath.c_str());

    if (!g_levelManager) {
        g_levelManager = new CLevelManager();
        g_levelManager->Init(engine);
    }
    CLevelManager* level = g_levelManager;
    std::snprintf(level->levelDir, sizeof level->levelDir, "%s", "level0/");
    std::snprintf(level->levelName, sizeof level->levelName, "%s", "level0");

    for (int n : {100, 500, 2000}) {
        const Cost cost = FrameCost(level, n);
        out.push_back({"entities", std::to_string(n) + " scripted entities, update per frame", cost.update, "us"});
        out.push_back({"entities", std::to_string(n) + " scripted entities, draw per frame", cost.draw, "us"});
    }

    engine->ClearTextures();
}
