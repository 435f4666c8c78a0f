// The script functions that reach other enemies by name (status and kind)
// and the diagnostic print.
#include <lua.hpp>

#include <cstdio>
#include <string>

#include "game/CEntity.h"
#include "game/CLuaScript.h"
#include "script/ScriptApi.h"

namespace scriptapi {

namespace {

// Runs protected in the named enemy's interpreter: its status global as
// text (a number in its text form), or nil for anything else.
int ReadStatus(lua_State* L) {
    lua_getglobal(L, "status");
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER)
        lua_tolstring(L, -1, nullptr);
    else
        lua_pushnil(L);
    return 1;
}

}  // namespace

int Dump(lua_State* L) {
    const char* text = Text(L, 1);
    std::printf("*****************************\n");
    std::printf("DUMP::<%s>\n", text ? text : "");
    std::printf("*****************************\n");
    return 0;
}

int SetStatus(lua_State* L) {
    const char* name = Text(L, 1);
    const char* status = Text(L, 2);
    CEntity* enemy = EnemyNamed(name);
    if (enemy && enemy->script) enemy->script->SetStatus(status);
    return 0;
}

int GetStatus(lua_State* L) {
    CEntity* enemy = EnemyNamed(Text(L, 1));
    if (!enemy) {
        lua_pushliteral(L, "");
        return 1;
    }
    lua_State* other = enemy->script && !enemy->script->closed ? enemy->script->state : nullptr;
    bool found = false;
    std::string status;
    if (other && lua_checkstack(other, 2)) {
        // The other interpreter may be this one: copy out before its stack
        // is put back.
        const int top = lua_gettop(other);
        lua_pushcfunction(other, ReadStatus);
        if (lua_pcall(other, 0, 1, 0) == LUA_OK && lua_type(other, -1) == LUA_TSTRING) {
            size_t length = 0;
            const char* text = lua_tolstring(other, -1, &length);
            status.assign(text, length);
            found = true;
        }
        lua_settop(other, top);
    }
    if (found)
        lua_pushlstring(L, status.data(), status.size());
    else
        lua_pushnil(L);
    return 1;
}

int GetEnemyType(lua_State* L) {
    const CEntity* enemy = EnemyNamed(Text(L, 1));
    lua_pushstring(L, enemy ? enemy->type : "object");
    return 1;
}

}  // namespace scriptapi
