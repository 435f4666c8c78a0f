// The demo levels' own enemy lists, from the built packages: every chunk
// spawns, runs its frames, and everything dies and leaves when hit hard.
#include <box2d/box2d.h>

#include <cstdio>
#include <memory>

#include "EntityFixture.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/ContactInfo.h"

namespace enttest {
namespace {

// The parameter is the level's number, from which the test builds the folder it reads in the level
// package.
class DemoLevel : public Level, public ::testing::WithParamInterface<int> {};

TEST_P(DemoLevel, EnemiesSpawnRunDieAndAreRemoved) {
    ASSERT_TRUE(testsupport::BuiltContent());
    const std::string media = testsupport::MediaDir();
    // SetUp filled this global with the generated kinds. The built packages have to be in place
    // before LoadEnemies runs.
    delete g_entityPackage;
    g_entityPackage = new CPackage((media + "/entity.pkg").c_str());
    delete g_levelPackage;
    g_levelPackage = new CPackage((media + "/level.pkg").c_str());

    const int number = GetParam();
    std::snprintf(level->levelName, sizeof level->levelName, "level%d", number);
    std::snprintf(level->levelDir, sizeof level->levelDir, "level%d/", number);
    std::unique_ptr<char[]> file(g_levelPackage->Read((std::string(level->levelDir) + "enemy/Enemies.txt").c_str()));
    ASSERT_TRUE(file);
    const int count = std::atoi(file.get());

    level->LoadEnemies();
    // Equality means no chunk was skipped: a missing chunk, or one that sets no kind, would leave
    // the list shorter than the count.
    ASSERT_EQ(static_cast<int>(level->enemies.size()), count);
    for (CEntity& e : level->enemies) {
        EXPECT_NE(e.type[0], '\0');
        EXPECT_NE(e.animation, nullptr) << e.type;
    }

    // One 16 ms frame. The step precedes the update, which reports its contacts to the scripts;
    // drawing plays the strips against the clock.
    const auto frame = [&] {
        clock.advance(16);
        engine->world->Step(1.0f / 60, 6, 2);
        level->UpdateEnemies();
        for (int layer = 0; layer < 3; ++layer) level->DrawEnemyLayer(layer);
    };
    for (int i = 0; i < 120; ++i) frame();
    // The limit of 600 frames turns an entity that never leaves into a failure instead of a hang.
    // Damage only changes the entity's state; the update inside the frame takes it off the list.
    for (int i = 0; i < 600 && !level->enemies.empty(); ++i) {
        for (CEntity& e : level->enemies) e.Damage(1000);
        frame();
    }
    std::string left;
    for (CEntity& e : level->enemies) left += std::string(e.type) + " ";
    EXPECT_TRUE(level->enemies.empty()) << left;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoLevel, ::testing::Values(0, 1, 2, 6, 12));

}  // namespace
}  // namespace enttest
