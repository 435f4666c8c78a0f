// ShootBullet and ShootBulletXY: where a bullet starts beside the calling
// enemy and how fast it flies.
#include <box2d/box2d.h>

#include "ScriptFixture.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"

namespace scripttest {
namespace {

using BulletsTest = ScriptTest;

struct Shot {
    const char* name;
    b2Vec2 player;   // metres, for shots at the player
    const char* call;
    b2Vec2 start;    // metres
    b2Vec2 velocity;
};

// The gunner is 100x60 pixels at (10, 5): a = 4 and b = 2 whole metres,
// so bullets start 4 m across or 3 m along y from its centre.
const Shot kShots[] = {
    {"right", {30, 30}, "ShootBullet('bolt', 'RIGHT', 8)", {14, 5}, {8, 0}},
    {"left", {30, 30}, "ShootBullet('bolt', 'LEFT', 8)", {6, 5}, {-8, 0}},
    {"up", {30, 30}, "ShootBullet('bolt', 'UP', 8)", {10, 2}, {0, -8}},
    {"down", {30, 30}, "ShootBullet('bolt', 'DOWNWARDS', 8)", {10, 8}, {0, 8}},
    {"no such direction", {30, 30}, "ShootBullet('bolt', 'AROUND', 8)", {10, 5}, {0, 0}},
    {"no direction", {30, 30}, "ShootBullet('bolt', nil, 8)", {10, 5}, {0, 0}},
    {"a negative speed", {30, 30}, "ShootBullet('bolt', 'RIGHT', -1)", {14, 5}, {4294967296.0f, 0}},
    {"at a player far right", {20, 5}, "ShootBulletXY('bolt', 6)", {14, 5}, {6, 0}},
    {"at a player just right", {12, 5}, "ShootBulletXY('bolt', 6)", {10, 5}, {6, 0}},
    {"at a player left", {2, 5}, "ShootBulletXY('bolt', 6)", {6, 5}, {-6, 0}},
    {"at a player below", {10, 20}, "ShootBulletXY('bolt', 6)", {10, 8}, {0, 6}},
    {"at a player on the start", {10, 5}, "ShootBulletXY('bolt', 6)", {10, 5}, {0, 0}},
};

TEST_F(BulletsTest, StartAndVelocity) {
    Build(30, 30, {{"gunner", 10, 5}});
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        player->body->SetTransform(shot.player, 0);
        const size_t before = level->bullets.size();
        Run(0, shot.call);
        ASSERT_EQ(level->bullets.size(), before + 1);
        const BulletSlot& bullet = level->bullets.back();
        EXPECT_STREQ(bullet.name, "bolt");
        EXPECT_EQ(bullet.entity->body->GetPosition(), shot.start);
        EXPECT_EQ(b2Vec2(bullet.vx, bullet.vy), shot.velocity);
    }
}

TEST_F(BulletsTest, NoBulletWithoutATypeOrAPlayerToAimAt) {
    Build(30, 30, {{"gunner", 10, 5}});
    Run(0, "ShootBullet(nil, 'RIGHT', 8) ShootBulletXY({}, 6)");
    EXPECT_TRUE(level->bullets.empty());
    player->Reset();
    Run(0, "ShootBulletXY('bolt', 6)");
    EXPECT_TRUE(level->bullets.empty());
}

}  // namespace
}  // namespace scripttest
