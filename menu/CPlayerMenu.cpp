/*
 * Lets the player step through the character pictures and leaves the choice in the global
 * g_playerSkin. Constructing the screen sets that choice to 0, Update changes it and Render shows
 * the picture at that index. Release frees only the pictures, so the choice outlives the screen.
 */
#include "menu/CPlayerMenu.h"

#include <cstdio>

#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "game/CPlayer.h"

CPlayerMenu::CPlayerMenu() {
    done = false;
    g_playerSkin = 0;
}

void CPlayerMenu::Load() {
    background = engine->LoadTexture(g_menuPackage, "player_menu/background.png", false);
    for (int n = 1; n <= kCharacterCount; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "player_menu/%d.png", n);
        // Picture files count from 1 and skins from 0, so 1.png is skin 0 and 6.png is skin 5.
        characters[n - 1] = engine->LoadTexture(g_menuPackage, name, false);
    }
}

void CPlayerMenu::Update() {
    InputState* in = engine->input;
    PollInput();
    if (in->back) {
        in->back = 0;
        g_playerSkin = 0;
        done = true;
    }
    if (in->confirm) {
        in->confirm = 0;
        done = true;
    }
    if (in->up) {
        in->up = 0;
        // Steps wrap round: up from 0 gives 5, and down from 5 gives 0.
        g_playerSkin = g_playerSkin - 1 < 0 ? kCharacterCount - 1 : g_playerSkin - 1;
    }
    if (in->down) {
        in->down = 0;
        g_playerSkin = g_playerSkin + 1 > kCharacterCount - 1 ? 0 : g_playerSkin + 1;
    }
}

void CPlayerMenu::Render() {
    engine->DrawFullScreen(background);
    // The skin is shared with the level build and the scripts; draw only a known one.
    if (g_playerSkin < 0 || g_playerSkin >= kCharacterCount) return;
    SDL_Texture* character = characters[g_playerSkin];
    if (!character) return;
    int w = 0, h = 0;
    SDL_QueryTexture(character, nullptr, nullptr, &w, &h);
    SDL_Rect src = {0, 0, w, h};
    // Centred across the logical screen by its own width, with its top fixed at 250.
    SDL_Rect dst = {engine->logicalWidth / 2 - w / 2, 250, w, h};
    SDL_RenderCopy(engine->renderer, character, &src, &dst);
}

void CPlayerMenu::Release(int) {
    if (background) SDL_DestroyTexture(background);
    background = nullptr;
    for (SDL_Texture*& character : characters) {
        if (character) SDL_DestroyTexture(character);
        character = nullptr;
    }
}
