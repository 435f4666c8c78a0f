// The player's forces and velocity, the distance to it, and Portal with the
// camera's jump after it.
#include <box2d/box2d.h>

#include <cstdint>

#include "ScriptFixture.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"

namespace scripttest {
namespace {

using MovementTest = ScriptTest;

constexpr float kStep = 1e-6f;

b2Vec2 ForceOnPlayer(CPlayer* player) {
    return (player->body->GetMass() / kStep) * player->body->GetLinearVelocity();
}

TEST_F(MovementTest, PlayerForcesFollowItsFacing) {
    const struct {
        const char* name;
        uint8_t right, left;
        const char* call;
        b2Vec2 force;
    } rows[] = {
        {"impulse facing right", 1, 0, "ApplyImpulsePlayer(5)", {5, 0}},
        {"impulse facing left", 0, 1, "ApplyImpulsePlayer(5)", {-5, 0}},
        {"impulse facing neither way", 0, 0, "ApplyImpulsePlayer(5)", {0, 0}},
        {"force", 0, 1, "ApplyForcePlayer(-3, '4')", {-3, 4}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Build(10, 10, {{"imp", 30, 30}});
        player->right = row.right;
        player->left = row.left;
        Run(0, row.call);
        engine->world->Step(kStep, 6, 2);
        const b2Vec2 f = ForceOnPlayer(player);
        EXPECT_NEAR(f.x, row.force.x, 1e-3f);
        EXPECT_NEAR(f.y, row.force.y, 1e-3f);
    }
}

TEST_F(MovementTest, VelocityAndDistanceOfThePlayer) {
    Build(3, 4, {{"imp", 0, 0}});
    EXPECT_EQ(Eval(0, "GetPlayerDist()"), "5.0");
    Run(0, "ApplyVelocityPlayer(1.5, -2)");
    EXPECT_EQ(player->body->GetLinearVelocity(), b2Vec2(1.5f, -2));

    // Without a body the player is at 0 and takes no force.
    player->Reset();
    const int32_t state = player->state;
    const CAnimation* animation = player->animation;
    EXPECT_EQ(Eval(0, "GetPlayerDist(), GetPlayerX(), GetPlayerY()"), "0.0,0.0,0.0");
    Run(0, "ApplyForcePlayer(1, 1) ApplyImpulsePlayer(1) ApplyVelocityPlayer(1, 1)"
           " Portal('Player', 'Enemy1') PlayerDeath('bolt')");
    EXPECT_EQ(player->state, state);
    EXPECT_EQ(player->animation, animation);
}

TEST_F(MovementTest, PortalMovesOntoAnEnemyAndTheCameraJumps) {
    const struct {
        const char* name;
        const char* call;
        float cameraX;  // before the call
        size_t moved;   // position of the body that must have moved; 9 for the player
        b2Vec2 at;
        float afterX, afterY;
    } rows[] = {
        // Right past the margin: steps of 38.4 + 20 pixels until the player is inside.
        {"player to the right", "Portal('Player', 'Enemy2')", 0, 9, {60, 10}, 8 * 58.4f, 0},
        // Left steps of 25.6 + 20 stop at 0; down steps of 21.6 + 20.
        {"player to the left and down", "Portal('Player', 'Enemy3')", 1000, 9, {20, 30}, 0, 5 * 41.6f},
        {"an enemy", "Portal('Enemy3', 'Enemy2')", 0, 2, {60, 10}, 0, 0},
        {"a prefix is no enemy's name", "Portal('Enemy', 'Enemy2')", 0, 2, {20, 30}, 0, 0},
        {"no such target", "Portal('Player', 'Enemy9')", 0, 9, {10, 10}, 0, 0},
        {"no target at all", "Portal('Player')", 0, 9, {10, 10}, 0, 0},
        {"scenery does not move", "Portal('Object1', 'Enemy2')", 0, 9, {10, 10}, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Build(10, 10, {{"imp", 5, 5}, {"rock", 60, 10}, {"rock", 20, 30}});
        level->cameraX = row.cameraX;
        level->cameraY = 0;
        Run(0, row.call);
        const b2Body* moved = row.moved == 9 ? player->body : Body(row.moved);
        EXPECT_EQ(moved->GetPosition(), row.at);
        EXPECT_NEAR(level->cameraX, row.afterX, 1e-2f);
        EXPECT_NEAR(level->cameraY, row.afterY, 1e-2f);
    }
}

TEST_F(MovementTest, PortalFarAwayEnds) {
    // A level as wide as can be: the camera steps all the way out and stops
    // with the player inside its margins.
    Build(10, 10, {{"imp", 5, 5}, {"rock", 400000, 10}});
    level->levelWidth = INT32_MAX;
    Run(0, "Portal('Player', 'Enemy2')");
    EXPECT_EQ(player->body->GetPosition(), b2Vec2(400000, 10));
    EXPECT_LE(level->cameraX / 20 + level->marginLeft, 400000);
    EXPECT_GE(level->cameraX / 20 + level->marginRight, 400000);
}

}  // namespace
}  // namespace scripttest
