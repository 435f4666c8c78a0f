// The script functions of time: the level clock, the calling enemy's own
// timer and the level's countdown.
#include <lua.hpp>

#include "engine/CTimer.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "script/ScriptApi.h"

namespace scriptapi {

int GetTicks(lua_State* L) {
    CTimer* clock = g_levelManager ? g_levelManager->levelClock : nullptr;
    lua_pushnumber(L, clock ? static_cast<lua_Number>(clock->GetElapsed()) : 0);
    return 1;
}

int StartTimer(lua_State* L) {
    // -1 becomes the largest interval, which never elapses while running.
    const uint32_t interval = static_cast<uint32_t>(Truncated(L, 1));
    CEntity* enemy = CurrentEnemy(L);
    if (!enemy || !enemy->timer) return 0;
    enemy->timer->interval = interval;
    enemy->timer->Start();
    return 0;
}

int TimerOver(lua_State* L) {
    CEntity* enemy = CurrentEnemy(L);
    lua_pushboolean(L, enemy && enemy->timer && enemy->timer->Tick());
    return 1;
}

int GetLevelTimer(lua_State* L) {
    lua_pushnumber(L, g_levelManager ? g_levelManager->shownSeconds : -1);
    return 1;
}

}  // namespace scriptapi
