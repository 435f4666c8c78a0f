// Cost of one level frame's drawing for each demo level: three full-screen
// passes through the render targets plus the layers, the HUD and the player,
// waited for with glFinish so the GPU's share is counted.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/Bench.h"
#include "bench/StopSignal.h"
#include "engine/CEngine.h"
#include "engine/CFont.h"
#include "engine/CPackage.h"
#include "engine/CShaderSet.h"
#include "engine/CTimer.h"
#include "engine/GameSettings.h"
#include "engine/StartUp.h"
#include "game/CLevelManager.h"

QV_BENCH(level_render) {
    if (!std::filesystem::exists("../media/level.pkg")) {
        std::fprintf(stderr, "level_render bench: the content has not been built\n");
        return;
    }
    for (CPackage* p : {g_entityPackage, g_levelPackage, g_menuPackage, g_musicPackage, g_shaderPackage, g_uiPackage})
        delete p;
    OpenPackages();
    // The level screen of an earlier group is reused with its engine; it was
    // set up before the ui package was open.
    if (!g_levelManager) {
        g_settings = GameSettings();
        auto* engine = new CEngine();
        g_levelManager = new CLevelManager();
        g_levelManager->Init(engine);
    }
    CLevelManager* level = g_levelManager;
    CEngine* engine = level->engine;
    if (!level->font->atlas) level->font->atlas = engine->LoadTexture(g_uiPackage, "font.png", false);
    level->shaderSet = MakeShaderSet(engine);
    auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));

    using Clock = std::chrono::steady_clock;
    for (int number : {0, 1, 2, 6, 12}) {
        level->LoadLevel(number);
        level->levelClock->Start();
        for (int i = 0; i < 30; ++i) level->Update();
        const int frames = 200;
        Clock::duration total{};
        for (int i = 0; i < frames; ++i) {
            bench::CheckStop();
            SDL_RenderClear(engine->renderer);
            const auto t0 = Clock::now();
            level->Render();
            if (finish) finish();
            total += Clock::now() - t0;
            SDL_RenderPresent(engine->renderer);
        }
        out.push_back({"level_render", "level " + std::to_string(number) + ", render per frame",
                       std::chrono::duration<double, std::micro>(total).count() / frames, "us"});
    }
    level->Release(1);
}
