// The demonstration played headless from start-up, on the built packages
// and the fake clock, in five stretches of one level each: the level's node
// on its world map starts it, it is finished by swimming its recorded route
// (shooting the guard where there is one), the demonstration goes on to the
// next level, which is swum along the first points of its own route (or,
// after the last, to the closing picture), and comes back to the world map.
// Each key event is taken by a frame of its own, as the game takes at most
// one per update; the keys played are kept in
// <build>/e2e-shots/demo-input-<stretch>.txt.
#include <gtest/gtest.h>
#include <box2d/box2d.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/CEngine.h"
#include "engine/FrameLoop.h"
#include "engine/InputState.h"
#include "engine/ScreenSwitch.h"
#include "engine/StartUp.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "menu/CMenuManager.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Point {
    float x, y;   // metres
};

// The route through one level: points to swim to in turn; then, if the level
// has a guard, shots at it from where the points end until it is gone; then the
// entity (by kind, or the hunt target) whose touch ends the level.
struct Route {
    int level;
    std::vector<Point> points;
    const char* goal;              // an entity kind, or "hunt" for the hunt target
    const char* guard = nullptr;   // the kind to shoot first, from where the points end
};

// Level 0: along the reef above the coral and the crabs, clear of the
// jellyfish, round the last rock and down to the shell.
const Route kLevelZero = {0, {{8, 18}, {30, 21}, {113, 21}, {116, 26}}, "shell"};
// Level 1: the shield and the first firefly, over the first rock, down the
// gap past the pufferfish to the second firefly, through the passage over the
// second rock to the third; three shots at the crab from the left; its door.
const Route kLevelOne = {1,
                         {{14, 28}, {25, 28}, {27, 8}, {56, 8}, {56, 44}, {66, 41},
                          {80, 41}, {80, 62}, {88, 62}},
                         "door", "crab"};
// Level 2: after the food along its waypoints, then straight at it.
const Route kLevelTwo = {2, {{36, 18}, {50, 12}, {66, 20}, {82, 14}, {100, 22}}, "hunt"};
// Level 6: below the drifting snowflake (whose touch holds the piranha as
// long as it touches) and above the frozen ledge to the gap in the ice,
// through it, east over the frozen ledge, down past the rock and under it,
// over the spikes to the igloo.
const Route kLevelSix = {6, {{14, 25}, {47, 25}, {47, 44}, {95, 44}, {96, 63}, {108, 63}, {116, 62}}, "igloo"};
// Level 12: over the first rock, down the gap past the jelly, over the second
// rock and under the spikes that hang from the floor, to the shell.
const Route kLevelTwelve = {12, {{30, 8}, {50, 8}, {63, 20}, {63, 44}, {86, 44}, {97, 45}, {97, 54}, {110, 58}},
                            "shell"};

class DemoPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::BuiltContent());
        clock.setAutoStep(1);   // the frame loop's busy wait moves on
        loop = StartUp(false);
        std::srand(1);          // the loading pictures and the rain, the same every run
        fs::create_directories(fs::path(QV_BUILD_DIR) / "e2e-shots");
        // The stretches run side by side: a file of keys for each.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        input.open(fs::path(QV_BUILD_DIR) / "e2e-shots" / ("demo-input-" + test.substr(test.rfind('/') + 1) + ".txt"));
        RunUntilIdle();
    }
    void TearDown() override { delete loop; }

    // One frame of the frame loop, counted, with the time it took.
    void Frame() {
        const uint32_t start = clock.now();
        loop->RunFrame();
        lastFrameMs = clock.now() - start;
        ++frame;
    }
    bool QueueEmpty() {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0;
    }
    void RunUntilIdle() {
        for (int i = 0; i < 200 && !QueueEmpty(); ++i) Frame();
    }
    // Queues a key event, recorded with the frame it is queued before.
    void Key(SDL_Keycode key, bool down) {
        input << frame << ' ' << SDL_GetKeyName(key) << ' ' << (down ? "down" : "up") << '\n';
        testsupport::PushKey(key, down);
    }
    void Tap(SDL_Keycode key) {
        Key(key, true);
        RunUntilIdle();
        Key(key, false);
        RunUntilIdle();
    }

    // Holds the arrows that lead from the player to the target, changing one
    // key per frame; true once the player is within a metre.
    bool SteerTo(b2Vec2 target) {
        const b2Vec2 at = g_levelManager->player->body->GetPosition();
        const float dx = target.x - at.x, dy = target.y - at.y;
        const bool want[4] = {dx < -0.9f, dx > 0.9f, dy < -0.9f, dy > 0.9f};
        const SDL_Keycode keys[4] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
        // What the game counts as held (a rebuild after a death clears it).
        const InputState* in = loop->engine->input;
        const bool held[4] = {in->left != 0, in->right != 0, in->up != 0, in->down != 0};
        if (QueueEmpty()) {
            for (int k = 0; k < 4; ++k) {
                if (want[k] == held[k]) continue;
                Key(keys[k], want[k]);
                break;
            }
        }
        return std::abs(dx) < 1 && std::abs(dy) < 1;
    }
    // Steers towards the route's next point, moving on once it is reached;
    // false when no point is left.
    bool SteerAlong(const Route& route, size_t* next) {
        if (*next >= route.points.size()) return false;
        if (SteerTo({route.points[*next].x, route.points[*next].y})) ++*next;
        return true;
    }
    // Lets go of every arrow the game counts as held, one key per frame.
    void LetGo() {
        const SDL_Keycode keys[4] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
        for (int k = 0; k < 4; ++k) {
            const InputState* in = loop->engine->input;
            const uint8_t held[4] = {in->left, in->right, in->up, in->down};
            if (!held[k]) continue;
            Key(keys[k], false);
            RunUntilIdle();
        }
    }
    // Where the route's goal is now, if it is in the level.
    bool GoalAt(const char* goal, b2Vec2* where) {
        CLevelManager* level = g_levelManager;
        if (std::strcmp(goal, "hunt") == 0) {
            if (!level->huntTarget || !level->huntTarget->body) return false;
            *where = level->huntTarget->body->GetPosition();
            return true;
        }
        for (CEntity& e : level->enemies)
            if (e.body && std::strcmp(e.type, goal) == 0 && !e.IsStatus("DEATH")) {
                *where = e.body->GetPosition();
                return true;
            }
        return false;
    }

    // Swims the route until the level is left; fails when it is not within
    // two minutes of play or three lives.
    void Finish(const Route& route) {
        CLevelManager* level = g_levelManager;
        size_t next = 0;
        int deaths = level->deaths;
        int lastShot = -1000;
        for (int f = 0; f < 120 * 60; ++f) {
            if (loop->current != level || level->levelNumber != route.level) return;
            if (level->deaths != deaths) {   // back at the start: the route begins again
                std::printf("level %d: a life lost at frame %d on the way to point %zu\n", route.level, frame, next);
                deaths = level->deaths;
                next = 0;
            }
            ASSERT_LE(level->deaths, 3) << "level " << route.level << " costs too many lives";
            CPlayer* player = level->player;
            const bool alive = player->body && player->state != CPlayer::kDying && player->state != CPlayer::kDead;
            // The points first; then the guard, if any; then the goal.
            if (alive && !SteerAlong(route, &next)) {
                b2Vec2 guard;
                if (route.guard && GoalAt(route.guard, &guard)) {
                    // Level with the guard, facing it, one shot in flight at a time.
                    const b2Vec2 at = player->body->GetPosition();
                    const bool facing = (guard.x < at.x) == (player->left != 0);
                    // Turned the wrong way: a nudge towards the guard turns it.
                    const float nudge = facing ? 0.0f : (guard.x < at.x ? -2.0f : 2.0f);
                    SteerTo({at.x + nudge, guard.y});
                    if (std::abs(guard.y - at.y) < 1.0f && facing && player->bullets.empty() &&
                        frame - lastShot > 40 && QueueEmpty()) {
                        ASSERT_FALSE(player->ammo.empty()) << "level " << route.level << " ran out of shots";
                        lastShot = frame;
                        Tap(SDLK_RETURN);
                    }
                } else {
                    b2Vec2 goal;
                    ASSERT_TRUE(GoalAt(route.goal, &goal)) << "level " << route.level << " has no " << route.goal;
                    SteerTo(goal);
                }
            }
            Frame();
        }
        const b2Vec2 at = level->player->body ? level->player->body->GetPosition() : b2Vec2(0, 0);
        FAIL() << "level " << route.level << " was not finished: stuck at (" << at.x << ", " << at.y
               << ") on the way to point " << next << ", " << level->player->ammo.size() << " shots";
    }

    // Swims the first points of the route in the level that is on, without a
    // life lost, within two minutes of play.
    void Play(const Route& route, size_t points) {
        CLevelManager* level = g_levelManager;
        const int deaths = level->deaths;
        size_t next = 0;
        for (int f = 0; f < 120 * 60 && next < points; ++f) {
            SteerAlong(route, &next);
            Frame();
            ASSERT_EQ(loop->current, level) << "level " << route.level << " was left on the way to point " << next;
            ASSERT_EQ(level->levelNumber, route.level);
            ASSERT_EQ(level->deaths, deaths) << "level " << route.level << ": a life lost on the way to point " << next;
            const int32_t state = level->player->state;
            ASSERT_TRUE(state != CPlayer::kDying && state != CPlayer::kDead)
                << "level " << route.level << ": dying on the way to point " << next;
        }
        const b2Vec2 at = level->player->body->GetPosition();
        ASSERT_EQ(next, points) << "level " << route.level << " is not played: stuck at (" << at.x << ", " << at.y
                                << ") on the way to point " << next;
    }

    testsupport::FakeClock clock{1000};
    FrameLoop* loop = nullptr;
    std::ofstream input;
    int frame = 0;
    uint32_t lastFrameMs = 0;
};

// One stretch of the demonstration: the level entered from its world map's
// node, played into the next level (or, after the last, to the closing
// picture) and back to the world map. The five stretches together are the
// whole demonstration order; each is a process of its own, so they run side
// by side.
struct Stretch {
    const Route* route;
    const Route* next;   // the level the demonstration goes on to; null after the last
};
const Stretch kStretches[] = {{&kLevelZero, &kLevelOne},
                              {&kLevelOne, &kLevelTwo},
                              {&kLevelTwo, &kLevelSix},
                              {&kLevelSix, &kLevelTwelve},
                              {&kLevelTwelve, nullptr}};

class DemoPlayThrough : public DemoPlay, public ::testing::WithParamInterface<Stretch> {};

TEST_P(DemoPlayThrough, IsPlayedFromItsNodeToTheNextLevelAndBackToTheMap) {
    const Stretch stretch = GetParam();
    const int number = stretch.route->level;
    const int mapPage = 2 + number / 6;   // world maps of six levels each, from page 2
    CMenuManager* menu = g_screenSwitch.menu;
    ASSERT_EQ(loop->current, menu);
    g_playerSkin = 1;       // the skin that swims at a steady speed
    Tap(SDLK_RETURN);       // the first signboard: world 1's map
    ASSERT_EQ(menu->page, 2);
    for (int p = 2; p < mapPage; ++p) Tap(SDLK_DOWN);   // on to the level's world
    ASSERT_EQ(menu->page, mapPage);
    for (int n = 0; n < number % 6; ++n) Tap(SDLK_RIGHT);   // along the map to its node
    ASSERT_EQ(menu->GetChosenLevel(), number);
    Key(SDLK_RETURN, true);
    RunUntilIdle();
    ASSERT_EQ(loop->current, g_levelManager);
    Key(SDLK_RETURN, false);
    RunUntilIdle();
    ASSERT_EQ(g_levelManager->levelNumber, number);

    Finish(*stretch.route);
    if (HasFatalFailure()) return;
    std::printf("level %d finished at frame %d, %d deaths\n", number, frame, g_levelManager->deaths);
    if (stretch.next) {
        // The next level of the order is built and played at once, on from
        // what the level before left behind, along its own first points...
        ASSERT_EQ(loop->current, g_levelManager);
        ASSERT_EQ(g_levelManager->levelNumber, stretch.next->level) << "the demonstration order";
        ASSERT_NE(g_levelManager->player->body, nullptr);
        Play(*stretch.next, 2);
        if (HasFatalFailure()) return;
        std::printf("level %d played to its second point at frame %d\n", stretch.next->level, frame);
        // ...and its pause page's second entry leads back to the world map.
        LetGo();
        Tap(SDLK_ESCAPE);
        ASSERT_TRUE(g_levelManager->paused);
        Tap(SDLK_DOWN);
        Tap(SDLK_RETURN);
    } else {
        // The last level's end holds the closing picture for five seconds,
        // then the world map the demonstration was started from comes back.
        EXPECT_GE(lastFrameMs, 5000u) << "the closing picture";
    }
    EXPECT_EQ(loop->current, menu);
    EXPECT_EQ(menu->page, mapPage);
    RunUntilIdle();
    Frame();
    EXPECT_EQ(loop->current, menu) << "the menu stays after the demonstration";
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoPlayThrough, ::testing::ValuesIn(kStretches),
                         [](const ::testing::TestParamInfo<Stretch>& info) {
                             return "Level" + std::to_string(info.param.route->level);
                         });

}  // namespace
