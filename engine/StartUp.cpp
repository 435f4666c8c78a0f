/*
 * Builds the objects the game runs on and returns a frame loop whose current screen is the menu.
 * StartUp loads the settings, then makes the engine, the packages, the shader programs and the
 * screens, each step handing its result to later ones. The packages are reached through globals,
 * so they must be opened before anything reads from them. A package that fails to open is reported
 * and start-up carries on.
 */
#include "engine/StartUp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CShaderSet.h"
#include "engine/FrameLoop.h"
#include "engine/GameSettings.h"
#include "engine/ScreenSwitch.h"
#include "menu/CMenuManager.h"
#include "platform/HostPath.h"
#include "render/SDL_GLShader.h"

namespace {

// Opens one package; one that cannot be opened is kept (its reads give
// nothing), and standard error says where it was looked for.
CPackage* OpenPackage(const char* path) {
    auto* package = new CPackage(path);
    if (!package->archive) {
        namespace fs = std::filesystem;
        const fs::path tried = platform::HostPath(path);
        // With an error code, current_path returns an empty path on failure instead of throwing,
        // so the message is still printed.
        std::error_code ec;
        const fs::path folder = fs::current_path(ec);
        // The full path is worked out from the text alone: folder /games/bin with ../media/ui.pkg
        // gives /games/media/ui.pkg, whether or not that file exists.
        std::fprintf(stderr,
                     "Failed to open the package %s (%s): the packages are read from %s "
                     "relative to the working folder (%s)\n",
                     tried.c_str(), (folder / tried).lexically_normal().c_str(), tried.parent_path().c_str(),
                     folder.c_str());
    }
    return package;
}

}  // namespace

void OpenPackages() {
    g_entityPackage = OpenPackage("..\\media\\entity.pkg");
    g_levelPackage = OpenPackage("..\\media\\level.pkg");
    g_menuPackage = OpenPackage("..\\media\\menu.pkg");
    g_musicPackage = OpenPackage("..\\media\\music.pkg");
    g_shaderPackage = OpenPackage("..\\media\\shader.pkg");
    g_uiPackage = OpenPackage("..\\media\\ui.pkg");
}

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
    // The seed counts whole seconds, so two starts within one second draw the same random
    // sequence.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    g_settings.Load();
    auto* engine = new CEngine();
    std::strncpy(engine->mediaPath, "..\\media\\", sizeof engine->mediaPath - 1);
    OpenPackages();
    CShaderSet* shaderSet = MakeShaderSet(engine);

    // Needs g_menuPackage, so it comes after OpenPackages. Without the logo the pointer stays null
    // and is not used again.
    SDL_Texture* logo = withLogo ? engine->LoadTexture(g_menuPackage, "pelloxa_logo.png", false) : nullptr;
    if (withLogo) engine->FadeIn(logo, 1.2f);

    CMenuManager* menu = SetUpScreens(engine, shaderSet);

    auto* loop = new FrameLoop();
    loop->engine = engine;
    loop->frameTimer.Start();

    if (withLogo) {
        engine->FadeOut(logo, 1.2f);
        // Freed only after the fade-out, its last use.
        SDL_DestroyTexture(logo);
    }

    g_screenSwitch.rememberedPage = 1;
    loop->t = 0;
    loop->current = menu;
    loop->switchScreens = &SwitchScreens;
    return loop;
}
