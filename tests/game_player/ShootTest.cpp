// Ammunition, the spacing of shots, their sounds, and the player's bullets
// hitting entities and scenery.
#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <string>

#include "PlayerFixture.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/CPlayer.h"

namespace playertest {
namespace {

using ShootTest = PlayerTest;

// A null sound counts as not contained, so a name missing from the cache fails a test that expects
// to hear it.
bool Contains(const std::vector<FMOD::Sound*>& sounds, FMOD::Sound* sound) {
    return sound && std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

// GetString hands over an array that the caller must free; the text is copied into the result
// before the pointer releases it. The entity must have a script that sets a status.
std::string Status(CEntity* entity) {
    std::unique_ptr<char[]> text(entity->script->GetString("status"));
    return text.get();
}

// The wait runs from the last accepted shot, not from the last press: 551 is accepted although 300
// was pressed in between, 560 is only 9 ms after that shot, and 1102 is again 551 ms after it.
TEST_F(ShootTest, PressesAreAcceptedOnlyMoreThan550msAfterTheLastShot) {
    LoadLevel(PlayerAt(400, 300));
    // Four rounds for three expected shots, so a refused press cannot be put down to running out.
    for (int i = 0; i < 4; ++i) player->AddAmmo("piranha_ammo", 14.0f);
    const uint32_t start = clock.now();
    const struct {
        uint32_t at;
        bool shot;
    } presses[] = {{0, true}, {300, false}, {551, true}, {560, false}, {1102, true}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.at);
        clock.set(start + press.at);
        const size_t before = player->ammo.size();
        player->Shoot();
        EXPECT_EQ(before - player->ammo.size(), press.shot ? 1u : 0u);
    }
    EXPECT_EQ(player->bullets.size(), 3u);
    EXPECT_TRUE(Contains(PlayingSounds(), Cached("entity/piranha/shoot.ogg")));
    EXPECT_EQ(Slot(), 13);  // the shooting pose, facing right
}

// Each case blocks the shot for a different reason, and the press must then leave both the
// ammunition and the bullets untouched.
TEST_F(ShootTest, WithoutAShotThePressGivesTheEmptySound) {
    const struct {
        const char* name;
        int skin;
        int shots;
        bool frozen;
    } cases[] = {{"skin 4", 4, 3, false}, {"frozen", 0, 1, true}, {"no ammunition", 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Skin and frozen are written in every case, so the values of one case do not leak into
        // the next.
        g_playerSkin = c.skin;
        LoadLevel(PlayerAt(400, 300));
        for (int i = 0; i < c.shots; ++i) player->AddAmmo("piranha_ammo", 14.0f);
        player->frozen = c.frozen;
        player->Shoot();
        EXPECT_EQ(player->ammo.size(), static_cast<size_t>(c.shots));
        EXPECT_TRUE(player->bullets.empty());
        const std::vector<FMOD::Sound*> playing = PlayingSounds();
        EXPECT_TRUE(Contains(playing, Cached("entity/piranha/empty.ogg")));
        EXPECT_FALSE(Contains(playing, Cached("entity/piranha/shoot.ogg")));
    }
}

TEST_F(ShootTest, ShotSoundsComeFromTheCacheOfTheLevelBeingPlayed) {
    LoadLevel(PlayerAt(400, 300));
    player->AddAmmo("piranha_ammo", 14.0f);
    player->Shoot();
    // A death rebuild releases every cached sound and loads them again.
    player->state = CPlayer::kDead;
    // One frame is enough for the dead state to be turned into a rebuild, which the death counter
    // confirms.
    Run(1);
    ASSERT_EQ(level->deaths, 1);
    player->AddAmmo("piranha_ammo", 14.0f);
    player->Shoot();
    player->Shoot();  // within 550 ms of the last shot: ignored
    EXPECT_TRUE(player->ammo.empty());
    EXPECT_TRUE(Contains(PlayingSounds(), Cached("entity/piranha/shoot.ogg")));
}

// The fish has 1 life, so a single hit takes its status from IDLE to DEATH. With the wall in
// between, the bullet must still disappear, but the fish stays IDLE.
TEST_F(ShootTest, BulletsFlyTheWayThePlayerFacesAndDamageWhatTheyHit) {
    const struct {
        const char* name;
        bool left;
        float fishX;
        const char* wall;  // a wall between the player and the fish
        const char* status;
    } cases[] = {
        {"facing right", false, 30, "", "DEATH"},
        {"facing left", true, 10, "", "DEATH"},
        {"scenery in the way", false, 30, "wall", "IDLE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wall = *c.wall ? gametest::Box(25, 10, 26, 20) : "";
        LoadLevel(PlayerAt(400, 300) + wall, {Chunk("fish", c.fishX, 15, "IDLE")});
        // The two facing flags are separate fields and have to be set as opposites.
        player->left = c.left;
        player->right = !c.left;
        player->AddAmmo("piranha_ammo", 14.0f);
        // Fires through the confirm input instead of calling Shoot, so the path from the key to
        // the bullet is covered as well.
        engine->input->confirm = 1;
        Run(1);
        ASSERT_EQ(player->bullets.size(), 1u);
        // Read before the flight loop, since the entity may be gone once its bullet is removed.
        // Strip 0 faces left and strip 1 right, and the speed given to AddAmmo gets its sign from
        // the facing.
        CEntity* shot = player->bullets[0].entity;
        EXPECT_EQ(shot->animation, shot->animations[c.left ? 0 : 1]);
        EXPECT_FLOAT_EQ(shot->body->GetLinearVelocity().x, c.left ? -14.0f : 14.0f);
        // At most 120 frames of 16 ms, 1.92 seconds on the clock, so a bullet that hits nothing
        // fails the check below instead of looping forever.
        for (int i = 0; i < 120 && !player->bullets.empty(); ++i) {
            clock.advance(16);
            Run(1);
        }
        EXPECT_TRUE(player->bullets.empty());
        CEntity* fish = level->FindEnemy("Enemy1");
        ASSERT_NE(fish, nullptr);
        EXPECT_EQ(Status(fish), c.status);
    }
}

}  // namespace
}  // namespace playertest
