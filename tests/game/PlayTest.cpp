// The demo content's levels built and played headless, driven by key events.
#include <box2d/box2d.h>

#include <ostream>
#include <string>
#include <tuple>

#include "GameFixture.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "game/CEntityRegistry.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "render/SDL_Renderer.h"
#include "render/SDL_Texture.h"

namespace gametest {
namespace {

class PlayTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        ASSERT_TRUE(testsupport::BuiltContent());
        const std::string media = testsupport::MediaDir() + "/";
        for (auto [slot, name] : {std::pair{&g_entityPackage, "entity"}, {&g_levelPackage, "level"},
                                  {&g_menuPackage, "menu"}, {&g_musicPackage, "music"}, {&g_uiPackage, "ui"}}) {
            delete *slot;
            *slot = new CPackage((media + name + ".pkg").c_str());
            ASSERT_NE((*slot)->archive, nullptr) << name;
        }
    }
    void Play(int number) {
        level->LoadLevel(number);
        level->levelClock->Start();
    }
    // Frames of 16 ms: updates, and when drawn, the level drawn after each
    // as the frame loop does (the player's strips advance as they are drawn).
    void Frames(int n, bool drawn = false) {
        for (int i = 0; i < n; ++i) {
            clock.advance(16);
            if (drawn) SDL_RenderClear(engine->renderer);
            level->Update();
            if (!drawn) continue;
            level->Render();
            SDL_RenderPresent(engine->renderer);
        }
    }
    void Hold(SDL_Keycode key, int frames) {
        PushKey(key);
        Frames(frames);
    }
    void Release(SDL_Keycode key) {
        PushKey(key, false);
        Frames(1);
    }
    CPlayer* player() { return level->player; }
    b2AABB Box() { return player()->body->GetFixtureList()->GetAABB(0); }
    void Teleport(float x, float y) {
        player()->body->SetTransform(b2Vec2(x, y), 0);
        player()->body->SetLinearVelocity(b2Vec2(0, 0));
    }
};

TEST_F(PlayTest, SkinsMoveByForceOrByVelocity) {
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        g_playerSkin = skin;
        Play(0);
        const float x = player()->body->GetPosition().x;
        Hold(SDLK_RIGHT, 1);
        const float first = player()->body->GetLinearVelocity().x;
        if (skin == 1) {
            EXPECT_NEAR(first, 7.0f, 0.2f);
        } else {
            EXPECT_GT(first, 0.0f);
            EXPECT_LT(first, 0.2f);
        }
        Frames(30);
        EXPECT_GT(player()->body->GetPosition().x, x + 0.5f);
        Release(SDLK_RIGHT);
        if (skin == 1) {
            EXPECT_EQ(player()->body->GetLinearVelocity(), b2Vec2(0, 0));
        }
    }
}

TEST_F(PlayTest, WallsStopThePlayerFromInsideAndOutside) {
    Play(0);
    // The level's left border is the box from x 0 to 1 m.
    Teleport(4, 18);
    Hold(SDLK_LEFT, 180);
    EXPECT_GE(Box().lowerBound.x, 1.0f - 0.05f);
    EXPECT_LT(player()->body->GetPosition().x, 4.0f);
    Release(SDLK_LEFT);

    // A rock from x 20 to 30 m, y 28 to 33 m, met from its left.
    Teleport(17, 30.5f);
    Hold(SDLK_RIGHT, 180);
    EXPECT_LE(Box().upperBound.x, 20.0f + 0.05f);
    EXPECT_GT(player()->body->GetPosition().x, 17.0f);
    EXPECT_EQ(level->deaths, 0);
}

TEST_F(PlayTest, DeadlySceneryKillsAndTheLevelIsRebuilt) {
    Play(0);
    const b2Vec2 start = player()->body->GetPosition();
    // Above the tip of the spike at x 35.5 m.
    Teleport(35.5f, 26.0f);
    Hold(SDLK_DOWN, 1);
    int frames = 0;
    while (player()->state != CPlayer::kDying && frames++ < 120) Frames(1);
    ASSERT_EQ(player()->state, CPlayer::kDying);
    EXPECT_EQ(player()->animation, player()->animations[player()->left ? 16 : 17]);
    // The end of the death strip makes the player dead.
    while (player()->state != CPlayer::kDead && frames++ < 600) Frames(1, true);
    ASSERT_EQ(player()->state, CPlayer::kDead);
    Frames(1);
    EXPECT_EQ(level->deaths, 1);
    EXPECT_NE(player()->state, CPlayer::kDead);
    EXPECT_NEAR(player()->body->GetPosition().x, start.x, 0.2f);
    EXPECT_NEAR(player()->body->GetPosition().y, start.y, 0.2f);
    EXPECT_NE(level->music, nullptr);
}

TEST_F(PlayTest, FrozenSceneryFreezesForThreeSeconds) {
    Play(6);
    // The frozen floor from x 1 to 40 m at y 30 m.
    Teleport(10, 28.0f);
    Hold(SDLK_DOWN, 1);
    int frames = 0;
    ContactInfo* own = ContactInfo::Of(player()->body);
    while (own->kind != ContactInfo::kFrozen && frames++ < 120) Frames(1);
    ASSERT_EQ(own->kind, ContactInfo::kFrozen);
    Frames(2);
    EXPECT_TRUE(player()->frozen);
    Release(SDLK_DOWN);
    Teleport(10, 20);  // away from the floor, so the freeze is not renewed
    Frames(3000 / 16 + 2);
    EXPECT_FALSE(player()->frozen);
    EXPECT_EQ(own->kind, ContactInfo::kNormal);
}

TEST_F(PlayTest, CameraFollowsWithinTheLevel) {
    Play(0);
    ASSERT_EQ(level->levelWidth, 2560);
    // Far right: the camera goes as far as the level allows, one step more at most.
    Teleport(120, 18);
    Frames(500);
    EXPECT_GE(level->cameraX, 1280.0f);
    EXPECT_LE(level->cameraX, 1280.0f + 3.5f);
    EXPECT_FLOAT_EQ(level->cameraY, 0);  // a level as high as the view does not scroll
    // Back left: never left of 0.
    Teleport(4, 18);
    Frames(500);
    EXPECT_FLOAT_EQ(level->cameraX, 0);
}

TEST_F(PlayTest, EscapePausesAndThePausePageResumesOrReturns) {
    Play(0);
    Hold(SDLK_ESCAPE, 1);
    ASSERT_TRUE(level->paused);
    const uint32_t frozen = level->levelClock->GetElapsed();
    Frames(10);
    EXPECT_EQ(level->levelClock->GetElapsed(), frozen);
    Hold(SDLK_ESCAPE, 1);
    EXPECT_FALSE(level->paused);
    Hold(SDLK_ESCAPE, 1);
    ASSERT_TRUE(level->paused);
    Hold(SDLK_DOWN, 1);
    EXPECT_EQ(level->pauseChoice, 1);
    Hold(SDLK_RETURN, 1);
    EXPECT_TRUE(level->levelDone);
    EXPECT_TRUE(level->done);
}

// What one life of a level holds, counted where it lives.
struct Holdings {
    size_t bodies, textures, cachedTextures, cachedSounds, enemies, registry, rain, animations;
    auto Tie() const {
        return std::tie(bodies, textures, cachedTextures, cachedSounds, enemies, registry, rain, animations);
    }
    bool operator==(const Holdings& o) const { return Tie() == o.Tie(); }
};

void PrintTo(const Holdings& h, std::ostream* os) {
    *os << "bodies " << h.bodies << ", textures " << h.textures << ", cached textures "
        << h.cachedTextures << ", cached sounds " << h.cachedSounds << ", enemies " << h.enemies
        << ", registry " << h.registry << ", rain " << h.rain << ", player animations " << h.animations;
}

// A hundred deaths of each demonstration level, each life played for a few
// frames so its scripts run: every rebuild holds what the first life held
// (the sanitizer build's leak checker sees what is no longer held at all).
TEST_F(PlayTest, HundredDeathRebuildsHoldNoMoreThanTheFirstLife) {
    auto holdings = [&] {
        Holdings h{};
        h.bodies = static_cast<size_t>(BodyCount());
        for (SDL_Texture* t = engine->renderer->textures; t; t = t->next) ++h.textures;
        h.cachedTextures = engine->textureCache.size();
        h.cachedSounds = engine->soundCache.size();
        h.enemies = level->enemies.size();
        h.registry = level->registry->entries.size();
        h.rain = engine->rainDrops.size();
        for (CAnimation* a : player()->animations) h.animations += a != nullptr;
        return h;
    };
    for (int number : {0, 1, 2, 6, 12}) {
        SCOPED_TRACE(number);
        Play(number);
        Frames(3);
        const Holdings first = holdings();
        for (int death = 1; death <= 100; ++death) {
            player()->state = CPlayer::kDead;
            Frames(3);
            ASSERT_EQ(holdings(), first) << "after death " << death;
        }
        EXPECT_EQ(level->deaths, 100);
    }
}

TEST_F(PlayTest, FinishedLevelsFollowTheDemonstrationOrder) {
    Play(0);
    for (int next : {1, 2, 6, 12}) {
        SCOPED_TRACE(next);
        level->levelDone = true;
        Frames(1);
        EXPECT_EQ(level->levelNumber, next);
        EXPECT_NE(player()->body, nullptr);
        EXPECT_GT(BodyCount(), 1);
        EXPECT_FALSE(level->done);
    }
    level->levelDone = true;
    const uint32_t before = clock.now();
    Frames(1);
    EXPECT_TRUE(level->done);
    EXPECT_GE(clock.now() - before, 5000u);
}

}  // namespace
}  // namespace gametest
