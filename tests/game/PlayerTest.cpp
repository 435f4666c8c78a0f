// The player's reaction to the one contact of a step, its shields, freezing,
// screen position and reset.
#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "platform/Seams.h"

namespace gametest {
namespace {

// One rumble request as the player sent it. SetUp routes the calls here through the platform seam,
// so a test can check strength and length without a device.
struct Rumble {
    float strength;
    uint32_t ms;
};
std::vector<Rumble> g_rumbles;
// Takes the place of SDL's rumble call and returns 0, SDL's value for success. It must not touch
// the device argument, because SetUp stores a pointer there that is no haptic device.
int RecordRumble(SDL_Haptic*, float strength, uint32_t ms) {
    g_rumbles.push_back({strength, ms});
    return 0;
}

// Static entities of every kind the player knows, with their contact kinds.
Entries EntityKinds() {
    Entries entries = PlayerKinds();
    struct KindSpec {
        const char* name;
        int status;
    };
    // The number is the kind's contact status. ContactTable sees crab (1) kill and ice (2) freeze,
    // while the kinds with 0 differ by name alone: a firefly gives ammunition, a rock does
    // nothing.
    const KindSpec kinds[] = {{"firefly", 0}, {"shield", 0}, {"coin", 0}, {"timerini", 0}, {"door", 0},
                              {"rock", 0},    {"crab", 1},   {"ice", 2},  {"food", 0}};
    for (const KindSpec& k : kinds) {
        Config config;
        config.physicType = 1;
        config.status = k.status;
        // The first two words are the idle strips for left and right, and "NULL" leaves a slot
        // without a strip. The last word fills slot 7, so a dying entity that faces right, as the
        // chunks here do, has a strip to play out.
        config.words = {"l.png", "r.png", "NULL", "NULL", "NULL", "NULL", "NULL", "eaten.png"};
        const Entries kind = Kind(k.name, config);
        entries.insert(entries.end(), kind.begin(), kind.end());
    }
    return entries;
}

// A chunk placing an entity of the kind on the player, at (10, 15) metres.
std::string Chunk(const std::string& kind, const std::string& status, const std::string& extra = "") {
    // The extra code comes last, so it can set further globals such as following = 1 or define an
    // event function. Lua needs no separator between the statements.
    return "coord_x = 10 coord_y = 15 enemy = '" + kind + "' direction = 'RIGHT' status = '" + status +
           "' " + extra;
}

class PlayerTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        OpenPackage(g_entityPackage, "entity.pkg", EntityKinds());
        engine->haptic = reinterpret_cast<SDL_Haptic*>(this);  // any open device
        platform::seams().rumblePlay = RecordRumble;
        g_rumbles.clear();
    }
    void TearDown() override {
        // The pointer leads to this fixture, not to an SDL device, so it is cleared before the
        // base teardown can take it for one.
        engine->haptic = nullptr;
        platform::ResetSeams();
        LevelTest::TearDown();
    }

    // A level with the player at (10, 15) metres, the given scenery and one
    // entity chunk (none when empty).
    void LoadWith(const std::string& scenery, const std::string& chunk, const std::string& hunt = "") {
        Entries extra;
        if (!chunk.empty()) {
            // Enemies.txt holds the count of chunks and Enemy1.txt the chunk itself, whose entity
            // is then found under the name "Enemy1". A test that needs two entities calls Load
            // with its own list instead.
            extra.push_back({"level0/enemy/Enemies.txt", "1"});
            extra.push_back({"level0/enemy/Enemy1.txt", chunk});
        }
        // The level file counts in pixels, 20 to the metre: 200 / 20 = 10 and 300 / 20 = 15 put
        // the player at (10, 15), where Chunk places its entity.
        Load(LevelXml(5000, 5000, scenery + hunt + "<Player x=\"200\" y=\"300\"/>"), 0, extra);
    }
    CPlayer* player() { return level->player; }
    // The contact record belongs to the player's body, so ask for it only while a level is loaded;
    // Release and Reset leave the body null.
    ContactInfo* own() { return ContactInfo::Of(player()->body); }
};

TEST_F(PlayerTest, ContactTable) {
    // One row per contact. The fields up to shields have to be written out, since state, ammo and
    // shields carry no default. A row that stops there expects no change of kind, no rumble, no
    // coin and no added time.
    struct Case {
        const char* what;
        std::string scenery;           // an outline whose left edge crosses the player
        std::string chunk;             // an entity on the player
        int skin = 0;
        int ammoBefore = 0;
        int shieldsBefore = 0;
        int state;                     // after one update
        size_t ammo;
        int shields;
        // The player's own contact kind after the update. The frozen rows expect 2, which
        // FreezeLastsThreeSecondsOfTheHitTimer sees as kFrozen for the same scenery.
        int ownKind = 0;
        int animationSlot = -1;        // the current animation's slot; -1 not looked at
        std::vector<float> rumbles{};
        int coin = 0;
        int timeLimit = 0;
    };
    const std::string wall = "NORMAL", deadly = "DEADLY", frozen = "FROZEN";
    // Box(10, 10, 20, 20) has its left edge at x 10, right through the player at (10, 15). A
    // deadly touch with 2 shields leaves 1 and the player in kAwake; with no shield it ends in
    // kDying. At skin 4 the crab costs two shots instead, 3 down to 1, and the player stays in
    // kResting. A crab already in DEATH does no harm.
    const Case cases[] = {
        {"deadly scenery", Box(10, 10, 20, 20, "DEADLY"), "", 0, 0, 0, CPlayer::kDying, 0, 0, 0, 17},
        {"deadly scenery with two shields", Box(10, 10, 20, 20, "DEADLY"), "", 0, 0, 2, CPlayer::kAwake, 0, 1},
        {"freezing scenery", Box(10, 10, 20, 20, "FROZEN"), "", 0, 0, 0, CPlayer::kResting, 0, 0, 2, 15},
        {"plain scenery", Box(10, 10, 20, 20), "", 0, 0, 0, CPlayer::kAwake, 0, 0},
        {"ammunition", "", Chunk("firefly", "IDLE"), 0, 0, 0, CPlayer::kResting, 1, 0, 0, -1, {0.55f}},
        {"ammunition, skin 5", "", Chunk("firefly", "IDLE"), 5, 0, 0, CPlayer::kResting, 2, 0, 0, -1, {0.55f}},
        {"ammunition, skin 3", "", Chunk("firefly", "IDLE"), 3, 0, 0, CPlayer::kResting, 1, 0, 0, -1, {0.55f}},
        {"ammunition, skin 4 loaded", "", Chunk("firefly", "IDLE"), 4, 1, 0, CPlayer::kResting, 2, 0, 0, 13, {0.55f}},
        {"a shield", "", Chunk("shield", "IDLE"), 0, 0, 0, CPlayer::kResting, 0, 1},
        {"a shield already following", "", Chunk("shield", "IDLE", "following = 1"), 0, 0, 0, CPlayer::kResting, 0, 0},
        {"a coin", "", Chunk("coin", "IDLE"), 0, 0, 0, CPlayer::kResting, 0, 0, 0, -1, {0.2f}, 1},
        {"a time bonus", "", Chunk("timerini", "IDLE"), 0, 0, 0, CPlayer::kResting, 0, 0, 0, -1, {}, 0, 2},
        {"a closed door", "", Chunk("door", "IDLE", "levelIndex = 7"), 0, 0, 0, CPlayer::kResting, 0, 0},
        {"a plain entity", "", Chunk("rock", "IDLE"), 0, 0, 0, CPlayer::kResting, 0, 0},
        {"a freezing entity", "", Chunk("ice", "IDLE"), 0, 0, 0, CPlayer::kResting, 0, 0, 2, 15},
        {"a deadly entity", "", Chunk("crab", "IDLE"), 0, 0, 0, CPlayer::kDying, 0, 0, 0, 18},
        {"a deadly entity with a shield", "", Chunk("crab", "IDLE"), 0, 0, 1, CPlayer::kAwake, 0, 0},
        {"a deadly entity, skin 4 with two shots", "", Chunk("crab", "IDLE"), 4, 3, 0, CPlayer::kResting, 1, 0},
        {"a dying entity", "", Chunk("crab", "DEATH"), 0, 0, 0, CPlayer::kResting, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The skin is a global, so each row sets it, 0 included; otherwise the skin 4 of one row
        // would carry over into the next.
        g_playerSkin = c.skin;
        LoadWith(c.scenery, c.chunk);
        // Cleared after the load, so the list holds just what the update below causes and nothing
        // from the row before.
        g_rumbles.clear();
        for (int i = 0; i < c.ammoBefore; ++i) player()->AddAmmo("piranha_ammo", 14);
        player()->shieldCount = c.shieldsBefore;
        level->Update();
        EXPECT_EQ(player()->state, c.state);
        EXPECT_EQ(player()->ammo.size(), c.ammo);
        EXPECT_EQ(player()->shieldCount, c.shields);
        EXPECT_EQ(own()->kind, c.ownKind);
        // The update has used the contact up. ContactWhileDyingWaitsUntouched shows the opposite
        // case, where the flag stays set.
        EXPECT_FALSE(own()->touching);
        if (c.animationSlot >= 0) {
            EXPECT_EQ(player()->animation, player()->animations[c.animationSlot]);
        }
        // A fatal check, because the loop below reads g_rumbles by the expected count and would
        // run past its end if fewer had been recorded.
        ASSERT_EQ(g_rumbles.size(), c.rumbles.size());
        for (size_t i = 0; i < c.rumbles.size(); ++i) EXPECT_FLOAT_EQ(g_rumbles[i].strength, c.rumbles[i]);
        // The rows after the coin and the time bonus expect 0 again, so these two checks also fail
        // if loading a level kept the counts of the previous row.
        EXPECT_EQ(level->coinTaken, c.coin);
        EXPECT_EQ(level->timeLimit, c.timeLimit);
    }
}

// A time bonus never runs the level's time past the largest number.
TEST_F(PlayerTest, TimeBonusSaturates) {
    LoadWith("", Chunk("timerini", "IDLE"));
    // The bonus is 2, as ContactTable shows, and would pass INT32_MAX by 1. It is then dropped
    // whole: the time stays at INT32_MAX - 1 and is not raised by the 1 that would still fit.
    level->timeLimit = INT32_MAX - 1;
    level->Update();
    EXPECT_EQ(level->timeLimit, INT32_MAX - 1);
}

// Bodies that touch when the level is released: the world reports each
// contact's end into records that are still there, and every record is
// freed once (the sanitizer build checks both).
TEST_F(PlayerTest, ReleaseWhileBodiesTouch) {
    // Both arguments of Release are tried, and the second round also proves that a level can be
    // loaded again after the first release.
    for (int full : {0, 1}) {
        SCOPED_TRACE(full);
        LoadWith(Box(9, 10, 20, 20), Chunk("rock", "IDLE"));
        // Stepping the world directly makes the contacts begin without the player's update
        // reacting to them.
        engine->world->Step(1.0f / 60.0f, 6, 2);
        int touching = 0;
        // Box2D's list also holds pairs whose bounding boxes merely overlap, so IsTouching picks
        // out the real contacts. At least two are needed: the scenery edge at x 9 and the rock.
        for (b2ContactEdge* e = player()->body->GetContactList(); e; e = e->next)
            touching += e->contact->IsTouching();
        ASSERT_GE(touching, 2);
        level->Release(full);
        EXPECT_EQ(BodyCount(), 0);
        EXPECT_EQ(player()->body, nullptr);
    }
}

TEST_F(PlayerTest, AmmunitionSpeedsBySkin) {
    // The length of each list is the number of shots one firefly gives: skin 5 gets two at speed
    // 10, the other skins here get one, which at skin 3 flies at 8 instead of 14.
    const std::pair<int, std::vector<float>> cases[] = {{0, {14}}, {1, {14}}, {3, {8}}, {5, {10, 10}}};
    for (const auto& [skin, speeds] : cases) {
        SCOPED_TRACE(skin);
        g_playerSkin = skin;
        LoadWith("", Chunk("firefly", "IDLE"));
        level->Update();
        ASSERT_EQ(player()->ammo.size(), speeds.size());
        for (size_t i = 0; i < speeds.size(); ++i) {
            EXPECT_STREQ(player()->ammo[i].name, "piranha_ammo");
            EXPECT_FLOAT_EQ(player()->ammo[i].vx, speeds[i]);
        }
    }
    // The length of the rumble is checked here, since ContactTable compares strengths alone.
    EXPECT_EQ(g_rumbles.back().ms, 300u);
}

TEST_F(PlayerTest, TakingAShieldMarksItAsFollowing) {
    LoadWith("", Chunk("shield", "IDLE", "p_index = -1"));
    level->Update();
    ASSERT_EQ(player()->shieldCount, 1);
    CEntity* shield = level->FindEnemy("Enemy1");
    ASSERT_NE(shield, nullptr);
    // This is the flag that the "already following" row of ContactTable sets beforehand. It keeps
    // a shield that was taken once from being counted again.
    EXPECT_EQ(shield->script->GetInt("following"), 1);
    // Losing it kills the shield's script and wakes the player.
    player()->state = CPlayer::kDying;
    player()->LoseShield();
    EXPECT_EQ(player()->shieldCount, 0);
    EXPECT_EQ(player()->state, CPlayer::kAwake);
    // GetString hands over a new array, which the caller must free with delete[].
    char* status = level->FindEnemy("Enemy1")->script->GetString("status");
    EXPECT_STREQ(status, "DEATH");
    delete[] status;
}

// The shield is known by its body's name only: once it has died and left
// the list, the entity moved into its place is not taken for it.
TEST_F(PlayerTest, AShieldThatLeftTheListIsNotUsedAgain) {
    // The rock at x 60 is 50 metres from the player and out of its reach. It stands second in the
    // list, so it is the one that moves to the front when the shield goes.
    Load(LevelXml(5000, 5000, "<Player x=\"200\" y=\"300\"/>"), 0,
         {{"level0/enemy/Enemies.txt", "2"},
          {"level0/enemy/Enemy1.txt", Chunk("shield", "IDLE", "p_index = -1")},
          {"level0/enemy/Enemy2.txt", "coord_x = 60 coord_y = 15 enemy = 'rock' direction = 'RIGHT' status = 'IDLE'"}});
    level->Update();
    ASSERT_EQ(player()->shieldCount, 1);
    player()->shieldCount = 2;  // one more held, as from an earlier shield
    player()->LoseShield();
    // Its death strip ends and the rock moves into its place in the list.
    for (int i = 0; i < 60 && level->FindEnemy("Enemy1"); ++i) {
        // Each round is one frame of 16 ms with an update and a draw of the three layers, so the
        // death strip has up to 960 ms to end.
        clock.advance(16);
        level->Update();
        for (int layer = 0; layer < 3; ++layer) level->DrawEnemyLayer(layer);
    }
    ASSERT_EQ(level->FindEnemy("Enemy1"), nullptr);
    ASSERT_EQ(level->enemies.size(), 1u);

    // The count falls from 1 to 0 and the player wakes although no shield entity is left.
    player()->LoseShield();
    EXPECT_EQ(player()->shieldCount, 0);
    EXPECT_EQ(player()->state, CPlayer::kAwake);
    // A lookup by the shield's old place, 0, would now reach the rock and set its status to DEATH.
    char* status = level->enemies[0].script->GetString("status");
    EXPECT_STREQ(status, "IDLE");
    delete[] status;
}

// Status RAGE is what makes the door open; the same door in IDLE does nothing in ContactTable.
// Passing through ends in kDying with slot 18, just like a crab's touch, so door and doorLevel are
// what tell the two apart.
TEST_F(PlayerTest, OpenDoorLeadsToItsLevelAndLeavesTheList) {
    LoadWith("", Chunk("door", "RAGE", "levelIndex = 7"));
    level->Update();
    EXPECT_TRUE(player()->door);
    EXPECT_EQ(player()->doorLevel, 7);
    EXPECT_EQ(level->FindEnemy("Enemy1"), nullptr);
    EXPECT_EQ(player()->state, CPlayer::kDying);
    EXPECT_EQ(player()->animation, player()->animations[18]);
}

TEST_F(PlayerTest, EatingTheHuntTarget) {
    // The hunt target starts at the first waypoint, here (10, 15), right on the player. The second
    // point is far off, so the target is met at its start.
    LoadWith("", "", "<Waypoints Count=\"2\"/><point x=\"10\" y=\"15\"/><point x=\"80\" y=\"15\"/>");
    ASSERT_NE(level->huntTarget, nullptr);
    level->Update();
    EXPECT_TRUE(player()->targetReached);
    EXPECT_EQ(level->huntTarget->animation, level->huntTarget->animations[7]);
    // kDying is also the state after a success; targetReached is what marks it as one.
    EXPECT_EQ(player()->state, CPlayer::kDying);
    EXPECT_TRUE(player()->nearTarget);
}

TEST_F(PlayerTest, ContactWhileDyingWaitsUntouched) {
    LoadWith("", Chunk("crab", "IDLE"));
    // With the player already in kDying the crab's contact is recorded but not handled, so
    // touching is still set after the update.
    player()->state = CPlayer::kDying;
    level->Update();
    EXPECT_TRUE(own()->touching);
    EXPECT_EQ(player()->state, CPlayer::kDying);
}

TEST_F(PlayerTest, FreezeLastsThreeSecondsOfTheHitTimer) {
    LoadWith(Box(10, 10, 20, 20, "FROZEN"), "");
    level->Update();
    ASSERT_EQ(own()->kind, ContactInfo::kFrozen);
    // The freeze counts from the next update on.
    EXPECT_FALSE(player()->frozen);
    level->Update();
    EXPECT_TRUE(player()->frozen);
    // The limit is strict: at exactly 3000 ms the player is still frozen, and the 1 ms added below
    // ends it.
    clock.advance(3000);
    level->Update();
    EXPECT_TRUE(player()->frozen);
    clock.advance(1);
    level->Update();
    EXPECT_FALSE(player()->frozen);
    EXPECT_EQ(own()->kind, ContactInfo::kNormal);
}

TEST_F(PlayerTest, NearTargetFromTwentyMetresAndForGood) {
    struct Case {
        float targetX;
        bool near;
    };
    // The player stands at x 10, so a target at 30 is exactly 20 metres away and counts as near,
    // while 30.5 gives 20.5 and does not.
    for (const Case& c : {Case{30.0f, true}, Case{30.5f, false}}) {
        SCOPED_TRACE(c.targetX);
        LoadWith("", "", "<Waypoints Count=\"2\"/><point x=\"" + std::to_string(c.targetX) +
                             "\" y=\"15\"/><point x=\"90\" y=\"15\"/>");
        player()->Update(level->cameraX, level->cameraY, engine->input);
        EXPECT_EQ(player()->nearTarget, c.near);
    }
    // The last case left the flag false, so it is set by hand. At (200, 200) the player is some
    // 250 metres from the target, and the update still does not clear it.
    player()->nearTarget = true;
    player()->body->SetTransform(b2Vec2(200, 200), 0);
    player()->Update(level->cameraX, level->cameraY, engine->input);
    EXPECT_TRUE(player()->nearTarget);
}

// A deadly entity whose touch carries the player elsewhere (a portal in its
// OnCollision): the distance to the hunt target is measured from where the
// update found the player, and from the new place only in the next update.
TEST_F(PlayerTest, NearTargetIsMeasuredWhereTheUpdateFoundThePlayer) {
    struct Case {
        const char* what;
        float targetX, portalX;  // metres; the player starts at x 10
        bool nearFirst;
    };
    // In the first row the target is 60 metres away at the start and 5 after the portal, so near
    // comes one update late. In the second it is 15 and then 175, so near is set at once and
    // stays.
    const Case cases[] = {
        {"carried near the target", 70, 65, false},
        {"carried away from it", 25, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string portal = "coord_x = " + std::to_string(c.portalX) +
                                   " coord_y = 15 enemy = 'rock' direction = 'RIGHT' status = 'IDLE'";
        Load(LevelXml(5000, 5000,
                      "<Waypoints Count=\"2\"/><point x=\"" + std::to_string(c.targetX) +
                          "\" y=\"15\"/><point x=\"300\" y=\"15\"/><Player x=\"200\" y=\"300\"/>"),
             0,
             {{"level0/enemy/Enemies.txt", "2"},
              {"level0/enemy/Enemy1.txt",
               Chunk("crab", "IDLE", "function OnCollision(o) if o == 'Player' then Portal('Player', 'Enemy2') end end")},
              {"level0/enemy/Enemy2.txt", portal}});
        ASSERT_NE(level->huntTarget, nullptr);
        level->Update();
        ASSERT_FLOAT_EQ(player()->body->GetPosition().x, c.portalX);  // carried off
        ASSERT_EQ(player()->state, CPlayer::kDying);                 // and the crab's touch goes on
        EXPECT_EQ(player()->nearTarget, c.nearFirst);
        level->Update();
        // True in both rows for different reasons: the first is now measured from x 65, the second
        // keeps the flag it already had. The distance is thus still taken while the player is in
        // kDying.
        EXPECT_EQ(player()->nearTarget, true);
    }
}

TEST_F(PlayerTest, SpriteStaysAtItsLastPositiveScreenPosition) {
    LoadWith("", "");
    // Two values that no calculation below yields, so a position taken from drawX can be
    // recognised.
    player()->drawX = 77;
    player()->drawY = 55;
    // The body at (10, 15) m is at pixel (200, 300), its sprite 80x40.
    player()->Update(500, 100, engine->input);
    // The calculated x is 200 - 40 - 500 = -340, which is not positive, so drawX is used instead.
    EXPECT_EQ(player()->screenX, 77);
    EXPECT_EQ(player()->screenY, 300 - 20 - 100);
    player()->Update(0, 500, engine->input);
    EXPECT_EQ(player()->screenX, 200 - 40);
    // Here y is the one that fails: 300 - 20 - 500 = -220, so screenY falls back to drawY.
    EXPECT_EQ(player()->screenY, player()->drawY);
}

TEST_F(PlayerTest, ResetDropsTheLevelButKeepsStateAndFacing) {
    LoadWith("", "");
    player()->AddAmmo("piranha_ammo", 14);
    player()->shieldCount = 2;
    // Each flag is set against its reset value, so one that Reset forgot would show up below.
    player()->door = player()->frozen = player()->nearTarget = player()->targetReached = true;
    player()->doorLevel = 9;
    player()->state = CPlayer::kDying;
    player()->left = 1;
    player()->right = 0;
    player()->hitTimer.Start();
    player()->Reset();
    EXPECT_EQ(player()->body, nullptr);
    EXPECT_TRUE(player()->ammo.empty());
    EXPECT_EQ(player()->shieldCount, 0);
    EXPECT_FALSE(player()->door || player()->frozen || player()->nearTarget || player()->targetReached);
    EXPECT_EQ(player()->doorLevel, 0);
    EXPECT_FALSE(player()->hitTimer.running);
    EXPECT_FLOAT_EQ(player()->damping, 0.8f);
    EXPECT_EQ(player()->state, CPlayer::kDying);
    EXPECT_EQ(player()->left, 1);
    // Without a body the update still runs.
    player()->state = CPlayer::kAwake;
    player()->Update(0, 0, engine->input);
    // A second Reset finds no body and no ammunition and has to cope with that.
    player()->Reset();
}

}  // namespace
}  // namespace gametest
