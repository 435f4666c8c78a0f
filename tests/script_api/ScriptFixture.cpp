/*
 * Prepares the levels and Lua calls that the script tests share. SetUp packs the enemy kinds and
 * sounds, Build then loads a level from them, and Run, Eval, Global and Body pick an enemy of that
 * level by its place in the list, counted from 0. Lua code runs in the enemy's own interpreter, so
 * globals it sets stay there for Global to read.
 */
#include "ScriptFixture.h"

#include <box2d/box2d.h>
#include <lua.hpp>

#include <memory>

#include "support/FixtureFiles.h"
#include "engine/CPackage.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"

namespace scripttest {

namespace {

gametest::Config Kind(int physicType, int size, int shape = 0) {
    gametest::Config config;
    config.physicType = physicType;
    config.width = size;
    config.height = size;
    config.shape = shape;
    config.life = 3;
    config.words = {"idle_l.png", "idle_r.png"};
    return config;
}

}  // namespace

void ScriptTest::SetUp() {
    PlayerTest::SetUp();
    gametest::Entries entities = playertest::EntityPackage();
    const auto add = [&entities](const char* kind, const gametest::Config& config) {
        const gametest::Entries more = gametest::Kind(kind, config);
        entities.insert(entities.end(), more.begin(), more.end());
    };
    add("imp", Kind(1, 10));
    add("shark", Kind(0, 40));
    add("rock", Kind(1, 40));
    add("drifter", Kind(2, 40));
    add("jelly", Kind(3, 40));
    add("ball", Kind(0, 40, 1));
    // The same config serves two kinds: add reads it at the call, so the later change to
    // physicType 1 reaches "gunner" only and "whale" keeps 0.
    gametest::Config whale = Kind(0, 40);
    whale.width = 100;
    whale.height = 60;
    add("whale", whale);
    whale.physicType = 1;
    add("gunner", whale);
    // An end animation whose ".ini" gives 0 frames a second.
    const std::string strip = gametest::Strip(playertest::kDeathStripWidth, playertest::kDeathStripHeight);
    entities.insert(entities.end(), {{"still/player1.ini", "4,96,64,0\n"},
                                     {"still/l_player1_death.png", strip},
                                     {"still/r_player1_death.png", strip}});
    gametest::OpenPackage(g_entityPackage, "entity.pkg", entities);
    gametest::OpenPackage(g_musicPackage, "music.pkg",
                          {{"entity/piranha/shoot.ogg", testsupport::MakeOgg(1, 22050, 1.0, 0.2f, 440.0)},
                           {"entity/piranha/empty.ogg", testsupport::MakeOgg(1, 22050, 1.0, 0.2f, 220.0)},
                           {"sfx/bubble.ogg", testsupport::MakeOgg(1, 22050, 1.0, 0.2f, 660.0)}});
}

// The player's place is scaled to pixels, so (3, 4) becomes (60, 80), while enemy places are
// passed on in metres.
void ScriptTest::Build(float px, float py, const std::vector<Enemy>& enemies) {
    std::vector<std::string> chunks;
    for (const Enemy& e : enemies) chunks.push_back(playertest::Chunk(e.kind, e.x, e.y, "IDLE"));
    LoadLevel(playertest::PlayerAt(px * 20, py * 20), chunks);
    ASSERT_EQ(level->enemies.size(), enemies.size());
}

// ASSERT_LT needs a void function; Eval and Global return values, so they check the position with
// at(), which throws.
void ScriptTest::Run(size_t position, const std::string& code) {
    ASSERT_LT(position, level->enemies.size());
    lua_State* L = level->enemies[position].script->state;
    if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK)
        ADD_FAILURE() << code << ": " << lua_tostring(L, -1);
    // Clears an error message too, so the next Eval finds its first result at index 1.
    lua_settop(L, 0);
}

std::string ScriptTest::Global(size_t position, const char* name) {
    // The caller owns the array GetString returns; the text is copied into the result before it is
    // freed.
    std::unique_ptr<char[]> text(level->enemies.at(position).script->GetString(name));
    return text.get();
}

std::string ScriptTest::Eval(size_t position, const std::string& expressions) {
    lua_State* L = level->enemies.at(position).script->state;
    std::string out;
    const std::string code = "return " + expressions;
    if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
        ADD_FAILURE() << code << ": " << lua_tostring(L, -1);
    } else {
        // The count is taken once, because luaL_tolstring pushes a string each time round; "1,
        // nil" gives "1,nil".
        for (int i = 1, n = lua_gettop(L); i <= n; ++i) {
            out += (i > 1 ? "," : "") + std::string(luaL_tolstring(L, i, nullptr));
            lua_pop(L, 1);
        }
    }
    lua_settop(L, 0);
    return out;
}

b2Body* ScriptTest::Body(size_t position) { return level->enemies.at(position).body; }

}  // namespace scripttest
