/*
 * Turns the level's number and folder into file names and loads its pictures and music through the
 * engine. BuildLevel must have set levelDir and levelName first; on a full build it then calls
 * AddTile for each screen-sized cell, followed by the background, music and HUD loaders. DrawTiles
 * later draws the collected tiles relative to the camera.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "game/CLevelManager.h"
#include "game/Truncate.h"

namespace {

// The loading pictures' folder of the world a level belongs to; none past 35.
const char* LoadingFolder(int level) {
    static const char* const kWorlds[] = {"tropical/loading", "antarctic/loading", "deep/loading",
                                          "lava/loading",     "sky/loading",       "space/loading"};
    if (level < 0 || level > 35) return "";
    return kWorlds[level / 6];
}

// The level's music: five world levels, then the boss level, per world;
// 36 to 41 the seventh world's; none for any other number.
std::string MusicOf(int level) {
    if (level < 0 || level > 41) return "";
    // Tested before the division, or level 41 (41 % 6 == 5) would yield boss7.ogg. Below it, level
    // 11 gives world 2 and remainder 5, so boss2.ogg.
    if (level >= 36) return "world7.ogg";
    const int world = level / 6 + 1;
    return (level % 6 == 5 ? "boss" : "world") + std::to_string(world) + ".ogg";
}

}  // namespace

void CLevelManager::LoadLoadingPicture() {
    const int picture = std::rand() % 2 + 1;
    // Level 13 with picture 2 gives loading/deep/loading2.png; a level without a folder gives
    // loading/2.png.
    const std::string path =
        std::string("loading/") + LoadingFolder(levelNumber) + std::to_string(picture) + ".png";
    loadingPicture = engine->LoadTexture(g_menuPackage, path.c_str(), false);
}

void CLevelManager::LoadBackground() {
    // levelName carries no trailing slash, unlike levelDir in AddTile, so one is added here.
    background = engine->LoadTexture(g_levelPackage, (std::string(levelName) + "/background.png").c_str(), false);
}

void CLevelManager::AddTile(float x, float y, int index) {
    const std::string path = std::string(levelDir) + "skin/skin" + std::to_string(index + 1) + ".png";
    BackgroundTile tile;
    tile.engine = engine;
    tile.x = x;
    tile.y = y;
    tile.texture = engine->LoadTexture(g_levelPackage, path.c_str(), false);
    int w = 0, h = 0;
    // The size is read only from a texture that loaded; the tile joins the list either way.
    if (tile.texture && SDL_QueryTexture(tile.texture, nullptr, nullptr, &w, &h) == 0) {
        tile.width = static_cast<float>(w);
        tile.height = static_cast<float>(h);
    }
    tiles.push_back(tile);
}

void CLevelManager::DrawTiles() {
    for (const BackgroundTile& tile : tiles) {
        const int w = TruncInt32(tile.width);
        const int h = TruncInt32(tile.height);
        const SDL_Rect src{0, 0, w, h};
        // Both rectangles share w and h, so the picture is copied unscaled.
        const SDL_Rect dst{TruncInt32(static_cast<float>(TruncInt32(tile.x)) - cameraX),
                           TruncInt32(static_cast<float>(TruncInt32(tile.y)) - cameraY), w, h};
        SDL_RenderCopy(tile.engine->renderer, tile.texture, &src, &dst);
    }
}

void CLevelManager::LoadHud() {
    hudBullets = new CAnimation();
    hudBullets->engine = engine;
    hudBullets->SetStrip(engine->LoadTexture(g_uiPackage, "bullets.png", false), 8, 25, true);
    hudBullets->Restart(0, 0);
    deathIcon = engine->LoadTexture(g_uiPackage, "deathstone.png", false);
    timerPicture = engine->LoadTexture(g_uiPackage, "timer.png", false);
}

void CLevelManager::PlayLevelMusic() {
    const std::string name = MusicOf(levelNumber);
    // Levels outside 0 to 41 leave music untouched and start nothing.
    if (name.empty()) return;
    music = engine->LoadSound(name.c_str(), false);
    engine->StartSound(music, true, 0);
}
