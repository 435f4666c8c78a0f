// The player's animation slots for the direction input, the end animations
// of the entity package and what follows their end: death, a door, the won
// hunt.
#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "PlayerFixture.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "engine/InputState.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/CPlayer.h"

namespace playertest {
namespace {

using AnimationTest = PlayerTest;

// Gives null when the cache holds no texture under that name, so a caller can compare the result
// without checking the entry first.
SDL_Texture* CachedTexture(CEngine* engine, const std::string& name) {
    ResourceEntry* entry = engine->FindCached(name.c_str(), ResourceEntry::kTexture);
    return entry ? entry->texture : nullptr;
}

// The rows pin one order of precedence. A dying player keeps its slot, skin 4 with two shots comes
// before frozen, frozen before near, and near before the plain directions. Among those, down wins
// over left and right: right and down together give 9, not 5. Up and down have no side of their
// own, so the facing flags decide it: up gives 7 facing right and 6 facing left.
TEST_F(AnimationTest, TheDirectionInputChoosesTheSlotByPriority) {
    const struct {
        const char* name;
        int skin, shots;
        bool frozen, near, facingLeft;
        int state;
        InputState input;  // left, right, up, down
        int slot;
    } rows[] = {
        {"right and down", 0, 0, false, false, false, CPlayer::kAwake, {0, 1, 0, 1}, 9},
        {"left and down", 0, 0, false, false, false, CPlayer::kAwake, {1, 0, 0, 1}, 8},
        {"up facing right", 0, 0, false, false, false, CPlayer::kAwake, {0, 0, 1, 0}, 7},
        {"up facing left", 0, 0, false, false, true, CPlayer::kAwake, {0, 0, 1, 0}, 6},
        {"skin 4 with two shots", 4, 2, false, false, false, CPlayer::kAwake, {0, 1, 0, 0}, 13},
        {"skin 4 with one shot", 4, 1, false, false, false, CPlayer::kAwake, {0, 1, 0, 0}, 5},
        {"loaded over frozen and near", 4, 2, true, true, false, CPlayer::kAwake, {1, 0, 0, 0}, 12},
        {"two shots of another skin", 0, 2, false, false, false, CPlayer::kAwake, {0, 1, 0, 0}, 5},
        {"frozen over near", 0, 0, true, true, false, CPlayer::kAwake, {0, 1, 0, 0}, 15},
        {"near the target", 0, 0, false, true, false, CPlayer::kAwake, {1, 0, 0, 0}, 10},
        {"down near, facing left", 0, 0, false, true, true, CPlayer::kAwake, {0, 0, 0, 1}, 10},
        {"dying ignores the input", 0, 0, false, false, false, CPlayer::kDying, {0, 1, 0, 1}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g_playerSkin = row.skin;
        LoadLevel(PlayerAt(400, 300));
        // The loaded strips depend on the number of shots held: with skin 4 and right pressed, one
        // shot still gives slot 5 and the second turns it into 13.
        for (int i = 0; i < row.shots; ++i) player->AddAmmo("piranha_ammo", 10.0f);
        player->frozen = row.frozen;
        player->nearTarget = row.near;
        player->left = row.facingLeft;
        player->right = !row.facingLeft;
        player->state = row.state;
        // Slot 1 is where the dying row must stay, and no other row expects it, so a call that did
        // nothing would fail all the awake rows.
        player->animation = player->animations[1];
        // Two unlike numbers, so that a stale draw position or swapped axes would show in the
        // checks below.
        player->screenX = 321;
        player->screenY = 123;
        // The rows are const and the call takes a pointer, so it gets a copy of its own.
        InputState input = row.input;
        player->ChooseAnimation(&input);
        EXPECT_EQ(Slot(), row.slot);
        // Unless resting, the sprite is drawn where the body is.
        EXPECT_EQ(player->drawX, 321);
        EXPECT_EQ(player->drawY, 123);
    }
}

// The three things that can follow the end of slot 18. They share the slot and the dying state, so
// the player's result has to come from what was touched.
enum class Ending { kTarget, kDoor, kDeath };

// Each row goes the whole way: one frame for the contact, which starts the strip, then the strip's
// end, then one more frame in which the result appears. Both facings are run because the side
// picks a different strip file but must not change the result.
TEST_F(AnimationTest, TheEndAnimationDecidesTheResultWhicheverWayThePlayerFaces) {
    const struct {
        const char* name;
        Ending ending;
        bool left;
    } rows[] = {
        {"target eaten, facing left", Ending::kTarget, true},
        {"target eaten, facing right", Ending::kTarget, false},
        {"door, facing left", Ending::kDoor, true},
        {"door, facing right", Ending::kDoor, false},
        {"death, facing left", Ending::kDeath, true},
        {"death, facing right", Ending::kDeath, false},
    };
    // The level behind the door. It is handed to the loader as level6/Config.xml, matching the
    // door script's levelIndex of 6.
    const std::string doorLevel = gametest::LevelXml(1280, 720, PlayerAt(100, 100));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each time the player touches the thing at its start.
        const char* kind = "food";
        if (row.ending == Ending::kTarget) {
            // The player's 400, 300 are pixels, at 20 to the metre, so its body is at 20, 15
            // metres. The first waypoint is put there and the target starts in contact.
            LoadLevel(PlayerAt(400, 300) + Waypoints({{20, 15}, {60, 15}}));
        } else if (row.ending == Ending::kDoor) {
            kind = "door";
            // The door is given the status RAGE at the start, the one in which touching it leads
            // on to the level in its script.
            LoadLevel(PlayerAt(400, 300), {Chunk("door", 20, 15, "RAGE", "levelIndex = 6\n")}, 0,
                      {{"level6/Config.xml", doorLevel}});
        } else {
            kind = "crab";
            LoadLevel(PlayerAt(400, 300), {Chunk("crab", 20, 15, "IDLE")});
        }
        // The facing is set after the load and before the first frame, because the contact in that
        // frame already picks the l_ or r_ strip.
        player->left = row.left;
        player->right = !row.left;
        Run(1);
        ASSERT_EQ(player->state, CPlayer::kDying);
        ASSERT_EQ(Slot(), 18);
        // The strip's path is built from the kind of thing touched, not from the player: a crab
        // met facing left gives crab/l_player1_death.png.
        const std::string strip =
            std::string(kind) + (row.left ? "/l_player1_death.png" : "/r_player1_death.png");
        EXPECT_EQ(player->animation->texture, CachedTexture(engine, strip));
        EXPECT_EQ(player->animation->frameCount, 4);
        EXPECT_EQ(player->animation->frameWidth, 96);  // the ".ini" sizes
        EXPECT_EQ(player->animation->frameHeight, 64);

        // Running out of strip changes nothing by itself. The result is drawn in the next update,
        // hence the extra frame.
        EndAnimation();
        Run(1);
        switch (row.ending) {
            case Ending::kTarget:
                // Eating finishes the hunt without loading anything yet: the target is gone, the
                // level is marked done, and the player is back in the idle slot of the side it
                // faced, 0 for left and 1 for right.
                EXPECT_TRUE(level->levelDone);
                EXPECT_EQ(level->huntTarget, nullptr);
                EXPECT_EQ(player->state, CPlayer::kAwake);
                EXPECT_EQ(Slot(), row.left ? 0 : 1);
                break;
            case Ending::kDoor:
                // The door has already replaced the level within that single frame, so these
                // checks read the new level's state, with its clock running and the door flag
                // cleared.
                EXPECT_EQ(level->levelNumber, 6);
                EXPECT_STREQ(level->levelName, "level6");
                EXPECT_EQ(player->state, CPlayer::kAwake);
                EXPECT_TRUE(level->levelClock->running);
                EXPECT_FALSE(player->door);
                EXPECT_EQ(Slot(), 1);  // the new level's idle
                break;
            case Ending::kDeath:
                // Death takes two frames: the first makes the player dead, and the count of deaths
                // goes up in the one after it.
                EXPECT_EQ(player->state, CPlayer::kDead);
                EXPECT_FALSE(player->hitTimer.running);
                Run(1);
                EXPECT_EQ(level->deaths, 1);
                break;
        }
    }
}

// Whatever the file says or lacks, the player must end up in slot 18 with a single frame that can
// run out. Without that the dying state would never be left and the game would hang there.
TEST_F(AnimationTest, AMissingOrMalformedFileStillEndsInOneFrame) {
    const std::string longKind(300, 'k');
    const struct {
        const char* name;
        std::string kind;
        // The fields are frame count, width, height and rate. One bad field is enough for the
        // fallback: "4,96,64,0" has a usable count of 4 and still gives one frame.
        const char* ini;  // null: no file
    } rows[] = {
        {"no file", "plain", nullptr},     {"empty file", "plain_empty", ""},
        {"no frames", "plain_frames", "0,96,64,10"}, {"no rate", "plain_rate", "4,96,64,0"},
        {"two numbers", "plain_short", "4,96"},     {"a kind longer than any field", longKind, nullptr},
        {"frames past any strip", "plain_long", "2147483647,96,64,10"},
    };
    Entries entities = EntityPackage();
    for (const auto& row : rows)
        if (row.ini) entities.push_back({row.kind + "/player1.ini", row.ini});
    // The package is reopened with the added files before any level is loaded. Rows with a null
    // ini add nothing, so their kind has no file to find.
    gametest::OpenPackage(g_entityPackage, "entity.pkg", entities);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoadLevel(PlayerAt(400, 300));
        player->state = CPlayer::kAwake;
        // Called directly, without a contact, so that the kind can be any text, even one of 300
        // characters.
        player->PlayEndAnimation(row.kind.c_str());
        // A second end animation replaces the first one's record.
        player->PlayEndAnimation(row.kind.c_str());
        ASSERT_EQ(Slot(), 18);
        EXPECT_EQ(player->animation->frameCount, 1);
        EXPECT_EQ(player->state, CPlayer::kDying);
        EndAnimation();
        // No direction is held, so nothing but the end of the strip can change the state.
        InputState none;
        player->OnAnimationEnd(&none);
        EXPECT_EQ(player->state, CPlayer::kDead);
    }
}

// With one shield, a crab takes it down to 0 and the player stays awake with no end strip. Food
// leaves it at 1 and plays slot 18, since eating the target is a win that a shield must not block.
TEST_F(AnimationTest, AShieldIsSpentInsteadOfAnyEndAnimationButTheEating) {
    const struct {
        const char* kind;
        int shieldsAfter;
        int state;
        bool played;
    } rows[] = {{"crab", 0, CPlayer::kAwake, false}, {"food", 1, CPlayer::kDying, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        LoadLevel(PlayerAt(400, 300));
        player->state = CPlayer::kAwake;
        player->shieldCount = 1;
        player->PlayEndAnimation(row.kind);
        EXPECT_EQ(player->shieldCount, row.shieldsAfter);
        EXPECT_EQ(player->state, row.state);
        EXPECT_EQ(Slot() == 18, row.played);
    }
}

// The end of the strip and the choice of the next one are separate steps. OnAnimationEnd goes to
// idle even with right still held, and the next ChooseAnimation brings slot 5 back with its timer
// running again.
TEST_F(AnimationTest, ASwimStripEndingWhileHeldTurnsIntoIdleForOneFrame) {
    LoadLevel(PlayerAt(400, 300));
    player->state = CPlayer::kAwake;
    InputState right;
    right.right = 1;
    player->ChooseAnimation(&right);
    ASSERT_EQ(Slot(), 5);
    EndAnimation();
    player->OnAnimationEnd(&right);
    EXPECT_EQ(Slot(), 1);
    player->ChooseAnimation(&right);
    EXPECT_EQ(Slot(), 5);
    EXPECT_TRUE(player->animation->timer->running);
}

// Shields are lost last taken first: with both present, Enemy2 gets DEATH and Enemy1 stays IDLE.
// Taking Enemy1 out of the list moves Enemy2 to another place, so a remembered position would miss
// it, while its name still finds it.
TEST_F(AnimationTest, ALostShieldIsFoundByItsNameWhereverTheListMovedIt) {
    const struct {
        const char* name;
        int removed;  // the number of the entity taken out before the loss; 0 none
        const char* first;
        const char* second;  // the statuses of the shields afterwards; "" gone
    } rows[] = {
        {"both still there", 0, "IDLE", "DEATH"},
        {"the other one removed before it", 1, "", "DEATH"},
        {"the last one taken removed", 2, "IDLE", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The two shields become Enemy1 and Enemy2 in this order, and the player takes them in the
        // same order below.
        LoadLevel(PlayerAt(400, 300), {Chunk("shield", 40, 15, "IDLE", "p_index = -1\n"),
                                       Chunk("shield", 60, 15, "IDLE", "p_index = -1\n")});
        Place(player->body, 40, 15);
        Run(2);
        ASSERT_EQ(player->shieldCount, 1);
        // Away first: the end of one contact clears the record of another.
        Place(player->body, 50, 40);
        Run(2);
        Place(player->body, 60, 15);
        Run(2);
        ASSERT_EQ(player->shieldCount, 2);
        Place(player->body, 20, 40);
        Run(2);
        if (row.removed) level->RemoveEnemy(row.removed);
        // Starting from dying makes the return to awake LoseShield's own doing.
        player->state = CPlayer::kDying;
        player->LoseShield();
        // The count drops from 2 to 1 even in the row where the shield's entity no longer exists.
        // The loss must not depend on finding it.
        EXPECT_EQ(player->shieldCount, 1);
        EXPECT_EQ(player->state, CPlayer::kAwake);
        const char* expected[] = {row.first, row.second};
        for (int n = 1; n <= 2; ++n) {
            CEntity* shield = level->FindEnemy(("Enemy" + std::to_string(n)).c_str());
            // GetString hands over an array that the caller has to free. The temporary owner lives
            // until the end of the statement, long enough for the text to be copied into the
            // string.
            const std::string status =
                shield ? std::unique_ptr<char[]>(shield->script->GetString("status")).get() : "";
            EXPECT_EQ(status, expected[n - 1]) << n;
        }
    }
}

// The freeze outlasts its strip, so a strip ending at 1000 or 2900 ms goes round again in slot 15,
// and the one ending at 3001 ms gives way to idle.
TEST_F(AnimationTest, AFrozenPlayerRepeatsTheFrozenStripUntilTheFreezeIsOver) {
    LoadLevel(PlayerAt(400, 300));
    player->state = CPlayer::kAwake;
    player->Freeze(nullptr);
    ASSERT_EQ(Slot(), 15);
    InputState none;
    const struct {
        uint32_t after;  // ms since the freeze began
        int slot;
    } steps[] = {{1000, 15}, {2900, 15}, {3001, 1}};
    const uint32_t start = clock.now();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.after);
        player->animation = player->animations[15];
        // The strip is restarted 101 ms before the moment under test and ended, and the clock is
        // then set to that exact moment. For the last step this means a start at 2900 ms and a
        // check at 3001.
        clock.set(start + step.after - 101);
        player->animation->Restart(0, 0);
        EndAnimation();
        clock.set(start + step.after);
        player->OnAnimationEnd(&none);
        EXPECT_EQ(Slot(), step.slot);
    }
}

TEST_F(AnimationTest, APlayerWithoutStripsPlaysOnAndStillDies) {
    Entries entities = EntityPackage();
    // The player's config is swapped for one without strips, so its slots stay empty and code that
    // uses the current animation meets null.
    for (auto& entry : entities)
        if (entry.first == "piranha1/config.ini")
            entry.second =
                "0\nlife:1\nlayer:0\nphysicType:0\ncollision:100\nshape:0\ncategory:0\nstatus:0\n";
    gametest::OpenPackage(g_entityPackage, "entity.pkg", entities);
    LoadLevel(PlayerAt(400, 300) + Waypoints({{60, 40}}));
    EXPECT_EQ(player->animation, nullptr);
    player->AddAmmo("piranha_ammo", 14.0f);
    // Swimming and shooting are both asked for in the same frame as the catch, to take those paths
    // without an animation as well.
    engine->input->right = 1;
    engine->input->confirm = 1;
    // Caught at once by a hunt of one waypoint, without a death strip.
    Run(1);
    // With no strip to wait for, the dying state is passed through within the one frame, where a
    // player with strips would still be dying.
    EXPECT_EQ(player->state, CPlayer::kDead);
    Run(1);
    EXPECT_EQ(level->deaths, 1);

    // An end animation without strips of its own ends too.
    LoadLevel(PlayerAt(400, 300));
    player->state = CPlayer::kAwake;
    player->PlayEndAnimation("crab");
    EndAnimation();
    Run(1);
    EXPECT_EQ(player->state, CPlayer::kDead);
}

}  // namespace
}  // namespace playertest
