// Script functions whose bodies are still being written: each does nothing
// and pushes a neutral value where the function has a result. The ones that
// only read or set the calling entity's own fields (GetLife, SetLife,
// ZeroForce, ApplyForce, SetTrasform, GetPlayerX, GetPlayerY, GetMyX, GetMyY,
// ApplyVelocity, LoadEntity) live with the registration.
#include <lua.hpp>

#include "script/ScriptApi.h"

namespace scriptapi {

namespace {
int None(lua_State*) { return 0; }
int Zero(lua_State* L) {
    lua_pushnumber(L, 0);
    return 1;
}
}  // namespace

int Dump(lua_State* L) { return None(L); }
int ApplyForcePlayer(lua_State* L) { return None(L); }
int ApplyImpulsePlayer(lua_State* L) { return None(L); }
int ApplyVelocityPlayer(lua_State* L) { return None(L); }
int GetEnemyType(lua_State* L) {
    lua_pushstring(L, "object");
    return 1;
}
int Portal(lua_State* L) { return None(L); }
int RayCast(lua_State* L) { return None(L); }
int ShootBullet(lua_State* L) { return None(L); }
int ShootBulletXY(lua_State* L) { return None(L); }
int GetTicks(lua_State* L) { return Zero(L); }
int StartTimer(lua_State* L) { return None(L); }
int TimerOver(lua_State* L) {
    lua_pushboolean(L, 0);
    return 1;
}
int SetStatus(lua_State* L) { return None(L); }
int GetStatus(lua_State* L) {
    lua_pushstring(L, "");
    return 1;
}
int SetGameOver(lua_State* L) { return None(L); }
int PlayerDeath(lua_State* L) { return None(L); }
int StopGame(lua_State* L) { return None(L); }
int PlaySound(lua_State* L) { return None(L); }
int GetPlayerDist(lua_State* L) { return Zero(L); }
int GetPlayerSkin(lua_State* L) {
    lua_pushstring(L, "normal");
    return 1;
}
int GetBulletCount(lua_State* L) { return Zero(L); }
int GetCoinCount(lua_State* L) { return Zero(L); }
int GetLevelTimer(lua_State* L) {
    lua_pushnumber(L, -1);
    return 1;
}
int PlayEntityAnimation(lua_State* L) { return None(L); }
int SetLight(lua_State* L) { return None(L); }
int GetPlayerLight(lua_State* L) { return Zero(L); }
int SetPlayerLight(lua_State* L) { return None(L); }

}  // namespace scriptapi
