// What a scripted entity's frame delivers: status events, contacts, the
// damage cycle, animation choice and facing.
#include <box2d/box2d.h>
#include <lua.hpp>

#include <climits>
#include <cmath>
#include <ostream>
#include <string>

#include "EntityFixture.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"

namespace enttest {
namespace {

struct StatusCase {
    const char* label;
    const char* status;
    const char* extra;   // more chunk code
    const char* events;  // the log after one frame
};

const StatusCase kStatusCases[] = {
    {"idle", "IDLE", "", "I"},
    {"idle turning to rage", "IDLE", "function OnIdle() log = log .. 'I'; status = 'RAGE' end", "IR"},
    {"one character fires all four in order", "X", "", "DIHR"},
    {"DEATX counts as DEATH", "DEATX", "", "D"},
    {"hit", "HIT", "", "H"},
    // A number set during the frame is read as its text: "7" matches everything.
    {"a number reads as its text", "DEATH", "function OnDeath() log = log .. 'D'; status = 7 end", "DIHR"},
    {"a word of the script's own", "SWIM", "", ""},
    {"empty", "", "", ""},
    {"no OnRage defined", "RAGE", "OnRage = nil", ""},
    {"failing event", "IDLE", "function OnIdle() log = log .. 'I'; error('x') end", "I"},
    // Reads of unset globals raise through the script's own __index: unset.
    {"raising __index on the globals", "IDLE",
     "status = nil; setmetatable(_G, {__index = function() error('no such global') end})", ""},
};

// A case shows as its label, in test listings as in failure messages.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.label; }

class StatusEvents : public Level, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusEvents, OneFrameFiresTheMatchingEventsAndEmptiesTheStack) {
    const StatusCase& c = GetParam();
    Load({Chunk("fish", 10, 10, "RIGHT", c.status, c.extra)});
    ASSERT_EQ(level->enemies.size(), 1u);
    Run(level->enemies[0], "log = ''");
    level->UpdateEnemies();
    CEntity& e = level->enemies[0];
    EXPECT_EQ(Global(e, "log"), c.events);
    EXPECT_EQ(lua_gettop(e.script->state), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, StatusEvents, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) {
                             std::string n;
                             for (const char* p = info.param.label; *p; ++p)
                                 n += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST_F(Level, StatusMatchIsTheStatusLessItsLastCharacter) {
    Load({Chunk("fish", 10, 10, "RIGHT", "IDLE")});
    CEntity& e = level->enemies[0];
    struct {
        const char* status;
        const char* name;
        bool match;
    } cases[] = {{"DEATH", "DEATH", true},  {"DEATHS", "DEATH", true}, {"DE!", "DEATH", true},
                 {"X", "RAGE", true},       {"", "RAGE", false},       {"RAGEX", "RAGE", true},
                 {"RAGEXY", "RAGE", false}, {"IDLE", "HIT", false}};
    for (const auto& c : cases) {
        e.script->SetStatus(c.status);
        EXPECT_EQ(e.IsStatus(c.name), c.match) << c.status << " vs " << c.name;
    }
    EXPECT_FALSE(e.IsStatus(nullptr));
}

TEST_F(Level, FinalizersThatRaiseNeverReachTheProcess) {
    // The first hit drops many objects whose finalizers raise and makes the
    // collector eager; with the direction a new number every frame, the
    // collections then run inside the program's own reads (the number's
    // conversion to a new text), outside any event.
    Load({Chunk("fish", 10, 10, "RIGHT", "IDLE",
                "direction = 7.123456789\n"
                "local armed = false\n"
                "local mt = {__gc = function() if armed then error('finalizer') end end}\n"
                "keep = {} for i = 1, 5000 do keep[i] = setmetatable({}, mt) end\n"
                "function OnHit()\n"
                "  if keep then keep = nil armed = true\n"
                "    collectgarbage('setpause', 0) collectgarbage('setstepmul', 1000000) end\n"
                "  direction = direction + 1 log = 'ok'\n"
                "  collectgarbage('restart')  -- no credit left: the next allocation collects\n"
                "end")});
    for (int frame = 0; frame < 300; ++frame) {
        level->enemies[0].Damage(0);
        level->UpdateEnemies();
    }
    EXPECT_EQ(Global(level->enemies[0], "log"), "ok");
}

TEST_F(Level, DamageCycleFromHitToRemoval) {
    Load({Chunk("fish", 10, 10, "RIGHT", "IDLE")});
    CEntity* e = &level->enemies[0];
    ASSERT_EQ(e->life, 3);

    e->Damage(1);
    EXPECT_EQ(e->life, 2);
    EXPECT_EQ(Global(*e, "status"), "HIT");
    EXPECT_EQ(e->animation, e->animations[5]);

    EndStrips();
    level->UpdateEnemies();
    e = &level->enemies[0];
    EXPECT_EQ(Global(*e, "status"), "RAGE");
    EXPECT_EQ(e->animation, e->animations[3]);

    e->Damage(3);
    EXPECT_EQ(e->life, 1);
    EXPECT_EQ(Global(*e, "status"), "DEATH");
    level->UpdateEnemies();
    e = &level->enemies[0];
    ASSERT_EQ(e->animation, e->animations[7]);
    // Centred on the 40x30 rage frame it replaced.
    EXPECT_EQ(e->animation->offsetX, (40 - 60) / 2);
    EXPECT_EQ(e->animation->offsetY, (30 - 50) / 2);

    e->Damage(5);  // a hit during death changes nothing
    EXPECT_EQ(e->life, 1);
    EXPECT_EQ(Global(*e, "status"), "DEATH");

    EndStrips();
    level->UpdateEnemies();
    EXPECT_EQ(level->enemies[0].life, 0);
    level->UpdateEnemies();
    EXPECT_TRUE(level->enemies.empty());
}

TEST_F(Level, DamageWithoutHitStripsOnlyLowersLife) {
    Load({Chunk("nohit", 10, 10, "LEFT", "IDLE")});
    CEntity& e = level->enemies[0];
    CAnimation* before = e.animation;
    e.Damage(1);
    EXPECT_EQ(e.life, 2);
    EXPECT_EQ(Global(e, "status"), "IDLE");
    EXPECT_EQ(e.animation, before);
}

TEST_F(Level, DamageKeepsLifeInRangeForExtremeValues) {
    Load({Chunk("fish", 10, 10, "RIGHT", "IDLE")});
    CEntity& e = level->enemies[0];
    struct {
        int32_t life, points, after;
        const char* status;
    } cases[] = {{INT32_MIN, 1, 1, "DEATH"},
                 {INT32_MAX, -5, INT32_MAX, "HIT"},
                 {5, INT32_MIN, INT32_MAX, "HIT"},
                 {INT32_MAX, INT32_MAX, 1, "DEATH"}};
    for (const auto& c : cases) {
        e.script->SetStatus("IDLE");
        e.life = c.life;
        e.Damage(c.points);
        EXPECT_EQ(e.life, c.after) << c.life << " - " << c.points;
        EXPECT_EQ(Global(e, "status"), c.status);
    }
}

TEST_F(Level, DeathWithoutDeathStripsStillEndsTheEntity) {
    Load({Chunk("coin", 10, 10, "RIGHT", "DEATH")});
    CEntity* e = &level->enemies[0];
    CAnimation* before = e->animation;
    level->UpdateEnemies();
    e = &level->enemies[0];
    EXPECT_EQ(e->animation, before);
    EndStrips();
    level->UpdateEnemies();
    EXPECT_EQ(level->enemies[0].life, 0);
}

TEST_F(Level, EmptySlotsKeepTheCurrentStrip) {
    // "coin" has idle strips only; "effect" has a single strip in slot 0, so
    // facing right it starts without any.
    struct {
        const char* kind;
        const char* status;
        int lifeAfter;
    } cases[] = {{"coin", "RAGE", 3}, {"effect", "IDLE", 3},
                 {"effect", "RAGE", 3}, {"effect", "DEATH", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.status);
        Load({Chunk(c.kind, 10, 10, "RIGHT", c.status)});
        CAnimation* before = level->enemies[0].animation;
        level->UpdateEnemies();
        EXPECT_EQ(level->enemies[0].animation, before);
        EndStrips();
        level->UpdateEnemies();
        EXPECT_EQ(level->enemies[0].animation, before);
        EXPECT_EQ(level->enemies[0].life, c.lifeAfter);
        for (CEntity& e : level->enemies) e.Destroy();
        level->enemies.clear();
    }
}

TEST_F(Level, UnscriptedEntityIsOnlyPlaced) {
    // As the hunt target: placed by its body and the camera, nothing else.
    Load({Chunk("fish", 10.5, 20.25, "RIGHT", "RAGE")});
    CEntity& e = level->enemies[0];
    e.noScript = true;
    CAnimation* before = e.animation;
    EndStrips();
    e.Update(30, 7);
    EXPECT_EQ(e.screenX, 10.5 * 20 - 40 / 2 - 30);
    EXPECT_EQ(e.screenY, static_cast<int>(20.25 * 20 - 30 / 2 - 7));
    EXPECT_EQ(Global(e, "log"), "");
    EXPECT_EQ(e.animation, before);
}

TEST_F(Level, FacingSequence) {
    Load({Chunk("fish", 10, 10, "LEFT", "IDLE")});
    CEntity* e = &level->enemies[0];
    EXPECT_EQ(e->animation, e->animations[0]);
    EXPECT_TRUE(e->left);
    EXPECT_FALSE(e->right);

    Run(*e, "direction = 'RIGHT'");
    level->UpdateEnemies();
    e = &level->enemies[0];
    EXPECT_TRUE(e->left);
    EXPECT_TRUE(e->right);  // read switches on, never off
    EndStrips();
    level->UpdateEnemies();
    e = &level->enemies[0];
    EXPECT_EQ(e->animation, e->animations[1]);  // idle tests right first

    Run(*e, "status = 'RAGE'");
    level->UpdateEnemies();
    e = &level->enemies[0];
    EXPECT_EQ(e->animation, e->animations[2]);  // the first rage strip tests left first
    EndStrips();
    level->UpdateEnemies();
    e = &level->enemies[0];
    EXPECT_EQ(e->animation, e->animations[3]);  // later rage strips test right first

    Run(*e, "status = 'DEATH'");
    level->UpdateEnemies();
    e = &level->enemies[0];
    EXPECT_EQ(e->animation, e->animations[6]);

    struct {
        const char* word;
        bool right, left, up, down;
    } words[] = {{"RIGHTWARDS", true, false, false, false}, {"LEFT", false, true, false, false},
                 {"UP", false, true, true, false},         {"DOWN", false, true, false, true},
                 {"SIDEWAYS", false, true, false, true}};
    e->right = e->left = e->up = e->down = false;
    for (const auto& w : words) {
        e->SetDirection(w.word);
        EXPECT_EQ(e->right, w.right) << w.word;
        EXPECT_EQ(e->left, w.left) << w.word;
        EXPECT_EQ(e->up, w.up) << w.word;
        EXPECT_EQ(e->down, w.down) << w.word;
    }
    e->SetDirection(nullptr);
    EXPECT_TRUE(e->down);
}

TEST_F(Level, CollisionArguments) {
    // Two dynamic fish overlapping, a third against a wall named as scenery.
    Load({Chunk("fish", 10, 10, "RIGHT", "WAIT"), Chunk("fish", 10.5, 10, "RIGHT", "WAIT"),
          Chunk("fish", 30, 10, "RIGHT", "WAIT")});
    AddBody("Object1", 30, 11);
    engine->world->Step(1.0f / 60, 6, 2);
    level->UpdateEnemies();
    auto& list = level->enemies;
    EXPECT_EQ(Global(list[0], "log"), "C(Enemy2)");
    EXPECT_EQ(Global(list[1], "log"), "C(Enemy1)");
    EXPECT_EQ(Global(list[2], "log"), "C(Object)");
}

// The player's body stands in the level for the test; it goes with the
// world's bodies at the end.
class RageDistance : public Level {
protected:
    void TearDown() override {
        level->player->body = nullptr;
        Level::TearDown();
    }
};

TEST_F(RageDistance, OnRageGetsTheDistanceToThePlayerAsAFloat) {
    struct Case {
        const char* what;
        float dx, dy;     // the player's offset from the entity, metres
        double distance;  // what OnRage receives
    };
    const Case cases[] = {
        {"on the entity", 0, 0, 0},
        {"three across, four down", 3, 4, 5},
        {"up and to the left", -6, -8, 10},
        {"a diagonal, rounded to a float", 1, 1, static_cast<float>(std::sqrt(2.0))},
        {"far away", 3000, 4000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load({Chunk("fish", 10, 10, "RIGHT", "RAGE", "function OnRage(d) dist = d kind = math.type(d) end")});
        level->player->body = AddBody("Player", 10 + c.dx, 10 + c.dy);
        level->UpdateEnemies();
        CEntity& e = level->enemies[0];
        EXPECT_EQ(e.script->GetNumber("dist"), c.distance);
        EXPECT_EQ(Global(e, "kind"), "float");
        // The next case starts from an empty level.
        e.Destroy();
        level->enemies.clear();
        ContactInfo::DestroyBody(level->player->body);
        level->player->body = nullptr;
    }
}

TEST_F(Level, PlayerContactThenOwnUpdateInOneFrame) {
    // The player's contact comes first, from the player's update, then the
    // entity's own update reports the player's body as "Object".
    AddBody("Player", 50, 10, true);
    Load({Chunk("fish", 50, 10.5, "RIGHT", "WAIT")});
    engine->world->Step(1.0f / 60, 6, 2);
    level->enemies[0].OnPlayerContact();
    level->UpdateEnemies();
    EXPECT_EQ(Global(level->enemies[0], "log"), "C(Player)C(Object)");
    EXPECT_EQ(lua_gettop(level->enemies[0].script->state), 0);
}

}  // namespace
}  // namespace enttest
