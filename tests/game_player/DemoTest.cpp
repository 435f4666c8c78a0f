// The demo content played headless from the built packages: a door, the
// hunt, an enemy's bullets and the player's shots, each to its result.
#include <box2d/box2d.h>

#include <string>

#include "PlayerFixture.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/InputState.h"
#include "game/BeginsWith.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "game/CopyText.h"
#include "support/BuiltPackages.h"

namespace playertest {
namespace {

class DemoTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        ASSERT_TRUE(testsupport::BuiltContent());
        ASSERT_TRUE(testsupport::OpenBuiltLevelPackages());
    }
    void Play(int number) {
        level->LoadLevel(number);
        level->levelClock->Start();
        player->right = 1;
        player->left = 0;
    }
    // Frames of 16 ms; the entities' strips advance as the layers draw.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(16);
            level->Update();
            for (int layer = 0; layer < 3; ++layer) level->DrawEnemyLayer(layer);
        }
    }
    void Teleport(float x, float y) {
        player->body->SetTransform(b2Vec2(x, y), 0);
        player->body->SetLinearVelocity(b2Vec2(0, 0));
    }
    // Frames until the player is dying, at most n.
    void UntilDying(int n) {
        for (int i = 0; i < n && player->state != CPlayer::kDying; ++i) Frames(1);
    }
};

TEST_F(DemoTest, TheOpenDoorLeadsToItsLevelAfterItsAnimation) {
    Play(1);
    CEntity* door = nullptr;
    for (CEntity& entity : level->enemies)
        if (BeginsWith(entity.type, "door")) door = &entity;
    ASSERT_NE(door, nullptr);
    const b2Vec2 at = door->body->GetPosition();
    door->script->SetStatus("RAGE");
    Teleport(at.x, at.y);
    UntilDying(30);
    ASSERT_EQ(player->state, CPlayer::kDying);
    ASSERT_EQ(Slot(), 18);
    EndAnimation();
    Frames(1);
    EXPECT_EQ(level->levelNumber, 2);
    EXPECT_EQ(player->state, CPlayer::kAwake);
    EXPECT_NE(level->huntTarget, nullptr);  // level 2 is the chase
}

// A shield held at the door is spent on the leaf touched first, which
// vanishes; swimming on, the second leaf takes the player to level 2 without
// a death.
TEST_F(DemoTest, AShieldSpentAtTheDoorLeavesItsSecondLeafToGoOn) {
    Play(1);
    int doors = 0;
    CEntity* shield = nullptr;
    for (CEntity& entity : level->enemies) {
        doors += BeginsWith(entity.type, "door");
        if (BeginsWith(entity.type, "shield")) shield = &entity;
    }
    ASSERT_EQ(doors, 2);
    ASSERT_NE(shield, nullptr);
    const b2Vec2 at = shield->body->GetPosition();
    Teleport(at.x, at.y);
    for (int i = 0; i < 30 && player->shieldCount == 0; ++i) Frames(1);
    ASSERT_EQ(player->shieldCount, 1);

    // The guard is gone: both leaves open.
    level->FindEnemy("Enemy3")->life = 0;
    const auto open = [this] {
        int n = 0;
        for (CEntity& entity : level->enemies) n += BeginsWith(entity.type, "door") && entity.IsStatus("RAGE");
        return n;
    };
    for (int i = 0; i < 30 && open() < 2; ++i) Frames(1);
    ASSERT_EQ(open(), 2);

    // Left of the door, swimming right into it.
    Teleport(110, 64);
    ASSERT_EQ(player->shieldCount, 1);
    engine->input->right = 1;
    for (int i = 0; i < 600 && open() == 2; ++i) Frames(1);
    ASSERT_EQ(open(), 1) << "one leaf is gone";
    EXPECT_EQ(player->shieldCount, 0);
    EXPECT_NE(player->state, CPlayer::kDying);
    EXPECT_TRUE(player->door);

    UntilDying(600);
    ASSERT_EQ(player->state, CPlayer::kDying);
    ASSERT_EQ(Slot(), 18);
    engine->input->right = 0;
    EndAnimation();
    Frames(1);
    EXPECT_EQ(level->levelNumber, 2);
    EXPECT_EQ(level->deaths, 0);
    EXPECT_EQ(player->state, CPlayer::kAwake);
}

TEST_F(DemoTest, TheHuntEndsWhenTheTargetIsEaten) {
    Play(2);
    ASSERT_NE(level->huntTarget, nullptr);
    const b2Vec2 at = level->huntTarget->body->GetPosition();
    Teleport(at.x, at.y);
    UntilDying(30);
    ASSERT_TRUE(player->targetReached);
    ASSERT_EQ(Slot(), 18);
    EndAnimation();
    Frames(1);
    EXPECT_TRUE(level->levelDone);
    EXPECT_EQ(level->huntTarget, nullptr);
    Frames(1);
    EXPECT_EQ(level->levelNumber, 6);
}

TEST_F(DemoTest, AnEnemysBulletCostsTheShieldThenTheLife) {
    Play(1);
    CEntity* shield = nullptr;
    for (CEntity& entity : level->enemies)
        if (BeginsWith(entity.type, "shield")) shield = &entity;
    ASSERT_NE(shield, nullptr);
    const b2Vec2 at = shield->body->GetPosition();
    Teleport(at.x, at.y);
    for (int i = 0; i < 30 && player->shieldCount == 0; ++i) Frames(1);
    ASSERT_EQ(player->shieldCount, 1);

    // What a pufferfish's shot makes: a spike where the player is.
    const b2Vec2 p = player->body->GetPosition();
    level->SpawnBullet("spike", p.x, p.y, 0, 0);
    Frames(1);
    EXPECT_TRUE(level->bullets.empty());
    EXPECT_EQ(player->shieldCount, 0);
    EXPECT_NE(player->state, CPlayer::kDying);

    level->SpawnBullet("spike", p.x, p.y, 0, 0);
    Frames(1);
    ASSERT_EQ(player->state, CPlayer::kDying);
    ASSERT_EQ(Slot(), 18);
    ResourceEntry* strip = engine->FindCached("spike/r_player1_death.png", ResourceEntry::kTexture);
    ASSERT_NE(strip, nullptr);
    EXPECT_NE(strip->texture, nullptr);
    EXPECT_EQ(player->animation->texture, strip->texture);
    EndAnimation();
    Frames(2);
    EXPECT_EQ(level->deaths, 1);
}

TEST_F(DemoTest, ThreeShotsKillAPufferfish) {
    Play(1);
    char name[24] = {};
    b2Vec2 at(0, 0);
    for (CEntity& entity : level->enemies)
        if (BeginsWith(entity.type, "puffer")) {
            at = entity.body->GetPosition();
            CopyText(name, ContactInfo::Of(entity.body)->name);
            break;
        }
    ASSERT_NE(name[0], '\0');
    ASSERT_EQ(level->FindEnemy(name)->life, 3);
    // Close enough for the third shot to land before the fish's first
    // spike, 1.4 s into its rage, which would meet it on the way.
    Teleport(at.x - 5, at.y);
    for (int i = 0; i < 3; ++i) player->AddAmmo("piranha_ammo", 14.0f);
    for (int i = 0; i < 400 && level->FindEnemy(name); ++i) {
        if (i % 35 == 0) engine->input->confirm = 1;  // every 560 ms
        Frames(1);
    }
    EXPECT_TRUE(player->ammo.empty());
    EXPECT_EQ(level->FindEnemy(name), nullptr);
}

}  // namespace
}  // namespace playertest
