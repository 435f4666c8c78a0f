// The script API as a script sees it: names, kinds of results, argument
// conversions, the current enemy, body operations and facing.
#include <box2d/box2d.h>
#include <lua.hpp>

#include <cmath>

#include "EntityFixture.h"
#include "engine/CEngine.h"
#include "game/CEntity.h"
#include "game/CEntityRegistry.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "script/ScriptApi.h"

namespace enttest {
namespace {

// Compared with scriptapi::kBindings position by position, so order and spelling both count,
// "SetTrasform" included. A binding that is added or moved needs the same change here.
const char* const kNames[40] = {
    "Dump",          "GetLife",        "SetLife",       "ApplyForcePlayer", "ApplyImpulsePlayer",
    "ApplyVelocityPlayer", "ZeroForce", "ApplyForce",   "SetTrasform",      "GetPlayerX",
    "GetPlayerY",    "GetMyX",         "GetMyY",        "GetMyWidth",       "GetMyHeight",
    "GetEnemyType",  "Portal",         "RayCast",       "ShootBullet",      "ShootBulletXY",
    "ApplyVelocity", "GetTicks",       "StartTimer",    "TimerOver",        "SetStatus",
    "GetStatus",     "SetGameOver",    "PlayerDeath",   "StopGame",         "PlaySound",
    "GetPlayerDist", "GetPlayerSkin",  "GetBulletCount", "GetCoinCount",    "GetLevelTimer",
    "LoadEntity",    "PlayEntityAnimation", "SetLight", "GetPlayerLight",   "SetPlayerLight"};

std::string Fish() { return Chunk("fish", 10, 10, "RIGHT", "IDLE"); }

TEST_F(Level, FortyNamesInTableOrderAndTheIndex) {
    for (int i = 0; i < 40; ++i) EXPECT_STREQ(scriptapi::kBindings[i].name, kNames[i]) << i;

    // A chunk of its own GetLife, and a strict mode refusing new globals.
    Load({Fish(), Chunk("fish", 12, 10, "RIGHT", "IDLE",
                        "function GetLife() return 'mine' end\n"
                        "setmetatable(_G, {__newindex = function() error('strict') end})\n"
                        "GetMyX() rawset(_G, 'reached', true)")});  // stops: no API yet
    CEntity& e = level->enemies[1];
    // At load time the call to GetMyX raised an error, so the rawset after it never ran.
    EXPECT_EQ(Global(e, "reached"), "");
    std::string check = "local ok = true\n";
    for (const char* name : kNames) check += std::string("ok = ok and type(") + name + ") == 'function'\n";
    // rawset gets past the chunk's own __newindex, which would refuse a new global. GetMyWidth and
    // GetMyX compare equal because both names hold the same function. The "float" for GetLife
    // shows that the API replaced the chunk's version, which returned a string.
    ASSERT_TRUE(Run(e, check +
                           "rawset(_G, 'result', tostring(ok) .. ',' .. tostring(GetMyWidth == GetMyX) .. ','"
                           " .. tostring(GetMyHeight == GetMyY) .. ',' .. math.type(__INDEX__) .. ','"
                           " .. __INDEX__ .. ',' .. math.type(GetLife()) .. ',' .. math.type(GetMyX()))"));
    // The 1 is the zero-based place of the second enemy in the list.
    EXPECT_EQ(Global(e, "result"), "true,true,true,integer,1,float,float");
}

// Run discards results, so each snippet stores them in globals, and the text form shows the
// number's kind: "3.0" is a float, "3" would be an integer. GetLife ignores its argument, and the
// width and height getters answer with the position.
TEST_F(Level, GettersAnswerForTheCurrentEnemy) {
    Load({Fish(), Chunk("fish", 12.5, 3, "RIGHT", "IDLE")});
    CEntity& e = level->enemies[1];
    Run(e, "a = GetLife(); b = GetLife(99); x = GetMyX(); y = GetMyY(); w = GetMyWidth(); h = GetMyHeight()"
           "; r = SetLife(3)");
    EXPECT_EQ(Global(e, "a"), "3.0");
    EXPECT_EQ(Global(e, "b"), "3.0");
    EXPECT_EQ(Global(e, "x"), "12.5");
    EXPECT_EQ(Global(e, "y"), "3.0");
    EXPECT_EQ(Global(e, "w"), "12.5");
    EXPECT_EQ(Global(e, "h"), "3.0");
    // Assigning from a call without results stores nil, which Global reads as "".
    EXPECT_EQ(Global(e, "r"), "");  // no result
    Run(e, "k = math.type(LoadEntity('effect')) .. LoadEntity('effect')");
    // Both calls return entry 0, since nothing has marked it as playing.
    EXPECT_EQ(Global(e, "k"), "integer0");
    // An absent name loads nothing.
    Run(e, "n = math.type(LoadEntity()) .. LoadEntity({})");
    EXPECT_EQ(Global(e, "n"), "integer-1");
    EXPECT_EQ(level->registry->entries.size(), 1u);
}

struct Conversion {
    const char* argument;
    int32_t life;
};
// Only whole values count, whether number or text: "'4.0'" gives 4, while 2.5 gives 0 and is not
// cut to 2. Larger values keep their low 32 bits, so 2^32 + 3 gives 3. The empty argument stands
// for a call with none.
const Conversion kWhole[] = {{"2.5", 0}, {"'4'", 4},      {"'4.0'", 4}, {"nil", 0},
                             {"", 0},    {"2^32 + 3", 3}, {"7.0", 7},   {"{}", 0},
                             {"-1", -1}, {"'2.5'", 0},    {"true", 0}};

TEST_F(Level, WholeConversionOfSetLife) {
    Load({Fish()});
    CEntity& e = level->enemies[0];
    for (const Conversion& c : kWhole) {
        // No row expects 99, so a call that left the life alone would fail.
        e.life = 99;
        Run(e, std::string("SetLife(") + c.argument + ")");
        EXPECT_EQ(e.life, c.life) << c.argument;
    }
}

// The target is chosen by __INDEX__, not by whose interpreter runs the code. With two enemies only
// 0 and 1 are valid. 2^40 is in the list because its low 32 bits are zero: cut to 32 bits before
// the range check, it would name the first enemy.
TEST_F(Level, IndexOutsideTheListActsOnNothing) {
    Load({Fish(), Fish()});
    CEntity& e = level->enemies[0];
    for (const char* index : {"2", "-1", "'x'", "1.5", "nil", "2^40", "{}"}) {
        level->enemies[1].life = 3;
        Run(e, std::string("__INDEX__ = ") + index +
                   "; SetLife(50); l = GetLife(); x = GetMyX(); ZeroForce(); ApplyForce(1, 1);"
                   " ApplyVelocity(1, 1); SetTrasform(1, 1)");
        // With no current enemy the getters still return a float zero, and both enemies keep their
        // life of 3.
        EXPECT_EQ(Global(e, "l"), "0.0") << index;
        EXPECT_EQ(Global(e, "x"), "0.0") << index;
        EXPECT_EQ(level->enemies[0].life, 3) << index;
        EXPECT_EQ(level->enemies[1].life, 3) << index;
    }
    Run(e, "__INDEX__ = 1.0; SetLife(8)");  // a whole float names position 1
    // The code ran in the first enemy's interpreter but changed the second one.
    EXPECT_EQ(level->enemies[1].life, 8);
}

TEST_F(Level, BodyOperationsAndFacingFromSigns) {
    Load({Chunk("fish", 10, 10, "LEFT", "IDLE")});
    CEntity& e = level->enemies[0];
    b2Body* body = e.body;

    e.up = true;
    Run(e, "ApplyForce(0, 0)");
    // Zero counts as right and down: the entity started out facing left and up, and a force of (0,
    // 0) turned it both ways.
    EXPECT_TRUE(e.right && !e.left && e.down && !e.up);
    Run(e, "ApplyForce(-1, 0)");
    EXPECT_TRUE(e.left && !e.right && e.down);

    // A sleeping body shows which calls wake it: ZeroForce leaves it asleep, ApplyVelocity does
    // not.
    body->SetAwake(false);
    Run(e, "ZeroForce()");
    EXPECT_FALSE(body->IsAwake());
    Run(e, "ApplyVelocity(1, 0)");
    EXPECT_TRUE(body->IsAwake());

    Run(e, "ApplyVelocity(-0.5, 2.7)");
    // Speeds are cut toward zero, -0.5 to 0 and 2.7 to 2. Facing follows the cut value, so -0.5
    // turns the entity right.
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 0);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, 2);
    EXPECT_TRUE(e.right && e.down);
    // Cut from the script's own number: a float of it would round to -1.
    Run(e, "ApplyVelocity(-0.99999999, 0.5)");
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 0);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, 0);
    EXPECT_TRUE(e.right && !e.left && e.down);
    // Sets the velocity back to (0, 2), which the check after SetTrasform relies on.
    Run(e, "ApplyVelocity(-0.5, 2.7)");

    Run(e, "SetTrasform(12.5, 3)");
    EXPECT_FLOAT_EQ(body->GetPosition().x, 12.5f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 3);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, 2);  // velocity kept

    // Nothing non-finite or beyond any sane size reaches the world.
    Run(e, "ApplyForce(1/0, 0); ApplyForce(0/0, 1); ApplyForce(1e300, 1e300); ApplyVelocity(1/0, -1/0);"
           " ApplyVelocity(1e300, 0); SetTrasform(0/0, 1); SetTrasform(1e39, 0); ApplyVelocity('x', {})");
    // Neither SetTrasform call moved the body; 1e39 is finite as a double but exceeds the largest
    // float, about 3.4e38.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 12.5f);
    // Box2D applies stored forces only during a step, so a bad one would not reach the position
    // until now.
    for (int i = 0; i < 3; ++i) engine->world->Step(1.0f / 60, 6, 2);
    EXPECT_TRUE(std::isfinite(body->GetPosition().x) && std::isfinite(body->GetPosition().y));
}

TEST_F(Level, FinalizersAtCloseFindTheApiInert) {
    // An object kept alive by the chunk, collected when its interpreter
    // closes, that calls the API then: the entity is half released.
    const std::string gc =
        "keep = setmetatable({}, {__gc = function() SetLife(7); GetMyX(); ZeroForce();"
        " LoadEntity('effect'); ApplyForce(1, 1); __INDEX__ = 1; SetLife(9) end})";
    Load({Chunk("fish", 10, 10, "RIGHT", "IDLE", gc), Chunk("fish", 20, 10, "RIGHT", "IDLE", gc)});
    // Destroying the first entity closes its interpreter, which runs the finalizer. Its last lines
    // aim at index 1, the second enemy, which is still whole, so the life of 3 checked next proves
    // that SetLife(9) did nothing.
    level->enemies[0].Destroy();
    EXPECT_EQ(level->enemies[1].life, 3);
    // An entry here would mean LoadEntity had still worked during the close.
    EXPECT_TRUE(level->registry->entries.empty());
    // The destroyed entity is still in the list, but can no longer be found by name.
    EXPECT_EQ(level->FindEnemy("Enemy1"), nullptr);
    level->enemies[1].Destroy();
    // Emptying the list leaves TearDown no entity to destroy a second time.
    level->enemies.clear();
}

}  // namespace
}  // namespace enttest
