// The scripts' level bullets: flying at a fixed speed until the first
// contact, what a hit does to the player, and their removal.
#include <box2d/box2d.h>

#include <limits>
#include <memory>
#include <string>

#include "PlayerFixture.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/InputState.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"

namespace playertest {
namespace {

using BulletTest = PlayerTest;

// One physics step and the bullets' part of the frame, without the player's
// and the entities' updates.
void StepBullets(CEngine* engine, CLevelManager* level) {
    // The step comes first because contacts arise in it, and UpdateBullets then acts on what they
    // recorded. Leaving out the rest of the frame keeps the player as the hit left it.
    engine->world->Step(1.0f / 60.0f, 6, 2);
    level->UpdateBullets();
}

// Removing a bullet moves the last one into its place, and the update does not look at that place
// again in the same frame. A moved bullet that has also hit something therefore lives one frame
// longer.
TEST_F(BulletTest, BulletsTouchingWallsAreRemovedOnePositionAtATime) {
    LoadLevel(PlayerAt(400, 300) + gametest::Box(40, 10, 45, 20) + gametest::Box(60, 10, 65, 20));
    // One starting across a wall's edge goes after the first step.
    level->SpawnBullet("bolt", 40, 15, 0, 0);
    Run(1);
    EXPECT_TRUE(level->bullets.empty());

    // Two reaching their walls in the same step.
    level->SpawnBullet("bolt", 37, 15, 5, 0);
    level->SpawnBullet("bolt", 57, 15, 5, 0);
    // Both start 3 m before their wall at 5 m/s, so they arrive within about 36 frames, and 120 is
    // just a bound. The loop stops in the frame in which the first one goes.
    for (int i = 0; i < 120 && level->bullets.size() == 2; ++i) Run(1);
    // The second moved into the first one's place, already passed.
    ASSERT_EQ(level->bullets.size(), 1u);
    // The index is the bullet's place counted from 1, so the one that was second has to be
    // renumbered when it moves.
    EXPECT_EQ(level->bullets[0].entity->index, 1);
    Run(1);
    EXPECT_TRUE(level->bullets.empty());
}

// A shield takes the hit alone: 2 become 1 and the player stays awake with no strip. Without one
// the bullet's own strip is shown, chosen by the side the player faces. A dead player also gets
// the strip but stays dead and is not put back to dying.
TEST_F(BulletTest, AHitCostsAShieldOrShowsTheBulletsDeathStrip) {
    const struct {
        const char* name;
        int shields, state;
        bool left;
        int shieldsAfter, stateAfter;
        bool deathStrip;
    } rows[] = {
        {"two shields", 2, CPlayer::kAwake, false, 1, CPlayer::kAwake, false},
        {"no shield, facing left", 0, CPlayer::kAwake, true, 0, CPlayer::kDying, true},
        {"no shield, facing right", 0, CPlayer::kResting, false, 0, CPlayer::kDying, true},
        {"already dead", 0, CPlayer::kDead, false, 0, CPlayer::kDead, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoadLevel(PlayerAt(400, 300));
        player->shieldCount = row.shields;
        player->state = row.state;
        player->left = row.left;
        player->right = !row.left;
        level->SpawnBullet("bolt", 20, 15, 0, 0);  // on the player
        // Not a full frame, since the player's own update could change the state or the slot
        // before they are checked.
        StepBullets(engine, level);
        EXPECT_TRUE(level->bullets.empty());
        EXPECT_EQ(player->shieldCount, row.shieldsAfter);
        EXPECT_EQ(player->state, row.stateAfter);
        // This has to hold before going on, because the checks below read the strip's animation.
        ASSERT_EQ(Slot() == 18, row.deathStrip);
        if (!row.deathStrip) continue;
        const std::string strip = row.left ? "bolt/l_player1_death.png" : "bolt/r_player1_death.png";
        ResourceEntry* cached = engine->FindCached(strip.c_str(), ResourceEntry::kTexture);
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(player->animation->texture, cached->texture);
        // Frames from the strip and the file's count, not the file's sizes.
        EXPECT_EQ(player->animation->frameCount, 4);
        // The width of a frame is the picture's width shared among the 4 frames of the file.
        EXPECT_EQ(player->animation->frameWidth, kDeathStripWidth / 4);
        EXPECT_EQ(player->animation->frameHeight, kDeathStripHeight);
        EXPECT_TRUE(player->animation->timer->running);
    }
}

// A type of 400 characters with no files behind it must still kill. The strip falls back to one
// frame, and its end leads from dying to dead as usual.
TEST_F(BulletTest, ABulletOfALongUnknownTypeStillEndsThePlayer) {
    LoadLevel(PlayerAt(400, 300));
    player->state = CPlayer::kAwake;
    const std::string type(400, 'b');
    level->SpawnBullet(type.c_str(), 20, 15, 0, 0);
    StepBullets(engine, level);
    ASSERT_EQ(player->state, CPlayer::kDying);
    ASSERT_EQ(Slot(), 18);
    EXPECT_EQ(player->animation->frameCount, 1);
    EndAnimation();
    InputState none;
    player->OnAnimationEnd(&none);
    EXPECT_EQ(player->state, CPlayer::kDead);
}

// Two bullets in contact with each other both have the contact recorded. Once the front one is
// removed the survivor's record must be cleared, or the next update would take it away too.
TEST_F(BulletTest, OfTwoTouchingBulletsOnlyTheFrontOneEnds) {
    LoadLevel(PlayerAt(400, 300));
    level->SpawnBullet("bolt", 60, 40, 0, 2);
    // At 0.3 m apart and with the same velocity the two overlap from the first step.
    level->SpawnBullet("bolt", 60.3f, 40, 0, 2);
    StepBullets(engine, level);
    ASSERT_EQ(level->bullets.size(), 1u);
    CEntity* other = level->bullets[0].entity;
    EXPECT_EQ(other->index, 1);
    EXPECT_FALSE(ContactInfo::Of(other->body)->touching);
    // The height is noted first so that the five full frames can show the survivor still flying,
    // not just still listed.
    const float y = other->body->GetPosition().y;
    Run(5);
    ASSERT_EQ(level->bullets.size(), 1u);
    EXPECT_GT(other->body->GetPosition().y, y);
}

TEST_F(BulletTest, BulletsKeepTheirSpeedAndStaticOnesStay) {
    LoadLevel(PlayerAt(400, 300));
    // The same velocity is given to both, so the difference in the result comes from the type: the
    // bolt flies and the stone stays.
    level->SpawnBullet("bolt", 60, 40, 5, 0);
    level->SpawnBullet("stone", 60, 50, 5, 0);
    Run(30);
    ASSERT_EQ(level->bullets.size(), 2u);
    b2Body* bolt = level->bullets[0].entity->body;
    b2Body* stone = level->bullets[1].entity->body;
    // An exact match, although damping slows the body in each step: the speed is set again every
    // frame from the slot's vx and vy.
    EXPECT_EQ(bolt->GetLinearVelocity(), b2Vec2(5, 0));
    // The spawn's step starts from rest; then 29 steps at 5 m/s, each
    // damped once by 0.8, so never below 98 %.
    EXPECT_GT(bolt->GetPosition().x, 60 + 0.98f * 29 * 5 / 60);
    EXPECT_EQ(stone->GetPosition(), b2Vec2(60, 50));

    level->cameraX = 100;
    level->cameraY = 50;
    level->DrawBullets();
    // Metres times 20, less 8, less the camera: 1200 - 8 - 100 = 1092 across and 1000 - 8 - 50 =
    // 942 down.
    EXPECT_EQ(level->bullets[1].entity->screenX, 60 * 20 - 8 - 100);
    EXPECT_EQ(level->bullets[1].entity->screenY, 50 * 20 - 8 - 50);
}

// A body with a position that is not finite would spoil the physics world, so such figures are
// replaced by zero, for place and speed alike. The last row is finite in metres, but 1e38 times 20
// is beyond the range of a float, so the check has to cover the pixels too.
TEST_F(BulletTest, FiguresTheWorldCannotTakeGiveARestingBullet) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        float x, y, vx, vy;
    } rows[] = {
        {"not a number", nan, nan, nan, nan},
        {"infinite", inf, -inf, -inf, inf},
        {"infinite once in pixels", 1e38f, -1e38f, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoadLevel(PlayerAt(400, 300));
        level->SpawnBullet("bolt", row.x, row.y, row.vx, row.vy);
        ASSERT_EQ(level->bullets.size(), 1u);
        const BulletSlot& slot = level->bullets[0];
        EXPECT_EQ(slot.entity->body->GetPosition(), b2Vec2(0, 0));
        EXPECT_EQ(b2Vec2(slot.vx, slot.vy), b2Vec2(0, 0));
        Run(3);
        // The bullet may have been removed by now, so whatever is left in the list is checked, not
        // a fixed place.
        for (const BulletSlot& bullet : level->bullets) EXPECT_TRUE(bullet.entity->body->GetPosition().IsValid());
    }
}

TEST_F(BulletTest, LevelBulletsNeverDamageEntities) {
    LoadLevel(PlayerAt(400, 300), {Chunk("fish", 60, 40, "IDLE")});
    // Spawned right on the fish: the contact uses up the bullet, while the fish keeps its life of
    // 1 and its status.
    level->SpawnBullet("bolt", 60, 40, 0, 0);
    Run(1);
    EXPECT_TRUE(level->bullets.empty());
    CEntity* fish = level->FindEnemy("Enemy1");
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->life, 1);
    std::unique_ptr<char[]> status(fish->script->GetString("status"));
    EXPECT_STREQ(status.get(), "IDLE");
}

}  // namespace
}  // namespace playertest
