// The entity registry and the script object's reads and writes of globals.
#include <lua.hpp>

#include <cstring>
#include <memory>
#include <string>

#include "EntityFixture.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/ResourceEntry.h"
#include "game/CEntityRegistry.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/EntityType.h"

namespace enttest {
namespace {

// An entry is handed out again only while its playing flag is false, so the test sets that flag by
// hand to force a second entry for the same kind.
TEST_F(Level, RegistryHandsOutIdleEntriesAndKeepsIndexes) {
    CEntityRegistry& r = *level->registry;
    EXPECT_EQ(r.FindOrLoad("effect"), 0);
    EXPECT_EQ(r.FindOrLoad("effect"), 0);  // not playing yet: the same entry
    r.Entry(0)->playing = true;
    EXPECT_EQ(r.FindOrLoad("effect"), 1);
    ASSERT_NE(r.Entry(1)->animations[0], nullptr);
    // Two entries of one kind have their own state but share one texture.
    EXPECT_EQ(r.Entry(0)->animations[0]->texture, r.Entry(1)->animations[0]->texture);
    EXPECT_EQ(r.Entry(1)->x, -1);
    EXPECT_EQ(r.Entry(1)->screenX, -1);
    EXPECT_FALSE(r.Entry(1)->playing);

    // Long kinds that share a beginning are told apart by their whole names:
    // each finds its own entry and plays its own strip.
    const int32_t longOne = r.FindOrLoad(kLongKind);
    const int32_t otherOne = r.FindOrLoad(kOtherLongKind);
    EXPECT_EQ(longOne, 2);
    EXPECT_EQ(otherOne, 3);
    EXPECT_EQ(r.Entry(2)->name, kLongKind);
    EXPECT_EQ(r.Entry(3)->name, kOtherLongKind);
    ASSERT_NE(r.Entry(2)->animations[0], nullptr);
    ASSERT_NE(r.Entry(3)->animations[0], nullptr);
    // Comparing with the cache under the full path shows which strip was loaded; a cut name could
    // have picked up the other long kind's.
    EXPECT_EQ(r.Entry(3)->animations[0]->texture,
              engine->FindCached((std::string(kOtherLongKind) + "/fx.png").c_str(), ResourceEntry::kTexture)->texture);
    EXPECT_NE(r.Entry(2)->animations[0]->texture, r.Entry(3)->animations[0]->texture);
    EXPECT_EQ(r.FindOrLoad(kLongKind), longOne);
    EXPECT_EQ(r.FindOrLoad(kOtherLongKind), otherOne);

    // A null name gives -1 and adds no entry: indexes 0 to 3 are in use, so 4 is still out of
    // range below.
    EXPECT_EQ(r.FindOrLoad(nullptr), -1);
    EXPECT_EQ(r.Entry(-1), nullptr);
    EXPECT_EQ(r.Entry(4), nullptr);

    // A death's rebuild keeps the entries and their flags; a full release
    // empties the registry, and indexes start again from 0.
    Load({Chunk("fish", 10, 10, "RIGHT", "IDLE")});
    // Release(0) drops the enemies but leaves the four entries; Release(1) below drops those too.
    level->Release(0);
    EXPECT_EQ(r.entries.size(), 4u);
    EXPECT_TRUE(r.Entry(0)->playing);
    EXPECT_TRUE(level->enemies.empty());
    level->Release(1);
    EXPECT_TRUE(r.entries.empty());
    EXPECT_EQ(r.FindOrLoad("effect"), 0);

    // The strips' textures stay with the cache when the registry is cleared.
    SDL_Texture* strip = r.Entry(0)->animations[0]->texture;
    r.Clear();
    EXPECT_TRUE(r.entries.empty());
    EXPECT_EQ(engine->FindCached("effect/fx.png", ResourceEntry::kTexture)->texture, strip);
}

// One Lua value and the three forms it must read as. Unusable values give "" or 0 rather than an
// error.
struct GlobalCase {
    const char* value;  // Lua expression assigned to g
    const char* text;   // GetString
    int32_t integer;    // GetInt
    double number;      // GetNumber
};

// GetInt takes whole numbers only, also from text: 2.5 gives 0, not 2. It keeps the low 32 bits,
// so 2^32 + 3 gives 3. In Lua the ^ operator yields a float, hence the ".0" in that row's text.
const GlobalCase kGlobals[] = {
    {"nil", "", 0, 0},
    {"'abc'", "abc", 0, 0},
    {"5", "5", 5, 5},
    {"2.5", "2.5", 0, 2.5},
    {"3.0", "3.0", 3, 3},
    {"'4.0'", "4.0", 4, 4},
    {"' 7 '", " 7 ", 7, 7},
    {"2^32 + 3", "4294967299.0", 3, 4294967299.0},
    {"{}", "", 0, 0},
    {"true", "", 0, 0},
    {"print", "", 0, 0},
};

TEST(LuaScript, GlobalsReadAsTheirTextAndNumberForms) {
    for (const GlobalCase& c : kGlobals) {
        CLuaScript script;
        const std::string chunk = std::string("g = ") + c.value;
        script.RunChunk(chunk.data(), chunk.size(), "Enemy1");
        // The unique_ptr takes over the array GetString allocates.
        std::unique_ptr<char[]> text(script.GetString("g"));
        EXPECT_STREQ(text.get(), c.text) << c.value;
        // The in-place read sees the same text and leaves nothing behind.
        std::string seen = "(not called)";
        // The starting value of seen is no row's text, so a callback that never ran cannot pass
        // for one that was given "".
        EXPECT_TRUE(script.TestString("g", [&seen](const char* t) { seen = t; return true; })) << c.value;
        EXPECT_EQ(seen, c.text) << c.value;
        EXPECT_EQ(script.GetInt("g"), c.integer) << c.value;
        EXPECT_DOUBLE_EQ(script.GetNumber("g"), c.number) << c.value;
        EXPECT_EQ(lua_gettop(script.state), 0);
    }
}

// Lua calls __index and __newindex only for keys the table lacks. None of the names used below is
// set, so each read, write and event lookup raises inside Lua. The reads must come back as unset,
// the writes and events must return normally, and no error value may stay on the stack.
TEST(LuaScript, RaisingMetamethodsReadAsUnsetAndWritesFailQuietly) {
    CLuaScript script;
    const std::string chunk =
        "setmetatable(_G, {__index = function() error('get') end, __newindex = function() error('set') end})";
    script.RunChunk(chunk.data(), chunk.size(), "Enemy1");
    std::unique_ptr<char[]> text(script.GetString("status"));
    EXPECT_STREQ(text.get(), "");
    EXPECT_TRUE(script.TestString("status", [](const char* t) { return *t == '\0'; }));
    EXPECT_EQ(script.GetInt("following"), 0);
    EXPECT_EQ(script.GetNumber("coord_x"), 0);
    script.SetStatus("RAGE");
    script.SetInt("__INDEX__", 4);
    script.CallEvent("OnIdle");
    script.CallEvent("OnCollision", "Player");
    script.CallEvent("OnRage", 2.0);
    EXPECT_EQ(lua_gettop(script.state), 0);
}

// Lua reports the name a chunk was loaded under as its source, which lets the script itself show
// what RunChunk passed on.
TEST(LuaScript, ChunksLoadUnderTheirNameInSourceOrPrecompiledForm) {
    const std::string source = "where = debug.getinfo(1, 'S').source; status = nil";
    CLuaScript plain;
    plain.RunChunk(source.data(), source.size(), "Enemy7");
    std::unique_ptr<char[]> where(plain.GetString("where"));
    EXPECT_STREQ(where.get(), "Enemy7");
    EXPECT_STREQ(plain.chunkName, "Enemy7");

    // A precompiled chunk made by another interpreter.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    ASSERT_EQ(luaL_dostring(L, "return string.dump(load('enemy = \"fish\"; coord_x = 2'))"), LUA_OK);
    size_t size = 0;
    // The bytes belong to a string inside L, so L is closed only after RunChunk has used them. The
    // length is fetched too, because bytecode can contain zero bytes.
    const char* bytes = lua_tolstring(L, -1, &size);
    CLuaScript compiled;
    compiled.RunChunk(bytes, size, "Enemy2");
    lua_close(L);
    std::unique_ptr<char[]> kind(compiled.GetString("enemy"));
    EXPECT_STREQ(kind.get(), "fish");
    EXPECT_EQ(compiled.GetInt("coord_x"), 2);

    // A broken chunk runs nothing; a long name is cut to the field.
    CLuaScript broken;
    const std::string bad = "x = 1 +";
    broken.RunChunk(bad.data(), bad.size(), "Enemy123456789012345678901234");
    // The chunk fails to compile, so x is never assigned and reads as 0.
    EXPECT_EQ(broken.GetInt("x"), 0);
    // The name passed in has 29 characters.
    EXPECT_EQ(std::strlen(broken.chunkName), 23u);
}

// Reads the globals through the raw Lua API, so the stored type is checked and not just what the
// script object's own getters make of it.
TEST(LuaScript, SetStatusAndSetIntWriteTheirKinds) {
    CLuaScript script;
    script.SetStatus("HIT");
    script.SetInt("__INDEX__", -3);
    lua_State* L = script.state;
    lua_getglobal(L, "status");
    EXPECT_STREQ(lua_tostring(L, -1), "HIT");
    lua_getglobal(L, "__INDEX__");
    // An integer and a float of equal value are different subtypes in Lua; the index must be
    // stored as an integer.
    EXPECT_TRUE(lua_isinteger(L, -1));
    EXPECT_EQ(lua_tointeger(L, -1), -3);
    lua_settop(L, 0);
    // A null status clears the global to nil instead of storing an empty text.
    script.SetStatus(nullptr);
    lua_getglobal(L, "status");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, 0);
    script.Close();
    EXPECT_TRUE(script.closed);
    EXPECT_EQ(script.state, nullptr);
    // After Close there is no interpreter to ask, yet GetString still returns an array to free,
    // and TestString still calls its callback with "".
    std::unique_ptr<char[]> text(script.GetString("status"));
    EXPECT_STREQ(text.get(), "");
    EXPECT_TRUE(script.TestString("status", [](const char* t) { return *t == '\0'; }));
}

}  // namespace
}  // namespace enttest
