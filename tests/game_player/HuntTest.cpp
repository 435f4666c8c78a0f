// The hunt target along the waypoints: waiting, fleeing, the distance left
// and the bar's scale, catching the player, and being eaten.
#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "PlayerFixture.h"
#include "engine/CAnimation.h"
#include "engine/CPackage.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"

namespace playertest {
namespace {

using HuntTest = PlayerTest;
using Points = std::vector<std::pair<float, float>>;

// The distance left is that from the target to the next waypoint plus the legs after it, cut to
// whole metres. From 21, 10 it is about 20.02 to 20, 30 and then 40, giving 60. The scale is 230
// divided by that and cut again, so 60 gives 3 and 30 gives 7, with 0 when nothing is left.
TEST_F(HuntTest, OneStepMovesAlongTheLegsAndMeasuresWhatIsLeft) {
    // Legs of 10, 20 and 40 m, 70 in all.
    const Points four{{10, 10}, {20, 10}, {20, 30}, {60, 30}};
    const struct {
        const char* name;
        Points points;
        int index;
        float x, y;  // the target, metres
        // Slot 3 is expected where the leg at the row's starting index runs to the right, and slot
        // 2 otherwise, which includes a leg of no length.
        int indexAfter, remaining, scale, slot;
    } rows[] = {
        {"at the start of four", four, 0, 10, 10, 0, 70, 3, 3},
        {"past the second waypoint", four, 0, 21, 10, 1, 60, 3, 3},
        {"on the last leg", four, 2, 30, 30, 2, 30, 7, 3},
        {"past the last waypoint", four, 2, 61, 30, 3, 0, 0, 3},
        {"100 m to go of three", {{0, 0}, {100, 0}, {100, 5}}, 0, 5, 0, 0, 100, 2, 3},
        {"more than 230 m", {{0, 0}, {300, 0}}, 0, 0, 0, 0, 300, 0, 3},
        {"fleeing left", {{50, 10}, {10, 10}, {10, 20}}, 0, 50, 10, 0, 50, 4, 2},
        {"two equal waypoints", {{10, 10}, {10, 10}, {30, 10}}, 0, 10.5f, 10, 1, 19, 12, 2},
        {"on a leg of no length", {{10, 10}, {10, 10}, {30, 10}}, 0, 10, 10, 1, 20, 11, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The player is put far from all the points, at 5, 70 metres, so that no row depends on
        // it.
        LoadLevel(PlayerAt(100, 1400) + Waypoints(row.points));
        CEntity* target = level->huntTarget;
        ASSERT_NE(target, nullptr);
        level->waypointIndex = row.index;
        Place(target->body, row.x, row.y);
        // The chase is switched on by hand, because a waiting target is neither moved nor
        // measured.
        player->nearTarget = true;
        level->UpdateHunt();
        EXPECT_EQ(level->waypointIndex, row.indexAfter);
        EXPECT_EQ(level->huntRemaining, row.remaining);
        EXPECT_EQ(level->huntScale, row.scale);
        EXPECT_EQ(target->animation, target->animations[row.slot]);
        EXPECT_TRUE(target->animation->loop);
        const b2Vec2 v = target->body->GetLinearVelocity();
        // Two equal waypoints give a direction of length zero, and dividing by it would put a
        // velocity that is not a number into the body.
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
}

// The Count attribute may disagree with the two points listed. Neither a larger nor a negative one
// may lead the target to a waypoint that was not given.
TEST_F(HuntTest, ACountOtherThanThePointsGivenStaysWithinThePoints) {
    const struct {
        const char* name;
        int count;
    } rows[] = {{"more than given", 6}, {"negative", -3}, {"none", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoadLevel(PlayerAt(400, 300) + "<Waypoints Count=\"" + std::to_string(row.count) +
                  "\"><point x=\"30\" y=\"15\"/><point x=\"60\" y=\"15\"/></Waypoints>\n");
        EXPECT_LE(level->waypointCount, 2);
        // The target starts 10 m from the player, so the chase is on from the beginning, and 300
        // frames give it time to run along the leg.
        for (int i = 0; i < 300; ++i) {
            clock.advance(16);
            Run(1);
        }
        EXPECT_GE(level->huntRemaining, 0);
        // The single leg from 30 to 60 is 30 m long, so more than that would mean a point from
        // outside the list was measured.
        EXPECT_LE(level->huntRemaining, 30);
        EXPECT_LT(level->waypointIndex, 2);
    }
}

// The first waypoint is also the last, so the target counts as arrived in the first update.
// Arrival shows the player's slot 17, not the 18 of the other endings.
TEST_F(HuntTest, ASingleWaypointCatchesThePlayerAtOnce) {
    LoadLevel(PlayerAt(400, 300) + Waypoints({{60, 40}}));
    Run(1);
    EXPECT_EQ(player->state, CPlayer::kDying);
    EXPECT_EQ(Slot(), 17);
    EndAnimation();
    Run(1);
    EXPECT_EQ(player->state, CPlayer::kDead);
}

TEST_F(HuntTest, TheTargetWaitsUntilThePlayerIsWithin20Metres) {
    LoadLevel(PlayerAt(400, 300) + Waypoints({{45, 15}, {80, 15}}));
    CEntity* target = level->huntTarget;
    Run(10);
    EXPECT_FALSE(player->nearTarget);
    EXPECT_EQ(target->body->GetPosition(), b2Vec2(45, 15));
    // Still 0 although the leg is 35 m long: nothing is measured while the target waits, here 25 m
    // from the player.
    EXPECT_EQ(level->huntRemaining, 0);
    EXPECT_EQ(target->animation, target->animations[1]);

    // Now 19 m away, inside the limit.
    Place(player->body, 26, 15);
    Run(10);
    EXPECT_TRUE(player->nearTarget);
    EXPECT_GT(target->body->GetPosition().x, 45.0f);
    EXPECT_GT(level->huntRemaining, 0);
    EXPECT_EQ(target->animation, target->animations[3]);
}

TEST_F(HuntTest, TheChaseBeginsWithin20MetresInclusive) {
    const struct {
        float playerX;  // the target waits at 45 m
        bool near;
    } rows[] = {{24.9f, false}, {25, true}};
    // From 24.9 the distance is 20.1 m and nothing happens; from 25 it is exactly 20 and the chase
    // begins in that frame.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.playerX);
        LoadLevel(PlayerAt(100, 300) + Waypoints({{45, 15}, {80, 15}}));
        Place(player->body, row.playerX, 15);
        Run(1);
        EXPECT_EQ(player->nearTarget, row.near);
        EXPECT_EQ(level->huntRemaining > 0, row.near);
    }
}

TEST_F(HuntTest, ATargetWithoutStripsIsStillChasedAndEaten) {
    Entries entities;
    // Drops the entries whose path starts with food/, so the target loads without strips.
    for (const auto& entry : EntityPackage())
        if (entry.first.rfind("food/", 0) != 0) entities.push_back(entry);
    gametest::OpenPackage(g_entityPackage, "entity.pkg", entities);
    LoadLevel(PlayerAt(400, 300) + Waypoints({{30, 15}, {60, 15}, {60, 40}}));
    CEntity* target = level->huntTarget;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->animation, nullptr);
    Run(20);
    ASSERT_TRUE(player->nearTarget);
    EXPECT_GT(target->body->GetPosition().x, 30.0f);

    Place(player->body, target->body->GetPosition().x, target->body->GetPosition().y);
    // A few frames are allowed, since the contact has to arise in a physics step while the target
    // keeps moving.
    for (int i = 0; i < 5 && !player->targetReached; ++i) Run(1);
    ASSERT_TRUE(player->targetReached);
    ASSERT_EQ(Slot(), 18);
    EndAnimation();
    Run(1);
    EXPECT_TRUE(level->levelDone);
    EXPECT_EQ(level->huntTarget, nullptr);
}

// Contact and arrival both hold in the first frame: the target starts on the player, and index 1
// is the last of two waypoints. Slot 18 instead of 17 shows that the eating was taken, and the
// level then ends as done, not with a death.
TEST_F(HuntTest, EatingWinsOverArrivalInTheSameUpdate) {
    LoadLevel(PlayerAt(400, 300) + Waypoints({{20, 15}, {60, 15}}));
    level->waypointIndex = 1;  // the target would be found arrived
    Run(1);
    EXPECT_TRUE(player->targetReached);
    EXPECT_EQ(player->state, CPlayer::kDying);
    EXPECT_EQ(Slot(), 18);
    CEntity* target = level->huntTarget;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->animation, target->animations[7]);
    EndAnimation();
    Run(1);
    EXPECT_TRUE(level->levelDone);
    EXPECT_EQ(level->huntTarget, nullptr);
}

}  // namespace
}  // namespace playertest
