// The script functions that control the level and the player: game over,
// pause, the player's death, skin, ammunition and coins, sounds, effect
// animations and the light.
#include <lua.hpp>

#include <cstring>

#include "engine/CEngine.h"
#include "engine/ResourceEntry.h"
#include "engine/SaveData.h"
#include "game/CEntityRegistry.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/CPlayer.h"
#include "game/EntityType.h"
#include "script/ScriptApi.h"

namespace scriptapi {

namespace {

// The level, or null while an interpreter is closing: finalizers must not
// reach a level that may be half released.
CLevelManager* Level() { return CLuaScript::Closing() ? nullptr : g_levelManager; }

const char* const kSkinNames[] = {"normal", "robot", "athlete", "junior", "zombie", "ancestor"};

}  // namespace

int SetGameOver(lua_State*) {
    if (CLevelManager* level = Level()) level->levelDone = true;
    return 0;
}

int StopGame(lua_State*) {
    // Only the pause page comes up: no clock is paused.
    if (CLevelManager* level = Level()) level->paused = true;
    return 0;
}

int PlayerDeath(lua_State* L) {
    const char* kind = Text(L, 1);
    CPlayer* player = Player();
    if (player && player->body) player->PlayEndAnimation(kind);
    return 0;
}

int PlaySound(lua_State* L) {
    const char* file = Text(L, 1);
    const bool loop = Whole(L, 2) != 0;
    CLevelManager* level = Level();
    if (!file || !level || !level->engine) return 0;
    // A sound the cache cannot name would have no owner to release it.
    if (std::strlen(file) >= sizeof(ResourceEntry::name)) return 0;
    CEngine* engine = level->engine;
    engine->StartSound(engine->LoadSound(file, true), loop, 1);
    return 0;
}

int GetPlayerSkin(lua_State* L) {
    if (g_playerSkin < 0 || g_playerSkin > 5) return 0;
    lua_pushstring(L, kSkinNames[g_playerSkin]);
    return 1;
}

int GetBulletCount(lua_State* L) {
    const CPlayer* player = Player();
    lua_pushnumber(L, player ? static_cast<lua_Number>(player->ammo.size()) : 0);
    return 1;
}

int GetCoinCount(lua_State* L) {
    int64_t coins = 0;  // summed wide, whatever values the record holds
    if (g_saveData)
        for (int32_t i = 0; i < SaveData::kLevels; ++i)
            if (i < g_saveData->unlockedCount) coins += g_saveData->levelCoin[i];
    lua_pushnumber(L, static_cast<lua_Number>(coins));
    return 1;
}

int PlayEntityAnimation(lua_State* L) {
    const int32_t index = Whole(L, 1);
    const int32_t x = Truncated(L, 2);
    const int32_t y = Truncated(L, 3);
    CLevelManager* level = Level();
    // An index the registry never handed out names no entry: nothing plays.
    EntityType* entry = level && level->registry ? level->registry->Entry(index) : nullptr;
    if (!entry || !entry->animations[0]) return 0;
    entry->playing = true;
    entry->x = x;
    entry->y = y;
    return 0;
}

int SetLight(lua_State* L) {
    const int32_t n = Truncated(L, 1);
    if (CLevelManager* level = Level()) level->lightOn = n;
    return 0;
}

int GetPlayerLight(lua_State* L) {
    const CLevelManager* level = Level();
    lua_pushnumber(L, level ? level->lanternRadius : 0);
    return 1;
}

int SetPlayerLight(lua_State* L) {
    const int32_t n = Truncated(L, 1);
    if (CLevelManager* level = Level()) level->lanternRadius = n;
    return 0;
}

}  // namespace scriptapi
