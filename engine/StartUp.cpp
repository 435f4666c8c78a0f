/*
 * Builds the program's state in dependency order and returns a frame loop ready to run on the
 * menu. Settings are loaded before the screens that copy the window size, and packages are opened
 * before the shaders, logo and screens that read from them. The optional logo fades in before the
 * screens are made and fades out after.
 */
#include "engine/StartUp.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CShaderSet.h"
#include "engine/FrameLoop.h"
#include "engine/GameSettings.h"
#include "engine/ScreenSwitch.h"
#include "menu/CMenuManager.h"
#include "render/SDL_GLShader.h"

void OpenPackages() {
    g_entityPackage = new CPackage("..\\media\\entity.pkg");
    g_levelPackage = new CPackage("..\\media\\level.pkg");
    g_menuPackage = new CPackage("..\\media\\menu.pkg");
    g_musicPackage = new CPackage("..\\media\\music.pkg");
    g_shaderPackage = new CPackage("..\\media\\shader.pkg");
    g_uiPackage = new CPackage("..\\media\\ui.pkg");
}

// The engine must already have its renderer, which compiles the programs.
CShaderSet* MakeShaderSet(CEngine* engine) {
    auto* shaderSet = new CShaderSet();
    shaderSet->engine = engine;
    // A program that fails to compile stays unusable; start-up goes on.
    for (GL_ShaderProgram* program :
         {&shaderSet->solid, &shaderSet->rgb, &shaderSet->yv12, &shaderSet->wave, &shaderSet->shadow})
        SDL_GL_CompileShader(engine->renderer, program);
    return shaderSet;
}

FrameLoop* StartUp(bool withLogo) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    g_settings.Load();
    auto* engine = new CEngine();
    // Set before SetUpScreens, which reads the save file under this folder.
    std::strncpy(engine->mediaPath, "..\\media\\", sizeof engine->mediaPath - 1);
    OpenPackages();
    CShaderSet* shaderSet = MakeShaderSet(engine);

    SDL_Texture* logo = withLogo ? engine->LoadTexture(g_menuPackage, "pelloxa_logo.png", false) : nullptr;
    if (withLogo) engine->FadeIn(logo, 1.2f);

    CMenuManager* menu = SetUpScreens(engine, shaderSet);

    auto* loop = new FrameLoop();
    loop->engine = engine;
    loop->frameTimer.Start();

    if (withLogo) {
        engine->FadeOut(logo, 1.2f);
        SDL_DestroyTexture(logo);
    }

    g_screenSwitch.rememberedPage = 1;
    // Being below 16, this makes the first RunFrame wait until frameTimer shows 16 ms. The timer
    // already runs, so time spent on the fade-out counts towards that.
    loop->t = 0;
    loop->current = menu;
    loop->switchScreens = &SwitchScreens;
    return loop;
}
