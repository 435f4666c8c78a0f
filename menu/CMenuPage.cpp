/*
 * Loads, draws and frees the pictures of one menu page. Load fills the texture pointers and needs
 * engine set first; Release must come before another Load, which overwrites them without freeing.
 * Render stacks the page back to front and takes one of two ways: a signboard page puts its
 * highlighted board under the top layer, while a map page draws the map, arrows, level nodes and
 * coin count over it. The static level rules decide which nodes look locked and which levels count
 * for coins.
 */
#include "menu/CMenuPage.h"

#include <cstdio>

#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CFont.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "engine/SaveData.h"

namespace {

const SDL_Point kNodePositions[7] = {{130, 164}, {149, 299}, {215, 415}, {324, 515},
                                     {473, 565}, {627, 565}, {780, 505}};
const int kDemoLevels[5] = {0, 1, 2, 6, 12};

// A picture of the page's folder in the menu package, owned by the page.
SDL_Texture* LoadPicture(CEngine* engine, const char* dir, const char* file) {
    char name[512];
    std::snprintf(name, sizeof name, "%s/%s", dir, file);
    return engine->LoadTexture(g_menuPackage, name, false);
}

// Taking the pointer by reference lets it be nulled here, so a second Release finds nothing to
// free.
void Destroy(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

// Restarts an arrow that is not running yet, then advances and draws it.
void DrawArrow(CAnimation* arrow, int x, int y) {
    if (!arrow) return;
    // Only a stopped arrow is restarted; doing it on each frame would keep sending the animation
    // back to its start.
    if (!arrow->timer->running) arrow->Restart(0, 0);
    arrow->Advance();
    arrow->Draw(x, y);
}

}  // namespace

CMenuPage::CMenuPage(int layerCount, int signboardCount, bool hasMap)
    : layerCount(layerCount), signboardCount(signboardCount), hasMap(hasMap) {}

int CMenuPage::NodeCount(int firstLevel) { return firstLevel == 30 ? 6 : 7; }

bool CMenuPage::IsDemoLevel(int level) {
    for (int demo : kDemoLevels)
        if (demo == level) return true;
    return false;
}

bool CMenuPage::NodeOpen(int firstLevel, int node) {
    // The last node is closed even when its level is in the set. With firstLevel 0, nodes 0, 1 and
    // 2 are open, but node 6 (level 6) fails 6 < 6; level 6 opens as node 0 of the page that
    // starts at 6.
    return node < NodeCount(firstLevel) - 1 && IsDemoLevel(firstLevel + node);
}

int CMenuPage::CoinsTaken(int firstLevel) {
    if (!g_saveData) return 0;
    int coins = 0;
    for (int node = 0; node < NodeCount(firstLevel); ++node) {
        int level = firstLevel + node;
        // Only the six levels of a world keep a coin flag; the bonus node does not.
        if (node < 6 && level >= 0 && level < SaveData::kLevels && g_saveData->levelCoin[level])
            ++coins;
    }
    return coins;
}

void CMenuPage::Load(const char* dir) {
    char file[32];
    for (int i = 0; i < layerCount && i < 3; ++i) {
        std::snprintf(file, sizeof file, "layer%d.png", i);
        layers[i] = LoadPicture(engine, dir, file);
    }
    for (int i = 0; i < signboardCount && i < 4; ++i) {
        std::snprintf(file, sizeof file, "signboard%d.png", i);
        signboards[i] = LoadPicture(engine, dir, file);
    }
    if (hasMap) {
        map = LoadPicture(engine, dir, "map.png");
        locked = LoadPicture(engine, dir, "locked.png");
        levelSelected = LoadPicture(engine, dir, "levelSelected.png");
    }
}

void CMenuPage::Render(int firstLevel, CFont* font, CAnimation* coinSprite, CAnimation* arrowUp,
                       CAnimation* arrowDown) {
    // A page without layers draws none (it has no top layer either).
    if (layerCount > 0) {
        engine->DrawFullScreen(layers[0]);
        // The top layer is held back for later: with three layers this draws only layer 1, and
        // with two it draws nothing.
        for (int i = 1; i <= layerCount - 2; ++i) engine->DrawFullScreen(layers[i]);
    }
    SDL_Texture* top = layerCount > 0 ? layers[layerCount - 1] : nullptr;

    if (signboardCount > 0) {
        if (selectedSignboard >= 0 && selectedSignboard < signboardCount) {
            SDL_Texture* board = signboards[selectedSignboard];
            int w = 0, h = 0;
            if (board) SDL_QueryTexture(board, nullptr, nullptr, &w, &h);
            SDL_Rect src = {0, 0, w, h};
            // The board sits flush with the bottom edge and 150 from the right one.
            SDL_Rect dst = {engine->logicalWidth - w - 150, engine->logicalHeight - h, w, h};
            if (board) SDL_RenderCopy(engine->renderer, board, &src, &dst);
        }
        if (top) engine->DrawFullScreen(top);
        return;
    }
    if (!hasMap) return;

    if (top) engine->DrawFullScreen(top);
    if (map) engine->DrawFullScreen(map);
    DrawArrow(arrowUp, 1100, 350);
    DrawArrow(arrowDown, 1100, 460);

    // Counted afresh on each map draw, so a coin flag set in the save data shows at the next
    // frame.
    coinCount = CoinsTaken(firstLevel);
    int w = 0, h = 0;
    // The size of levelSelected serves for the locked picture too, so the two must match in size.
    if (levelSelected) SDL_QueryTexture(levelSelected, nullptr, nullptr, &w, &h);
    SDL_Rect src = {0, 0, w, h};
    for (int i = 0; i < NodeCount(firstLevel); ++i) {
        SDL_Rect dst = {kNodePositions[i].x, kNodePositions[i].y, w, h};
        if (!NodeOpen(firstLevel, i) && locked) SDL_RenderCopy(engine->renderer, locked, &src, &dst);
        // Drawn after the lock, so the marker stays visible on a closed node; a selectedNode of -1
        // matches no node.
        if (i == selectedNode && levelSelected)
            SDL_RenderCopy(engine->renderer, levelSelected, &src, &dst);
    }

    if (coinSprite) {
        coinSprite->Advance();
        coinSprite->Draw(1100, 80);
    }
    if (font) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", coinCount);
        font->Draw(text, 1155, 70, 5);
    }
}

void CMenuPage::Release() {
    for (SDL_Texture*& layer : layers) Destroy(layer);
    for (SDL_Texture*& board : signboards) Destroy(board);
    Destroy(map);
    Destroy(locked);
    Destroy(levelSelected);
}
