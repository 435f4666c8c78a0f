/*
 * Creates the menu, player, options and level screens and moves the frame loop between them.
 * SetUpScreens has to run first, since SwitchScreens works on the pointers it stores in
 * g_screenSwitch and g_levelManager. Each switch refreshes the save data, draws a loading picture,
 * lets the screen being left decide what follows, and then destroys the picture. The menu-side
 * screens are released while a level is loaded and are loaded again afterwards.
 */
#include "engine/ScreenSwitch.h"

#include <SDL.h>

#include "engine/CEngine.h"
#include "engine/CTimer.h"
#include "engine/FrameLoop.h"
#include "engine/GameSettings.h"
#include "engine/SaveData.h"
#include "game/CLevelManager.h"
#include "menu/CMenuManager.h"
#include "menu/COptionMenu.h"
#include "menu/CPlayerMenu.h"

ScreenSwitch g_screenSwitch;

CMenuManager* SetUpScreens(CEngine* engine, CShaderSet* shaderSet) {
    ScreenSwitch& s = g_screenSwitch;

    g_levelManager = new CLevelManager();
    g_levelManager->Init(engine);
    g_levelManager->shaderSet = shaderSet;
    g_levelManager->levelWidth = g_settings.windowWidth;
    g_levelManager->levelHeight = g_settings.windowHeight;

    s.menu = new CMenuManager();
    s.menu->engine = engine;
    s.menu->shaderSet = shaderSet;
    s.menu->Load();

    // Its constructor sets the chosen skin back to the first.
    s.playerMenu = new CPlayerMenu();
    s.playerMenu->engine = engine;
    s.playerMenu->Load();

    s.options = new COptionMenu();
    s.options->engine = engine;
    s.options->Load();

    g_saveData = new SaveData();
    // Has to be set before ReadSaveData, which returns without reading when the engine is null.
    g_saveData->engine = engine;
    ReadSaveData();

    s.rememberedPage = 1;
    return s.menu;
}

// The page is tested along with the level because the same number can be an ordinary choice
// elsewhere: 18 on page 4 becomes 38, while 6 on page 3 stays 6.
int LevelOfChoice(int page, int chosen) {
    // Page 2 is world 1; its seventh node (level 6) is level 36, and so on to world 5.
    if (page >= 2 && page <= 6 && chosen == (page - 2) * 6 + 6) return 34 + page;
    return chosen;
}

namespace {

// Shows the loading picture of the level built last over the whole screen.
void ShowLoadingPicture(CEngine* engine) {
    g_levelManager->LoadLoadingPicture();
    SDL_Texture* picture = g_levelManager->loadingPicture;
    SDL_RenderClear(engine->renderer);
    if (picture) {
        int w = 0, h = 0;
        SDL_QueryTexture(picture, nullptr, nullptr, &w, &h);
        SDL_Rect src = {0, 0, w, h};
        SDL_Rect dst = {0, 0, engine->logicalWidth, engine->logicalHeight};
        SDL_RenderCopy(engine->renderer, picture, &src, &dst);
    }
    SDL_RenderPresent(engine->renderer);
}

// A choice other than -1 frees the three menu-side screens, loads the level and starts its clock.
// Without a choice, page -3 leads to the player menu and page 0 to the options; on other pages
// loop.current stays the menu.
void LeaveMenu(FrameLoop& loop) {
    ScreenSwitch& s = g_screenSwitch;
    int page = s.menu->page;
    int chosen = s.menu->GetChosenLevel();
    s.rememberedPage = page;
    if (chosen != -1) {
        s.menu->Release(1);
        s.options->Release(1);
        s.playerMenu->Release(1);
        g_levelManager->LoadLevel(LevelOfChoice(page, chosen));
        g_levelManager->levelClock->Start();
        loop.current = g_levelManager;
    } else if (page == -3) {
        loop.current = s.playerMenu;
    } else if (page == 0) {
        loop.current = s.options;
    }
}

void LeaveLevel(FrameLoop& loop) {
    ScreenSwitch& s = g_screenSwitch;
    g_levelManager->Release(1);
    s.menu->Load();
    s.options->Load();
    s.playerMenu->Load();
    // Assigned after Load, so nothing Load does to the page can undo it.
    if (s.rememberedPage != 1) s.menu->page = s.rememberedPage;
    loop.current = s.menu;
}

}  // namespace

void SwitchScreens(FrameLoop& loop) {
    ScreenSwitch& s = g_screenSwitch;
    // Cleared while loop.current is still the screen that raised it; left set, it would trigger
    // another switch as soon as that screen came back.
    loop.current->done = false;
    ReadSaveData();
    ShowLoadingPicture(loop.engine);

    // The branches must stay one else-if chain: LeaveMenu may set loop.current to g_levelManager,
    // and a separate test after it would leave the new level at once.
    if (loop.current == s.menu) {
        LeaveMenu(loop);
    } else if (loop.current == g_levelManager) {
        LeaveLevel(loop);
    } else if (loop.current == s.options) {
        s.menu->page = 1;
        loop.current = s.menu;
        s.options->SaveConfig();
    } else if (loop.current == s.playerMenu) {
        // The chosen skin stays for the next level.
        s.menu->page = 1;
        loop.current = s.menu;
    }

    // The null keeps the destroyed texture from being used or destroyed again.
    if (g_levelManager->loadingPicture) SDL_DestroyTexture(g_levelManager->loadingPicture);
    g_levelManager->loadingPicture = nullptr;
}
