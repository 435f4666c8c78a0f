// The five demonstration levels built by the game from the built packages and
// played headless: every chunk spawns, nothing starts inside a wall, an idle
// player survives the opening, the goals end their levels through the
// scripts, and the dark level's light functions answer its objects.
#include <box2d/box2d.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "GameFixture.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "engine/CAnimation.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "support/BuiltPackages.h"

namespace {

const int kDemo[] = {0, 1, 2, 6, 12};

class DemoLevels : public gametest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        ASSERT_TRUE(testsupport::BuiltContent());
        ASSERT_TRUE(testsupport::OpenBuiltLevelPackages());
    }
    void Play(int number) {
        level->LoadLevel(number);
        level->levelClock->Start();
    }
    // One 16 ms frame: the update, the heads-up display (which keeps the
    // countdown that scripts read), and the animation steps the level render
    // makes as it draws (entity strips, the hunt target, the player).
    void Frame() {
        clock.advance(16);
        level->Update();
        level->DrawHud();
        for (int layer = 0; layer < 3; ++layer) level->DrawEnemyLayer(layer);
        if (level->huntTarget) level->huntTarget->Draw();
        if (level->player->state != CPlayer::kDead && level->player->animation) level->player->animation->Advance();
    }
    // Runs frames until the condition holds, at most n; true when it did.
    template <class Cond>
    bool Until(Cond cond, int n) {
        for (int i = 0; i < n; ++i) {
            if (cond()) return true;
            Frame();
        }
        return cond();
    }
    int ChunkCount(int number) {
        char* text = g_levelPackage->Read(("level" + std::to_string(number) + "/enemy/Enemies.txt").c_str());
        int n = 0;
        if (text) std::sscanf(text, "%d", &n);
        delete[] text;
        return n;
    }
    CEntity* Enemy(int chunk) { return level->FindEnemy(("Enemy" + std::to_string(chunk)).c_str()); }
    void MoveOnto(b2Body* target) {
        level->player->body->SetTransform(target->GetPosition(), 0);
        level->player->body->SetLinearVelocity(b2Vec2(0, 0));
    }
};

// True when two bodies' fixtures overlap where they stand.
bool Overlap(b2Body* a, b2Body* b) {
    for (b2Fixture* fa = a->GetFixtureList(); fa; fa = fa->GetNext())
        for (b2Fixture* fb = b->GetFixtureList(); fb; fb = fb->GetNext())
            for (int ca = 0; ca < fa->GetShape()->GetChildCount(); ++ca)
                for (int cb = 0; cb < fb->GetShape()->GetChildCount(); ++cb)
                    if (b2TestOverlap(fa->GetShape(), ca, fb->GetShape(), cb, a->GetTransform(), b->GetTransform()))
                        return true;
    return false;
}

TEST_F(DemoLevels, EveryChunkSpawnsAndNothingStartsInsideAWall) {
    for (int number : kDemo) {
        SCOPED_TRACE(number);
        Play(number);
        EXPECT_EQ(int(level->enemies.size()), ChunkCount(number));
        ASSERT_NE(level->player->body, nullptr);
        for (b2Body* b = engine->world->GetBodyList(); b; b = b->GetNext()) {
            ContactInfo* wall = ContactInfo::Of(b);
            if (!wall || std::strncmp(wall->name, "Object", 6) != 0) continue;
            for (b2Body* o = engine->world->GetBodyList(); o; o = o->GetNext()) {
                ContactInfo* info = ContactInfo::Of(o);
                if (o == b || !info || std::strncmp(info->name, "Object", 6) == 0) continue;
                EXPECT_FALSE(Overlap(b, o)) << info->name << " starts inside " << wall->name;
            }
        }
        EXPECT_EQ(level->huntTarget != nullptr, number == 2);
        EXPECT_EQ(level->lanternIndex >= 0, number == 12);
        EXPECT_EQ(level->timeLimit > 0, number == 1);
    }
}

TEST_F(DemoLevels, AnIdlePlayerSurvivesTheOpening) {
    for (int number : kDemo) {
        SCOPED_TRACE(number);
        Play(number);
        for (int i = 0; i < 10000 / 16; ++i) Frame();
        EXPECT_EQ(level->deaths, 0);
        EXPECT_LT(level->player->state, CPlayer::kDying);
    }
}

TEST_F(DemoLevels, TheGoalsEndTheirLevelsThroughTheScriptsGameOver) {
    // Level 0: reaching the shell is a script's game over; level 1 follows.
    // (The door of level 1 and the hunt of level 2 are played by the gameplay tests.)
    Play(0);
    MoveOnto(Enemy(9)->body);
    EXPECT_TRUE(Until([&] { return level->levelNumber == 1; }, 60));

    // Level 6: the igloo; then level 12, where the shell ends the demonstration.
    Play(6);
    MoveOnto(Enemy(9)->body);
    EXPECT_TRUE(Until([&] { return level->levelNumber == 12; }, 60));
    MoveOnto(Enemy(9)->body);
    EXPECT_TRUE(Until([&] { return level->done; }, 60));
    EXPECT_EQ(level->deaths, 0);
}

TEST_F(DemoLevels, TheSwitchLightsTheDarkAndFirefliesWidenThePlayersLight) {
    Play(12);
    const int radius = level->lanternRadius;
    MoveOnto(Enemy(6)->body);  // a firefly of the deep
    ASSERT_TRUE(Until([&] { return level->lanternRadius > radius; }, 30));
    EXPECT_EQ(level->player->ammo.size(), 1u);
    // Out in open water first: leaving one body in the same step as touching
    // the next would clear the new contact.
    level->player->body->SetTransform(b2Vec2(8, 15), 0);
    for (int i = 0; i < 5; ++i) Frame();
    MoveOnto(Enemy(3)->body);  // the switch
    ASSERT_TRUE(Until([&] { return level->lightOn != 0; }, 30));
    EXPECT_TRUE(Until([&] { return level->lightOn == 0; }, 6000 / 16));
}

TEST_F(DemoLevels, WhenTheCountdownOfLevelOneRunsOutTheCurrentTakesThePlayer) {
    Play(1);
    ASSERT_EQ(level->timeLimit, 120);
    const uint32_t start = clock.now();
    ASSERT_TRUE(Until([&] { return level->player->state == CPlayer::kDying; }, 125000 / 16));
    EXPECT_GE(clock.now() - start, 120000u);
    EXPECT_EQ(level->player->animation, level->player->animations[18]);  // the whirlpool's end animation
    EXPECT_TRUE(Until([&] { return level->deaths == 1; }, 200));
}

}  // namespace
