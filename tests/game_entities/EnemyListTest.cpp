// The level's enemy list: loading, spawning, removal and lookup.
#include <box2d/box2d.h>
#include <lua.hpp>


#include <cmath>
#include <filesystem>
#include <string>

#include "EntityFixture.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/ContactInfo.h"
#include "support/ScratchFolder.h"

namespace enttest {
namespace {

using NameList = std::vector<std::string>;

std::string Fish(double x) { return Chunk("fish", x, 10, "RIGHT", "IDLE"); }

// The entity's __INDEX__ as its interpreter holds it, -1 when not an integer.
long long IndexGlobal(CEntity& e) {
    lua_State* L = e.script->state;
    lua_getglobal(L, "__INDEX__");
    const long long v = lua_isinteger(L, -1) ? lua_tointeger(L, -1) : -1;
    lua_settop(L, 0);
    return v;
}

void ExpectDense(std::vector<CEntity>& list) {
    for (size_t p = 0; p < list.size(); ++p) {
        EXPECT_EQ(list[p].index, static_cast<int32_t>(p));
        EXPECT_EQ(IndexGlobal(list[p]), static_cast<long long>(p));
    }
}

TEST_F(Level, LoadsTheCountedChunksInOrder) {
    Load({Fish(5), Fish(10), Fish(15)}, "0");
    EXPECT_TRUE(level->enemies.empty());

    Load({Fish(5), Fish(10), Fish(15)});
    EXPECT_EQ(Names(), (NameList{"Enemy1", "Enemy2", "Enemy3"}));
    ExpectDense(level->enemies);
    const b2Vec2 p = level->enemies[1].body->GetPosition();
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 10);
    EXPECT_STREQ(level->enemies[1].type, "fish");
}

TEST_F(Level, MissingOrEmptyChunksSpawnNothing) {
    // Chunk 2 is missing from the package, chunk 3 sets no kind, chunk 4
    // stops at a call of the API from its top level after setting its globals.
    Load({Fish(5), "", "coord_x = 3 coord_y = 3", Fish(20) + "GetLife() enemy = 'coin'", Fish(25)});
    EXPECT_EQ(Names(), (NameList{"Enemy1", "Enemy4", "Enemy5"}));
    EXPECT_STREQ(level->enemies[1].type, "fish");
    ExpectDense(level->enemies);
}

// A count far beyond the chunks there are (found by fuzzing: the level build
// looked up two billion missing names) spawns just the chunks that exist.
TEST_F(Level, HugeCountSpawnsTheChunksThereAre) {
    Load({Fish(5), "", Fish(15)}, "2147483647");
    EXPECT_EQ(Names(), (NameList{"Enemy1", "Enemy3"}));
    ExpectDense(level->enemies);
}

TEST_F(Level, MissingEnemyFileOrNegativeCountSpawnsNothing) {
    for (const char* file : {"", "-5", "many"}) {
        Load({Fish(5)}, file);
        EXPECT_TRUE(level->enemies.empty()) << file;
    }
}

TEST_F(Level, NonFiniteCoordinatesStayOutOfThePhysics) {
    Load({Chunk("fish", 0, 0, "RIGHT", "IDLE", "coord_x = 1/0 coord_y = 0/0"),
          Chunk("fish", 0, 0, "RIGHT", "IDLE", "coord_x = '4' coord_y = {}"),
          Chunk("fish", 0, 0, "RIGHT", "IDLE", "coord_x = 1e300 coord_y = -1e300")});
    ASSERT_EQ(level->enemies.size(), 3u);
    const b2Vec2 c = level->enemies[2].body->GetPosition();
    EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
    const b2Vec2 a = level->enemies[0].body->GetPosition();
    EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y));
    const b2Vec2 b = level->enemies[1].body->GetPosition();
    EXPECT_FLOAT_EQ(b.x, 4);  // a numeric text counts
    EXPECT_FLOAT_EQ(b.y, 0);  // anything else reads as 0
    engine->world->Step(1.0f / 60, 6, 2);
}

TEST_F(Level, TakenCoinIsSkippedAndLaterChunksKeepTheirNumbers) {
    // The skipped coin's interpreter is closed at once: its finalizers run
    // and leave a mark.
    const std::string mark = testsupport::ScratchPath("coin_closed");
    std::filesystem::remove(mark);
    level->coinTaken = 1;
    Load({Fish(5),
          Chunk("coin_gold", 10, 10, "RIGHT", "IDLE",
                "keep = setmetatable({}, {__gc = function() io.open('" + mark + "', 'w'):close() end})"),
          Fish(15)});
    EXPECT_EQ(Names(), (NameList{"Enemy1", "Enemy3"}));
    ExpectDense(level->enemies);
    EXPECT_TRUE(std::filesystem::exists(mark));
    std::filesystem::remove(mark);
}

TEST_F(Level, LongKindIsCutInTheTypeAndConfiguredFromItsWholeName) {
    Load({Chunk(kLongKind, 10, 10, "LEFT", "IDLE")});
    ASSERT_EQ(level->enemies.size(), 1u);
    EXPECT_EQ(std::string(level->enemies[0].type), std::string(kLongKind).substr(0, 23));
    EXPECT_NE(level->enemies[0].animation, nullptr);
}

TEST_F(Level, DestroyReleasesEverythingTheEntityHolds) {
    Load({Fish(5), Fish(10)});
    CEntity& e = level->enemies[0];
    b2World* world = engine->world;
    const int bodies = world->GetBodyCount();
    e.Destroy();
    EXPECT_EQ(e.script, nullptr);
    EXPECT_EQ(e.timer, nullptr);
    EXPECT_EQ(e.body, nullptr);
    EXPECT_EQ(world->GetBodyCount(), bodies - 1);
    EXPECT_EQ(e.animation, nullptr);
    for (CAnimation* slot : e.animations) EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(level->FindEnemy("Enemy1"), nullptr);
    EXPECT_EQ(level->FindEnemy("Enemy2"), &level->enemies[1]);
}

TEST_F(Level, LanternIsTheLastOneSpawned) {
    Load({Fish(5), Chunk("lantern", 10, 10, "RIGHT", "IDLE"), Chunk("lantern_big", 15, 10, "RIGHT", "IDLE")});
    EXPECT_EQ(level->lanternIndex, 2);
}

TEST_F(Level, RemovalPassExchangesWithTheLast) {
    Load({Fish(5), Fish(10), Fish(15), Fish(20)});  // A B C D
    level->enemies[1].life = 0;
    level->enemies[3].life = 0;
    level->UpdateEnemies();
    // B goes, D takes its place and is not looked at again this frame.
    EXPECT_EQ(Names(), (NameList{"Enemy1", "Enemy4", "Enemy3"}));
    EXPECT_EQ(level->lanternIndex, -2);
    ExpectDense(level->enemies);
    level->UpdateEnemies();
    EXPECT_EQ(Names(), (NameList{"Enemy1", "Enemy3"}));
    ExpectDense(level->enemies);
    EXPECT_EQ(level->FindEnemy("Enemy2"), nullptr);
    EXPECT_EQ(level->FindEnemy("Enemy4"), nullptr);
    EXPECT_EQ(level->FindEnemy(nullptr), nullptr);
    EXPECT_EQ(level->FindEnemy("Enemy3"), &level->enemies[1]);
}

TEST_F(Level, RemoveEnemyRenumbersAndUpdatesEveryoneOnceMore) {
    Load({Fish(5), Chunk("door", 10, 10, "RIGHT", "RAGE"), Fish(15)});
    struct {
        int number;
        NameList after;
    } cases[] = {{2, {"Enemy1", "Enemy3"}}, {99, {"Enemy1", "Enemy3"}}};
    for (const auto& c : cases) {
        level->lanternIndex = -1;
        for (CEntity& e : level->enemies) Run(e, "log = ''");
        level->RemoveEnemy(c.number);
        EXPECT_EQ(Names(), c.after) << c.number;
        EXPECT_EQ(level->lanternIndex, c.number == 2 ? -2 : -1);
        ExpectDense(level->enemies);
        for (CEntity& e : level->enemies) EXPECT_EQ(Global(e, "log"), "I");
    }
}

}  // namespace
}  // namespace enttest
