// Chunks that set their globals to what the program does not expect, or
// that fight the program with metamethods, finalizers and the debug
// library: each one spawns (or not) and lives through frames, hits and its
// removal with the process whole and its interpreter's stack empty.
#include <lua.hpp>

#include <string>

#include "EntityFixture.h"
#include "engine/CEngine.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"

namespace enttest {
namespace {

struct Hostile {
    const char* label;
    const char* code;  // appended to an ordinary fish chunk
};

const Hostile kHostile[] = {
    {"numeric kind and direction", "enemy = 12345 direction = 7"},
    {"table status", "status = {}"},
    {"status with a raising __tostring", "status = setmetatable({}, {__tostring = error})"},
    {"huge status text", "status = string.rep('R', 1 << 20)"},
    {"status of one character", "status = 'X'"},
    {"index rewritten every event",
     "function OnIdle() __INDEX__ = math.mininteger SetLife(math.maxinteger) end"},
    {"extreme life from the script", "function OnIdle() SetLife(-2^31) end"},
    {"globals table dropped in an event", "function OnIdle() debug.getregistry()[2] = nil end"},
    {"raising __newindex on the globals",
     "setmetatable(_G, {__newindex = function() error('no') end})"},
    {"coroutine yields out of an event", "function OnIdle() coroutine.yield() end"},
    {"event that is not a function", "OnIdle = 5 OnRage = {}"},
    {"hook that raises", "function OnIdle() debug.sethook(function() error('hook') end, '', 1) end"},
};

TEST_F(Level, HostileChunksNeitherAbortNorUnbalanceTheStack) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.label);
        Load({Chunk("fish", 10, 10, "RIGHT", "IDLE", h.code), Chunk("fish", 14, 10, "LEFT", "RAGE")});
        for (int frame = 0; frame < 40; ++frame) {
            if (frame % 10 == 0)
                for (CEntity& e : level->enemies) e.Damage(1);
            EndStrips();
            level->UpdateEnemies();
            for (CEntity& e : level->enemies) {
                ASSERT_NE(e.script, nullptr);
                EXPECT_EQ(lua_gettop(e.script->state), 0);
            }
        }
        for (CEntity& e : level->enemies) e.Destroy();
        level->enemies.clear();
    }
}

}  // namespace
}  // namespace enttest
