// Timers and the level clock, statuses by name, the diagnostic print,
// sounds, the player's death, skin, ammunition and coins, effect animations,
// the light and the end of the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ScriptFixture.h"
#include "engine/CEngine.h"
#include "engine/CTimer.h"
#include "engine/ResourceEntry.h"
#include "game/CEntity.h"
#include "game/CEntityRegistry.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/EntityType.h"
#include "platform/audio/AudioTestHooks.h"

namespace scripttest {
namespace {

using ControlTest = ScriptTest;

// SetLife only stores the value; the enemy leaves the list in UpdateEnemies, so a script can
// finish its run after ending its own enemy. The limit is 1: 0.5 is already too little.
TEST_F(ControlTest, LifeBelowOneRemovesTheEnemyAtTheNextUpdate) {
    const struct {
        const char* call;
        bool removed;
    } rows[] = {{"SetLife(0)", true}, {"SetLife(-5)", true}, {"SetLife(0.5)", true}, {"SetLife(1)", false}};
    for (const auto& row : rows) {
        Build(30, 30, {{"imp", 5, 5}, {"rock", 10, 5}});
        Run(0, row.call);
        EXPECT_EQ(level->enemies.size(), 2u) << row.call;
        level->UpdateEnemies();
        ASSERT_EQ(level->enemies.size(), row.removed ? 1u : 2u) << row.call;
        // The one left is renumbered for its script.
        if (row.removed) {
            // Index 0 now means the former second enemy. It is still found under the name Enemy2,
            // while its script's __INDEX__ has changed from 1 to 0.
            EXPECT_EQ(Eval(0, "GetEnemyType('Enemy2'), __INDEX__, GetMyX()"), "rock,0,10.0");
        }
    }
}

TEST_F(ControlTest, TimerOverAgainstTheClock) {
    Build(30, 30, {{"imp", 5, 5}});
    // Never started: true on every call, and it stays stopped.
    EXPECT_EQ(Eval(0, "TimerOver(), TimerOver()"), "true,true");
    EXPECT_FALSE(level->enemies[0].timer->running);

    Run(0, "StartTimer(1000)");
    // The interval has to be exceeded, not just reached: 1000 ms after the start is still false
    // and 1001 is true. A true answer restarts the timer from that moment, so the next call is
    // false and the same pattern repeats.
    const struct {
        uint32_t advance;
        const char* over;
    } steps[] = {{0, "false"}, {1000, "false"}, {1, "true"}, {0, "false"}, {1000, "false"}, {1, "true"}};
    for (const auto& step : steps) {
        clock.advance(step.advance);
        EXPECT_EQ(Eval(0, "TimerOver()"), step.over) << clock.now();
    }

    // The interval is cut from the script's own number.
    const struct {
        const char* call;
        uint32_t interval;
    } intervals[] = {{"StartTimer(16777217)", 16777217}, {"StartTimer(999.99999999)", 999},
                     {"StartTimer(0/0)", 0}, {"StartTimer(1e12)", INT32_MAX}};
    for (const auto& row : intervals) {
        Run(0, row.call);
        EXPECT_EQ(level->enemies[0].timer->interval, row.interval) << row.call;
    }

    // -1 is the largest interval, which never passes.
    Run(0, "StartTimer(-1)");
    // As an unsigned 32-bit number -1 is 4294967295, so this advance stays far below the interval.
    clock.advance(100000000);
    EXPECT_EQ(Eval(0, "TimerOver()"), "false");
}

TEST_F(ControlTest, TicksRunOnThroughStopGame) {
    Build(30, 30, {{"imp", 5, 5}});
    clock.advance(250);
    // The script API hands numbers back as Lua floats, hence the ".0" in the expected text.
    EXPECT_EQ(Eval(0, "GetTicks()"), "250.0");
    Run(0, "StopGame()");
    EXPECT_TRUE(level->paused);
    // Runs an update while paused, so that anything which stopped the level clock there would show
    // in the next reading: 250 + 500 = 750.
    level->Update();  // the pause page
    clock.advance(500);
    EXPECT_EQ(Eval(0, "GetTicks()"), "750.0");

    // A stopped clock reads 0 instead of its last value.
    level->levelClock->Stop();
    EXPECT_EQ(Eval(0, "GetTicks()"), "0.0");
    // The timer value is passed on as stored, negative numbers included.
    level->shownSeconds = -4;
    EXPECT_EQ(Eval(0, "GetLevelTimer()"), "-4.0");
    Run(0, "SetGameOver()");
    EXPECT_TRUE(level->levelDone);
}

TEST_F(ControlTest, CoinsOverTheUnlockedLevels) {
    Build(30, 30, {{"imp", 5, 5}});
    const int32_t coins[] = {1, 0, 1, 1};
    std::copy(std::begin(coins), std::end(coins), save.levelCoin);
    // The coins of the first unlocked levels are added up: three levels give 1 + 0 + 1 = 2. A
    // count far above the four entries set here gives 3, and zero or a negative count adds
    // nothing.
    const struct {
        int32_t unlocked;
        const char* count;
    } rows[] = {{3, "2.0"}, {40, "3.0"}, {0, "0.0"}, {-5, "0.0"}};
    for (const auto& row : rows) {
        save.unlockedCount = row.unlocked;
        EXPECT_EQ(Eval(0, "GetCoinCount()"), row.count) << row.unlocked;
    }
}

TEST_F(ControlTest, StatusAndKindByName) {
    Build(30, 30, {{"imp", 5, 5}, {"rock", 10, 5}});
    // The rows run in order on the same enemies. A status left out is stored as nil, and in the
    // last row the unknown and missing names must leave the HIT of Enemy2 alone.
    const struct {
        const char* code;
        const char* result;  // of GetStatus('Enemy2'), GetEnemyType of the same name, after code
    } rows[] = {
        {"SetStatus('Enemy2', 'RAGE')", "RAGE"},
        {"SetStatus('Enemy2', 5)", "5"},
        {"SetStatus('Enemy2')", "nil"},
        {"SetStatus('Enemy2', 'HIT') SetStatus('Enemy9', 'RAGE') SetStatus(nil, 'RAGE')", "HIT"},
    };
    for (const auto& row : rows) {
        Run(0, row.code);
        EXPECT_EQ(Eval(0, "GetStatus('Enemy2')"), row.result) << row.code;
    }
    // Set by the enemy itself to something that is no text: nil.
    Run(1, "status = {}");
    EXPECT_EQ(Eval(0, "GetStatus('Enemy2')"), "nil");
    // A number of its own comes as its text.
    for (const char* number : {"5", "2.5", "3.0"}) {
        Run(1, std::string("status = ") + number);
        EXPECT_EQ(Eval(0, "GetStatus('Enemy2'), type(GetStatus('Enemy2'))"), std::string(number) + ",string");
    }
    // The caller may name itself.
    Run(0, "SetStatus('Enemy1', 'DEATH')");
    // math.type gives nil for anything but a number, so the second value confirms that a text
    // comes back.
    EXPECT_EQ(Eval(0, "GetStatus('Enemy1'), math.type(GetStatus('Enemy1'))"), "DEATH,nil");
    // From a coroutine, whose thread is not the interpreter's own.
    EXPECT_EQ(Eval(0, "coroutine.wrap(function() return GetStatus('Enemy1'), GetStatus('Enemy2') end)()"),
              "DEATH,3.0");

    // A name without an enemy gives empty text, unlike an enemy whose status is no text, which
    // gave nil above. An unknown kind reads as "object".
    EXPECT_EQ(Eval(0, "GetStatus('Enemy9'), GetStatus(nil), GetStatus('Enemy')"), ",,");
    EXPECT_EQ(Eval(0, "GetEnemyType('Enemy2'), GetEnemyType('Enemy9'), GetEnemyType()"),
              "rock,object,object");
}

TEST_F(ControlTest, StatusLookupsInARingOfEnemiesEnd) {
    // Each enemy's status lives behind a metamethod that asks the next one:
    // every lookup goes round the ring, through one interpreter after another.
    const struct {
        const char* name;
        const char* hook;  // %s is the next enemy's name
        const char* call;
    } rows[] = {
        {"reads", "__index = function(t, k) if k == 'status' then return GetStatus('%s') end end",
         "return GetStatus('Enemy2')"},
        {"writes", "__newindex = function(t, k, v) if k == 'status' then SetStatus('%s', v) end end",
         "SetStatus('Enemy2', 'RAGE') return GetStatus('Enemy2')"},
    };
    // Long enough that lookups nested through every interpreter would go deep before they came
    // back to the start.
    const int count = 150;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Build(30, 30, std::vector<Enemy>(count, Enemy{"imp", 5, 5}));
        for (int i = 0; i < count; ++i) {
            char hook[160];
            // The next enemy's number wraps round: index 0 asks Enemy2, and index 149 gives (149 +
            // 1) % 150 + 1 = 1, which closes the ring.
            std::snprintf(hook, sizeof hook, row.hook, ("Enemy" + std::to_string((i + 1) % count + 1)).c_str());
            // Lua calls __index and __newindex only for keys the table lacks, so the plain status
            // has to be removed first, without triggering a metamethod.
            Run(i, std::string("rawset(_G, 'status', nil) setmetatable(_G, {") + hook + "})");
        }
        // The lookup has to end with nil rather than recurse without limit. The code is wrapped in
        // a function so that its statements can stand where Eval takes an expression.
        EXPECT_EQ(Eval(0, std::string("(function() ") + row.call + " end)()"), "nil");
        level->Update();  // the entities' own status reads go round too
    }
}

TEST_F(ControlTest, GlobalsTableTakenAwayLeavesTheApiInert) {
    // The debug library can drop the globals table from the registry: while
    // the enemy spawns (its status is read through a metamethod) and later.
    const std::string drop = "debug.getregistry()[2] = nil";
    LoadLevel(playertest::PlayerAt(600, 600),
              {playertest::Chunk("imp", 5, 5, "IDLE"),
               playertest::Chunk("imp", 8, 5, "IDLE",
                                 "status = nil setmetatable(_G, {__index = function(t, k)"
                                 " if k == 'status' then " + drop + " end end})")});
    ASSERT_EQ(level->enemies.size(), 2u);
    // The registry and the globals table are held in locals first, so that the script can store
    // its result and put the table back at the end, where Global can read it.
    Run(0, "local r, g = debug.getregistry(), _G " + drop +
               " SetLife(7) g.x = GetMyX() ZeroForce() TimerOver() r[2] = g");
    // The calls did nothing: the life is still 3, not 7, and GetMyX answered 0 although the enemy
    // stands at 5.
    EXPECT_EQ(level->enemies[0].life, 3);
    EXPECT_EQ(Global(0, "x"), "0.0");
    level->Update();
}

TEST_F(ControlTest, DumpWritesTheTextBetweenStarLines) {
    Build(30, 30, {{"imp", 5, 5}});
    const std::string stars = std::string(29, '*') + "\n";
    // Numbers keep their Lua form, so 3.0 does not shorten to 3, and a missing argument prints
    // empty text.
    const struct {
        const char* argument;
        const char* text;
    } rows[] = {{"5", "5"}, {"2.5", "2.5"}, {"3.0", "3.0"}, {"'hi there'", "hi there"}, {"", ""}};
    for (const auto& row : rows) {
        testing::internal::CaptureStdout();
        Run(0, std::string("Dump(") + row.argument + ")");
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  stars + "DUMP::<" + row.text + ">\n" + stars);
    }
}

TEST_F(ControlTest, PlaySoundOnTheEffectsGroup) {
    Build(30, 30, {{"imp", 5, 5}});
    // Finds the first playing channel of a sound. When there is none, it returns an entry with
    // null pointers, so a group check fails instead of reading through a missing channel.
    const auto channelOf = [this](FMOD::Sound* sound) {
        for (const auto& channel : platform::audiotest::PlayingChannels(engine->fmodSystem))
            if (channel.sound == sound) return channel;
        return platform::audiotest::ChannelInfo{nullptr, nullptr, false, 0};
    };

    const size_t cachedBefore = engine->soundCache.size();
    Run(0, "PlaySound('sfx/bubble.ogg', 1)");
    FMOD::Sound* bubble = Cached("sfx/bubble.ogg");
    ASSERT_NE(bubble, nullptr);
    const auto looped = channelOf(bubble);
    EXPECT_EQ(looped.group, engine->effectsGroup);
    EXPECT_TRUE(looped.loop);
    // One new cache entry for one new file.
    EXPECT_EQ(engine->soundCache.size(), cachedBefore + 1);

    // Starts over, since channelOf takes the first match and a looped channel still playing from
    // above would hide the new one. The sound is looked up again for the same reason.
    Build(30, 30, {{"imp", 5, 5}});
    Run(0, "PlaySound('sfx/bubble.ogg', 0)");
    bubble = Cached("sfx/bubble.ogg");
    EXPECT_EQ(channelOf(bubble).group, engine->effectsGroup);
    EXPECT_FALSE(channelOf(bubble).loop);

    // A name too long to cache is not even read; a missing file or none plays nothing.
    const size_t playing = platform::audiotest::PlayingChannels(engine->fmodSystem).size();
    const size_t cached = engine->soundCache.size();
    Run(0, "PlaySound(string.rep('s', 300), 1)");
    EXPECT_EQ(engine->soundCache.size(), cached);
    Run(0, "PlaySound('sfx/none.ogg', 1) PlaySound(nil, 1)");
    EXPECT_EQ(platform::audiotest::PlayingChannels(engine->fmodSystem).size(), playing);
}

TEST_F(ControlTest, PlayerDeathEndsThePlayer) {
    // What is named as the killer makes no difference to the outcome: a known kind, an unknown one
    // and none at all end alike.
    for (const char* call : {"PlayerDeath('bolt')", "PlayerDeath('nowhere')", "PlayerDeath('still')", "PlayerDeath()"}) {
        SCOPED_TRACE(call);
        Build(30, 30, {{"imp", 5, 5}});
        player->state = CPlayer::kAwake;
        Run(0, call);
        // The script call starts the dying state; the player is dead only once that animation has
        // ended, which the test brings about by hand.
        EXPECT_EQ(player->state, CPlayer::kDying);
        EXPECT_EQ(Slot(), 18);
        EndAnimation();
        InputState none;
        player->OnAnimationEnd(&none);
        EXPECT_EQ(player->state, CPlayer::kDead);
    }
}

TEST_F(ControlTest, SkinAndAmmunition) {
    Build(30, 30, {{"imp", 5, 5}});
    // The order matters: a name's position is the skin number it stands for.
    const char* const names[] = {"normal", "robot", "athlete", "junior", "zombie", "ancestor"};
    for (int skin = 0; skin < 6; ++skin) {
        g_playerSkin = skin;
        EXPECT_EQ(Eval(0, "GetPlayerSkin()"), names[skin]);
    }
    for (int skin : {6, -1}) {
        g_playerSkin = skin;
        // Outside 0 to 5 the function returns no value at all. Counting the results tells this
        // apart from a returned nil, which would count as 1.
        EXPECT_EQ(Eval(0, "select('#', GetPlayerSkin())"), "0") << skin;
    }
    g_playerSkin = 0;
    EXPECT_EQ(Eval(0, "GetBulletCount()"), "0.0");
    // The same ammunition added twice counts as two bullets.
    player->AddAmmo("piranha_ammo", 14);
    player->AddAmmo("piranha_ammo", 14);
    EXPECT_EQ(Eval(0, "GetBulletCount()"), "2.0");
}

TEST_F(ControlTest, EffectAnimationsPlayWhereTheScriptSays) {
    Build(30, 30, {{"imp", 5, 5}});
    // Both indexes stay in globals of the first enemy's interpreter, so the code in the rows can
    // use them by name.
    Run(0, "bolt = LoadEntity('bolt') food = LoadEntity('food')");
    const int32_t bolt = std::stoi(Global(0, "bolt"));
    const int32_t food = std::stoi(Global(0, "food"));
    EXPECT_EQ(food, bolt + 1);
    // Positions are cut toward zero, so 3.7 becomes 3 and -2.2 becomes -2, and values outside the
    // 32-bit range stop at its ends. As with the timers, 16777217 shows that no float lies in
    // between.
    const struct {
        const char* code;
        int32_t index;  // the entry looked at
        bool playing;
        int32_t x, y;
    } rows[] = {
        {"PlayEntityAnimation(bolt, 3.7, -2.2)", bolt, true, 3, -2},
        {"PlayEntityAnimation(bolt, 1e20, -1e20)", bolt, true, INT32_MAX, INT32_MIN},
        {"PlayEntityAnimation(bolt, 16777217, -0.99999999)", bolt, true, 16777217, 0},
        // The kind has no strip in its first slot.
        {"PlayEntityAnimation(food, 3, 4)", food, false, -1, -1},
    };
    for (const auto& row : rows) {
        Run(0, row.code);
        const EntityType* entry = level->registry->Entry(row.index);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->playing, row.playing) << row.code;
        EXPECT_EQ(entry->x, row.x) << row.code;
        EXPECT_EQ(entry->y, row.y) << row.code;
    }
    // Indexes never handed out name nothing.
    const size_t entries = level->registry->entries.size();
    // One past the last entry, below the first, and 2^40 + bolt, whose low 32 bits equal bolt:
    // cutting the index to 32 bits without a range check would play the wrong entry.
    Run(0, "PlayEntityAnimation(food + 1, 1, 1) PlayEntityAnimation(-1, 1, 1)"
           " PlayEntityAnimation(2^40 + bolt, 1, 1)");
    EXPECT_EQ(level->registry->entries.size(), entries);
    // A playing entry is not handed out again.
    EXPECT_EQ(Eval(0, "LoadEntity('bolt')"), std::to_string(entries));
}

TEST_F(ControlTest, LightAndLantern) {
    Build(30, 30, {{"imp", 5, 5}});
    EXPECT_EQ(Eval(0, "GetPlayerLight()"), "150.0");
    // Both values are cut toward zero and limited to the 32-bit range, and the text '2' is
    // accepted as a number. The row that starts with SetLight(2) does so to make the change to 0
    // visible.
    const struct {
        const char* code;
        int32_t lightOn, radius;
    } rows[] = {
        {"SetLight(0.7) SetPlayerLight(220.9)", 0, 220},
        {"SetLight(1) SetPlayerLight(-3.5)", 1, -3},
        {"SetLight('2') SetPlayerLight(1e12)", 2, INT32_MAX},
        // Cut from the script's own number, not from a float of it.
        {"SetLight(0.99999999) SetPlayerLight(16777217)", 0, 16777217},
        {"SetLight(2) SetLight(-0.99999999) SetPlayerLight(-16777217.5)", 0, -16777217},
        {"SetLight(0/0) SetPlayerLight(-1e12)", 0, INT32_MIN},
    };
    for (const auto& row : rows) {
        Run(0, row.code);
        EXPECT_EQ(level->lightOn, row.lightOn) << row.code;
        EXPECT_EQ(level->lanternRadius, row.radius) << row.code;
    }
    // The lowest radius comes back exactly, again as a Lua float.
    EXPECT_EQ(Eval(0, "GetPlayerLight()"), std::to_string(INT32_MIN) + ".0");
}

}  // namespace
}  // namespace scripttest
