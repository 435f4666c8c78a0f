// Three hostile enemies join level 0 of the demo content. Each frame they
// call every function of the script API with arguments of every wrong kind
// (absent, NaN, infinities, huge numbers and texts, tables whose
// metamethods raise, functions, threads), leave raising finalizers, and
// make the program's own reads and writes of their globals raise. The level
// keeps running; under the sanitizer build nothing leaks and nothing is reported.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "DemoLevel.h"
#include "engine/CEngine.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"

namespace demolevel {
namespace {

constexpr int kHostileFirst = 11;   // level 0 lists ten enemies of its own
constexpr int kHostileCount = 3;

std::string HostileChunk(int x) {
    std::ifstream in(QV_HOSTILE_CHUNK);
    std::stringstream text;
    text << in.rdbuf();
    std::string chunk = text.str();
    const std::string mark = "HOSTILE_X";
    chunk.replace(chunk.find(mark), mark.size(), std::to_string(x));
    return chunk;
}

// A global of the interpreter read and written raw, past its raising metatable.
lua_Integer RawGlobal(lua_State* L, const char* name) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    const lua_Integer v = lua_tointeger(L, -1);
    lua_pop(L, 2);
    return v;
}
void SetRawGlobal(lua_State* L, const char* name, lua_Integer value) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(L, name);
    lua_pushinteger(L, value);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

bool IsHostile(const CEntity& e) {
    if (!e.script || !e.script->state) return false;
    for (int i = kHostileFirst; i < kHostileFirst + kHostileCount; ++i)
        if (std::strcmp(e.script->chunkName, ("Enemy" + std::to_string(i)).c_str()) == 0) return true;
    return false;
}

class HostileScripts : public DemoLevel {};

TEST_F(HostileScripts, TheLevelKeepsRunningThroughEveryWrongCall) {
    Entries extra{{"level0/enemy/Enemies.txt", std::to_string(kHostileFirst + kHostileCount - 1)}};
    for (int i = 0; i < kHostileCount; ++i)
        extra.push_back({"level0/enemy/Enemy" + std::to_string(kHostileFirst + i) + ".txt", HostileChunk(12 + 40 * i)});
    WriteLevelPackage(0, extra);
    Play(0);

    int hostile = 0;
    for (CEntity& e : level->enemies) {
        if (!IsHostile(e)) continue;
        ++hostile;
        // The chunk's list is the registered API, name for name.
        lua_State* L = e.script->state;
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        lua_pushstring(L, "api");
        lua_rawget(L, -2);
        ASSERT_EQ(luaL_len(L, -1), 40);
        for (int k = 1; k <= 40; ++k) {
            lua_rawgeti(L, -1, k);
            lua_pushvalue(L, -1);
            lua_rawget(L, -4);
            EXPECT_EQ(lua_type(L, -1), LUA_TFUNCTION) << lua_tostring(L, -2);
            lua_pop(L, 2);
        }
        lua_pop(L, 2);
    }
    ASSERT_EQ(hostile, kHostileCount);

    long long calls = 0, raised = 0;
    int lives = 1, restarts = 0;
    for (int frame = 0; frame < 400; ++frame) {
        for (CEntity& e : level->enemies)
            if (IsHostile(e)) SetRawGlobal(e.script->state, "step", frame);
        const int deathsBefore = level->deaths;
        Frame();
        for (CEntity& e : level->enemies) {
            if (!IsHostile(e)) continue;
            calls += RawGlobal(e.script->state, "calls");
            raised += RawGlobal(e.script->state, "raised");
            SetRawGlobal(e.script->state, "calls", 0);
            SetRawGlobal(e.script->state, "raised", 0);
        }
        lives += level->deaths != deathsBefore;
        // A game over moves on to the next level, the hostile enemies kill
        // each other and the pause page stops the play: the player goes
        // back to level 0 and resumes.
        bool anyHostile = false;
        for (CEntity& e : level->enemies) anyHostile = anyHostile || IsHostile(e);
        if (level->levelNumber != 0 || level->done || !anyHostile) {
            level->done = false;
            Play(0);
            ++restarts;
        }
        if (level->paused) {
            level->pauseChoice = 0;
            PushKey(SDLK_RETURN, true);
            Frame();
            PushKey(SDLK_RETURN, false);
        }
    }
    std::printf("hostile calls %lld over %d lives and %d restarts\n", calls, lives, restarts);
    EXPECT_EQ(raised, 0) << "a script API call raised a Lua error";
    EXPECT_GT(calls, 40 * 100);
    ASSERT_NE(level->player, nullptr);
    EXPECT_NE(level->player->body, nullptr);
    EXPECT_EQ(level->levelNumber, 0);
}

}  // namespace
}  // namespace demolevel
