#include "game/CLuaScript.h"

#include <lua.hpp>

#include <cstring>

#include "game/CopyText.h"

// Every access to an interpreter runs as a protected call of a small C
// function: metamethods on the globals (__index, __newindex) and finalizers
// started by an allocation may raise, and outside a protected call Lua would
// abort the process. The request travels as a light userdata, which pushing
// never allocates.
namespace {

int g_closingDepth = 0;

struct Request {
    const char* name = nullptr;
    const char* text = nullptr;
    double number = 0;
    int kind = 0;          // event argument: 0 none, 1 text, 2 number
    lua_Integer integer = 0;
    bool converted = false;
};

Request* RequestOf(lua_State* L) { return static_cast<Request*>(lua_touserdata(L, 1)); }

// Runs fn protected with the request; the stack is restored to its height
// before the call plus nresults (which are nil on an error).
int Protected(lua_State* L, lua_CFunction fn, Request* request, int nresults) {
    const int top = lua_gettop(L);
    lua_pushcfunction(L, fn);
    lua_pushlightuserdata(L, request);
    const int status = lua_pcall(L, 1, nresults, 0);
    if (status != LUA_OK) {
        lua_settop(L, top);
        for (int i = 0; i < nresults; ++i) lua_pushnil(L);
    }
    return status;
}

int OpenLibs(lua_State* L) {
    luaL_openlibs(L);
    return 0;
}

int EventCall(lua_State* L) {
    Request* r = RequestOf(L);
    lua_settop(L, 0);
    lua_getglobal(L, r->name);
    int args = 0;
    if (r->kind == 1) {
        lua_pushstring(L, r->text);
        args = 1;
    } else if (r->kind == 2) {
        lua_pushnumber(L, r->number);
        args = 1;
    }
    lua_call(L, args, 0);
    return 0;
}

// Leaves a string form of the global on the stack, or nil.
int ReadText(lua_State* L) {
    Request* r = RequestOf(L);
    lua_getglobal(L, r->name);
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
        lua_tolstring(L, -1, nullptr);  // a number becomes its text in place
    } else {
        lua_pushnil(L);
    }
    return 1;
}

int ReadInteger(lua_State* L) {
    Request* r = RequestOf(L);
    lua_getglobal(L, r->name);
    int ok = 0;
    r->integer = lua_tointegerx(L, -1, &ok);
    r->converted = ok != 0;
    return 0;
}

int ReadNumber(lua_State* L) {
    Request* r = RequestOf(L);
    lua_getglobal(L, r->name);
    int ok = 0;
    r->number = lua_tonumberx(L, -1, &ok);
    r->converted = ok != 0;
    return 0;
}

int WriteText(lua_State* L) {
    Request* r = RequestOf(L);
    if (r->text)
        lua_pushstring(L, r->text);
    else
        lua_pushnil(L);
    lua_setglobal(L, r->name);
    return 0;
}

int WriteInteger(lua_State* L) {
    Request* r = RequestOf(L);
    lua_pushinteger(L, r->integer);
    lua_setglobal(L, r->name);
    return 0;
}

int LoadAndRun(lua_State* L) {
    Request* r = RequestOf(L);
    // r->text holds the chunk, r->integer its size; a chunk that fails to
    // load is not run.
    if (luaL_loadbufferx(L, r->text, static_cast<size_t>(r->integer), r->name, nullptr) != LUA_OK)
        return 0;
    lua_call(L, 0, 0);
    return 0;
}

}  // namespace

CLuaScript::CLuaScript() {
    state = luaL_newstate();
    if (state) {
        Request none;
        Protected(state, OpenLibs, &none, 0);
        lua_settop(state, 0);
    }
}

CLuaScript::~CLuaScript() { Close(); }

void CLuaScript::RunChunk(const char* data, size_t size, const char* name) {
    CopyText(chunkName, name);
    if (!state || closed || !data) return;
    Request r;
    r.text = data;
    r.integer = static_cast<lua_Integer>(size);
    r.name = chunkName;
    Protected(state, LoadAndRun, &r, 0);
    lua_settop(state, 0);
}

int CLuaScript::Call(int argumentCount) {
    if (!state || closed) return LUA_ERRRUN;
    const int status = lua_pcall(state, argumentCount, 0, 0);
    lua_settop(state, 0);
    return status;
}

void CLuaScript::CallEvent(const char* name) {
    if (!state || closed || !name) return;
    Request r;
    r.name = name;
    Protected(state, EventCall, &r, 0);
    lua_settop(state, 0);
}

void CLuaScript::CallEvent(const char* name, const char* text) {
    if (!state || closed || !name) return;
    Request r;
    r.name = name;
    r.text = text ? text : "";
    r.kind = 1;
    Protected(state, EventCall, &r, 0);
    lua_settop(state, 0);
}

void CLuaScript::CallEvent(const char* name, double number) {
    if (!state || closed || !name) return;
    Request r;
    r.name = name;
    r.number = number;
    r.kind = 2;
    Protected(state, EventCall, &r, 0);
    lua_settop(state, 0);
}

const char* CLuaScript::HoldText(const char* name, size_t* length) {
    if (length) *length = 0;
    if (!state || closed) return "";
    if (!name) {
        lua_pushnil(state);
        return "";
    }
    Request r;
    r.name = name;
    // A text on the stack converts without allocating and stays valid while held.
    if (Protected(state, ReadText, &r, 1) == LUA_OK && lua_type(state, -1) == LUA_TSTRING)
        return lua_tolstring(state, -1, length);
    return "";
}

void CLuaScript::ReleaseText() {
    if (state && !closed) lua_pop(state, 1);
}

char* CLuaScript::GetString(const char* name) {
    size_t length = 0;
    const char* value = HoldText(name, &length);
    char* copy = new char[length + 1];
    std::memcpy(copy, value, length);
    copy[length] = '\0';
    ReleaseText();
    return copy;
}

int32_t CLuaScript::GetInt(const char* name) {
    if (!state || closed || !name) return 0;
    Request r;
    r.name = name;
    if (Protected(state, ReadInteger, &r, 0) != LUA_OK || !r.converted) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<lua_Unsigned>(r.integer)));
}

double CLuaScript::GetNumber(const char* name) {
    if (!state || closed || !name) return 0;
    Request r;
    r.name = name;
    if (Protected(state, ReadNumber, &r, 0) != LUA_OK || !r.converted) return 0;
    return r.number;
}

void CLuaScript::SetStatus(const char* text) {
    if (!state || closed) return;
    Request r;
    r.name = "status";
    r.text = text;
    Protected(state, WriteText, &r, 0);
}

void CLuaScript::SetInt(const char* name, int32_t value) {
    if (!state || closed || !name) return;
    Request r;
    r.name = name;
    r.integer = value;
    Protected(state, WriteInteger, &r, 0);
}

void CLuaScript::Close() {
    if (closed) return;
    closed = true;
    if (state) {
        ++g_closingDepth;
        lua_close(state);
        --g_closingDepth;
        state = nullptr;
    }
}

bool CLuaScript::Closing() { return g_closingDepth > 0; }
