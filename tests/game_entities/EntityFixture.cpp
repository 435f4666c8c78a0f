/*
 * Builds the small artificial game the entity tests run in: generated kinds with plain images, and
 * level packages made from the chunks a test passes in. SetUp opens the kinds' package and resets
 * the level, Load then packs the chunks and spawns them, and Run and Global reach into a spawned
 * entity's interpreter. The engine and the level manager outlive the single test, so values a test
 * changes on them must be set back in SetUp or released in TearDown.
 */
#include "EntityFixture.h"

#include <box2d/box2d.h>
#include <lua.hpp>

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/GameSettings.h"
#include "game/CEntity.h"
#include "game/CEntityRegistry.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/ContactInfo.h"
#include "support/FixtureFiles.h"
#include "support/FixturePackage.h"

namespace enttest {

// Both names share their first 26 characters, more than the 23 an entity's type keeps, so the cut
// type cannot tell them apart.
const char* const kLongKind = "a_rather_long_effect_kind_name";
const char* const kOtherLongKind = "a_rather_long_effect_kind_other";

namespace {

std::string Png(int w, int h) {
    return testsupport::EncodeRgbaPng(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 200));
}


// "config.ini" of a kind: slots are strip names or "NULL"; each real strip
// is 40x30 (or 60x50 for a name starting "death"), one frame at 10 fps.
std::string Config(int physicType, const std::vector<std::string>& slots) {
    // The file opens with the number of real strips, while "NULL" slots still get their line:
    // "nohit" has eight slots and a count of 6.
    int real = 0;
    for (const auto& s : slots) real += s != "NULL";
    std::ostringstream out;
    out << real << "\nlife:3\nlayer:1\nphysicType:" << physicType
        << "\ncollision:100\nshape:0\ncategory:0\nstatus:0\n";
    for (const auto& s : slots) {
        out << s << "\n";
        if (s != "NULL") out << (s.rfind("death", 0) == 0 ? "1,60,50,10\n" : "1,40,30,10\n");
    }
    return out.str();
}

// The image sizes repeat the 60x50 and 40x30 rule of Config, so the two must change together.
void AddKind(Entries& e, const std::string& kind, int physicType, const std::vector<std::string>& slots) {
    e.push_back({kind + "/config.ini", Config(physicType, slots)});
    for (const auto& s : slots)
        if (s != "NULL")
            e.push_back({kind + "/" + s, s.rfind("death", 0) == 0 ? Png(60, 50) : Png(40, 30)});
}

// Created on first use and shared by the tests after that. The settings are put to their defaults
// before the engine is constructed.
CEngine* SharedEngine() {
    static CEngine* engine = nullptr;
    if (!engine) {
        g_settings = GameSettings();
        engine = new CEngine();
    }
    return engine;
}

}  // namespace

// The extra code comes last so that it can override any global or handler set above it, as
// "coord_x = 1/0" does. Seventeen digits carry a double through the text unchanged.
std::string Chunk(const std::string& kind, double x, double y, const std::string& direction,
                  const std::string& status, const std::string& extra) {
    char coords[96];
    std::snprintf(coords, sizeof coords, "coord_x = %.17g\ncoord_y = %.17g\n", x, y);
    return std::string(coords) + "enemy = \"" + kind + "\"\ndirection = \"" + direction +
           "\"\nstatus = \"" + status +
           "\"\nlog = \"\"\n"
           "function OnCollision(n) log = log .. \"C(\" .. n .. \")\" end\n"
           "function OnDeath() log = log .. \"D\" end\n"
           "function OnIdle() log = log .. \"I\" end\n"
           "function OnHit() log = log .. \"H\" end\n"
           "function OnRage(d) log = log .. \"R\" end\n" +
           extra + "\n";
}

void Level::SetUp() {
    engine = SharedEngine();
    // Slots go in left and right pairs: idle 0 and 1, rage 2 and 3, hit 4 and 5, death 6 and 7.
    Entries e;
    const std::vector<std::string> eight = {"l_idle.png", "r_idle.png",  "l_rage.png",  "r_rage.png",
                                            "l_hit.png",  "r_hit.png",   "death_l.png", "death_r.png"};
    AddKind(e, "fish", 0, eight);
    // The two "NULL" entries keep the death strips in slots 6 and 7.
    AddKind(e, "nohit", 0, {"l_idle.png", "r_idle.png", "l_rage.png", "r_rage.png", "NULL", "NULL",
                            "death_l.png", "death_r.png"});
    AddKind(e, "wall", 1, {"l_idle.png", "r_idle.png"});
    for (const char* kind : {"coin", "lantern", "door"}) AddKind(e, kind, 1, {"l_idle.png", "r_idle.png"});
    AddKind(e, "effect", 1, {"fx.png"});
    AddKind(e, kLongKind, 1, {"fx.png"});
    AddKind(e, kOtherLongKind, 1, {"fx.png"});
    testsupport::OpenPackage(g_entityPackage, "entity.pkg", e);

    if (!g_levelManager) {
        g_levelManager = new CLevelManager();
        g_levelManager->Init(engine);
    }
    level = g_levelManager;
    std::snprintf(level->levelDir, sizeof level->levelDir, "%s", "level0/");
    std::snprintf(level->levelName, sizeof level->levelName, "%s", "level0");
    level->coinTaken = 0;
    level->lanternIndex = -1;
    level->cameraX = level->cameraY = 0;
}

// The level's own release takes the entities, the registry, the textures
// and every body of the world, the tests' own included.
void Level::TearDown() { level->Release(1); }

void Level::Load(const std::vector<std::string>& chunks, const char* enemies) {
    Entries e;
    const std::string count = enemies ? enemies : std::to_string(chunks.size()) + "\n";
    if (!count.empty()) e.push_back({"level0/enemy/Enemies.txt", count});
    for (size_t i = 0; i < chunks.size(); ++i)
        if (!chunks[i].empty())
            e.push_back({"level0/enemy/Enemy" + std::to_string(i + 1) + ".txt", chunks[i]});
    testsupport::OpenPackage(g_levelPackage, "level.pkg", e);
    level->LoadEnemies();
}

bool Level::Run(CEntity& entity, const std::string& code) {
    lua_State* L = entity.script->state;
    const bool ok = luaL_loadstring(L, code.c_str()) == LUA_OK && lua_pcall(L, 0, 0, 0) == LUA_OK;
    if (!ok) ADD_FAILURE() << lua_tostring(L, -1);
    // Clears the stack only after the message has been read, and leaves it empty for tests that
    // check its height.
    lua_settop(L, 0);
    return ok;
}


std::string Level::Global(CEntity& entity, const char* name) {
    // The caller owns the returned array, so it is copied before being freed.
    char* text = entity.script->GetString(name);
    std::string out = text;
    delete[] text;
    return out;
}

// Names come from the bodies and so show which chunk an entity came from, even after removals have
// changed its index. Each listed entity must still have its body.
std::vector<std::string> Level::Names() {
    std::vector<std::string> names;
    for (CEntity& entity : level->enemies) names.push_back(ContactInfo::Of(entity.body)->name);
    return names;
}

b2Body* Level::AddBody(const char* name, float x, float y, bool dynamic) {
    b2BodyDef def;
    def.type = dynamic ? b2_dynamicBody : b2_staticBody;
    def.position.Set(x, y);
    b2Body* body = engine->world->CreateBody(&def);
    b2PolygonShape box;
    // Half extents: the box is 2 by 2 metres around the position.
    box.SetAsBox(1, 1);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.filter.categoryBits = 0x0008;
    fixture.filter.maskBits = 0xFFFF;
    body->CreateFixture(&fixture);
    ContactInfo::Attach(body, ContactInfo::Make(name));
    return body;
}

void Level::EndStrips() {
    // A strip's single frame lasts 100 ms at 10 fps, so 150 ms passes its end. Drawing makes the
    // strips notice, and the next UpdateEnemies acts on it.
    clock.advance(150);
    for (int layer = 0; layer < 3; ++layer) level->DrawEnemyLayer(layer);
}

}  // namespace enttest
