// The script functions that reach other enemies by name (status and kind)
// and the diagnostic print.
#include <lua.hpp>

#include <cstdio>

#include "game/CEntity.h"
#include "game/CLuaScript.h"
#include "script/ScriptApi.h"

namespace scriptapi {

namespace {

// Status lookups run the named interpreter's metamethods, which may look up
// statuses in turn. Lua bounds the nesting within one interpreter, not across
// several: a ring of enemies reading each other's status would recurse until
// the stack overflows. Beyond this depth a lookup reads nil and a write does
// nothing.
constexpr int kMaxNesting = 4;
int g_nesting = 0;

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
    if (!enemy || !enemy->script || g_nesting >= kMaxNesting) return 0;
    ++g_nesting;
    enemy->script->SetStatus(status);
    --g_nesting;
    return 0;
}

int GetStatus(lua_State* L) {
    CEntity* enemy = EnemyNamed(Text(L, 1));
    if (!enemy) {
        lua_pushliteral(L, "");
        return 1;
    }
    lua_State* other = enemy->script && !enemy->script->closed ? enemy->script->state : nullptr;
    if (!other || g_nesting >= kMaxNesting || !lua_checkstack(other, 2)) {
        lua_pushnil(L);
        return 1;
    }
    const int top = lua_gettop(other);
    ++g_nesting;
    lua_pushcfunction(other, ReadStatus);
    const bool found = lua_pcall(other, 0, 1, 0) == LUA_OK && lua_type(other, -1) == LUA_TSTRING;
    --g_nesting;
    if (other == L) {
        // The text is already this interpreter's result.
        if (!found) {
            lua_settop(L, top);
            lua_pushnil(L);
        }
        return 1;
    }
    // Nothing of this frame needs unwinding should the copy raise (a
    // finalizer's error): the other stack holds the text until it is copied.
    if (found) {
        size_t length = 0;
        const char* text = lua_tolstring(other, -1, &length);
        lua_pushlstring(L, text, length);
    } else {
        lua_pushnil(L);
    }
    lua_settop(other, top);
    return 1;
}

int GetEnemyType(lua_State* L) {
    const CEntity* enemy = EnemyNamed(Text(L, 1));
    lua_pushstring(L, enemy ? enemy->type : "object");
    return 1;
}

}  // namespace scriptapi
