// The five demonstration levels built by the game from the built packages and
// played headless: every chunk spawns, nothing starts inside a wall, and an
// idle player survives the opening.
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

namespace {

const int kDemo[] = {0, 1, 2, 6, 12};

class DemoLevels : public gametest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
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
    // One 16 ms frame: the update, and the animation steps the level render
    // makes as it draws (entity strips, the hunt target, the player).
    void Frame() {
        clock.advance(16);
        level->Update();
        for (int layer = 0; layer < 3; ++layer) level->DrawEnemyLayer(layer);
        if (level->huntTarget) level->huntTarget->Draw();
        if (level->player->state != CPlayer::kDead && level->player->animation) level->player->animation->Advance();
    }
    int ChunkCount(int number) {
        char* text = g_levelPackage->Read(("level" + std::to_string(number) + "/enemy/Enemies.txt").c_str());
        int n = 0;
        if (text) std::sscanf(text, "%d", &n);
        delete[] text;
        return n;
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

}  // namespace
