// The level frame: modes in order, input to force or velocity, the camera,
// the pause page and the demonstration order.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "platform/Seams.h"

namespace gametest {
namespace {

// Drives the level manager one Update at a time and compares its public state with worked-out
// values. A test opens a level through Open, which also puts the player in place, then sets flags
// or camera values by hand or queues key events, and updates. Control passes from a queued key to
// the input flags, then to the body's velocity, the camera or the pause page. Queued keys are
// taken one per update, so tests with several keys need several updates. The level object, the
// global skin and the fake clock are shared state, so loops reopen the level before checking the
// next case.
class FrameTest : public LevelTest {
protected:
    // An open level of the size, the player's body at (x, y) metres.
    void Open(float x, float y, int width = 5120, int height = 2880, int number = 0) {
        // The level file gives positions in pixels, at 20 per metre: Open(100, 70) writes x 2000
        // and y 1400.
        Load(LevelXml(width, height,
                      "<Player x=\"" + std::to_string(x * 20) + "\" y=\"" + std::to_string(y * 20) + "\"/>"),
             number);
    }
    // Looked up through the level at the time of the call, because loading or rebuilding a level
    // may replace the body. Don't keep the pointer across either.
    b2Body* body() { return level->player->body; }
    b2Vec2 velocity() { return body()->GetLinearVelocity(); }
};

TEST_F(FrameTest, DemonstrationOrder) {
    // Pairs of the finished level and the one that must follow. Numbers outside the
    // demonstration's chain, negative ones included, lead back to level 0. Level 12 is missing
    // here because it ends the run instead of loading a successor.
    const std::pair<int, int> order[] = {{0, 1}, {1, 2}, {2, 6}, {6, 12}, {7, 0}, {3, 0}, {-2, 0}, {40, 0}};
    for (const auto& [finished, next] : order) {
        SCOPED_TRACE(finished);
        Open(10, 10, 5120, 2880, finished);
        level->levelDone = true;
        level->Update();
        EXPECT_EQ(level->levelNumber, next);
        EXPECT_STREQ(level->levelName, ("level" + std::to_string(next)).c_str());
        EXPECT_FALSE(level->levelDone);
        EXPECT_FALSE(level->done);
        EXPECT_TRUE(level->levelClock->running);
        EXPECT_EQ(level->loadingPicture, nullptr);
    }
}

// The next level of the demonstration is loaded behind its world's loading
// picture, which is gone once the level is built.
TEST_F(FrameTest, TheNextDemoLevelLoadsBehindItsLoadingPicture) {
    // A single flat colour, so the pixel read at the centre of the 1280 by 720 view identifies the
    // picture at whatever scale it is drawn.
    const std::string red = Strip(64, 36, {200, 30, 30, 255});
    // Both pictures have the same colour, so the check holds whichever of the two is shown.
    OpenPackage(g_menuPackage, "menu.pkg",
                {{"loading/tropical/loading1.png", red}, {"loading/tropical/loading2.png", red}});
    Open(10, 10, 5120, 2880, 0);
    level->levelDone = true;
    level->Update();
    ASSERT_EQ(level->levelNumber, 1);
    // Nothing has drawn since the picture was presented.
    const SDL_Color shown = Pixel(engine->renderer, 640, 360);
    // The pixel still has the picture's colour although the picture itself is already released, as
    // the last check confirms.
    EXPECT_EQ(shown.r, 200);
    EXPECT_EQ(shown.g, 30);
    EXPECT_EQ(level->loadingPicture, nullptr);
}

// What the screen showed while the program waited, and how long each wait was.
struct Wait {
    uint32_t ms;
    SDL_Color shown;
    int queued;  // events still waiting in the queue
};
// Global because RecordWait is a free function without access to the fixture. A test has to clear
// it before it installs the recorder.
std::vector<Wait> g_waits;
// Stands in for the real delay: it notes the wait and returns at once, so five seconds cost no
// test time. Peeking with a null buffer counts the queued events without removing them.
void RecordWait(uint32_t ms) {
    g_waits.push_back({ms, Pixel(g_levelManager->engine->renderer, 640, 360),
                       SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)});
}

TEST_F(FrameTest, AfterTheLastDemoLevelTheClosingPictureShowsForFiveSeconds) {
    OpenPackage(g_menuPackage, "menu.pkg", {{"demo_end.png", Strip(64, 36, {200, 30, 30, 255})}});
    Open(10, 10, 5120, 2880, 12);
    level->levelDone = true;
    g_waits.clear();
    platform::seams().delay = RecordWait;
    // Queued before the update so that the recorder can tell a plain wait from one that polls
    // events: a count of 1 during the wait means that nobody has taken the key.
    PushKey(SDLK_RIGHT);
    level->Update();
    // One plain wait with the picture on the screen; the key is still queued.
    ASSERT_EQ(g_waits.size(), 1u);
    EXPECT_EQ(g_waits[0].ms, 5000u);
    EXPECT_EQ(g_waits[0].shown.r, 200);
    EXPECT_EQ(g_waits[0].shown.g, 30);
    EXPECT_EQ(g_waits[0].queued, 1);
    EXPECT_TRUE(level->done);
    EXPECT_TRUE(level->levelDone);
    EXPECT_EQ(level->levelNumber, 12);
}

// Skin 1 has its velocity assigned, while skins 0 and 2 are pushed for one step, which gains
// acceleration times h. For skin 0 that is 7 / 60, about 0.117 m/s.
TEST_F(FrameTest, DirectionsMoveByForceOrVelocityBySkin) {
    const float h = 1.0f / 60.0f;
    struct Case {
        const char* what;
        int skin;
        SDL_Keycode keys[2];
        b2Vec2 velocity;  // before damping
    };
    const Case cases[] = {
        {"skin 1 sets the velocity", 1, {SDLK_RIGHT, 0}, {7, 0}},
        {"skin 1, the last direction wins", 1, {SDLK_LEFT, SDLK_UP}, {0, -7}},
        {"skin 0 pushes", 0, {SDLK_RIGHT, 0}, {7 * h, 0}},
        {"skin 0, directions add up", 0, {SDLK_LEFT, SDLK_DOWN}, {-7 * h, 7 * h}},
        {"skin 0, opposite ones cancel", 0, {SDLK_LEFT, SDLK_RIGHT}, {0, 0}},
        {"skin 2 is faster", 2, {SDLK_UP, 0}, {0, -7.5f * h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_playerSkin = c.skin;
        Open(100, 70);
        for (SDL_Keycode k : c.keys)
            if (k) PushKey(k);
        // An update takes one key event, so two keys need two updates before both directions are
        // held.
        level->Update();  // takes the first key
        level->Update();  // the second one, and moves
        if (c.skin != 1) {
            // The first update already pushed with the first key.
            body()->SetLinearVelocity(b2Vec2(0, 0));
            // With the velocity cleared and the keys still held, this update gives exactly one
            // step's push. Without the reset, the pushes of the first two updates would be added
            // in.
            level->Update();
        }
        // Box2D multiplies the velocity by this factor during the step, so the table's values have
        // to be scaled before comparing.
        const float damping = 1.0f / (1.0f + h * level->player->damping);
        EXPECT_NEAR(velocity().x, c.velocity.x * damping, 1e-4);
        EXPECT_NEAR(velocity().y, c.velocity.y * damping, 1e-4);
    }
}

TEST_F(FrameTest, VelocitySkinStopsWhenNothingIsHeldAndFreezeHalvesTheMove) {
    g_playerSkin = 1;
    Open(100, 70);
    PushKey(SDLK_RIGHT);
    level->Update();
    EXPECT_GT(velocity().x, 6.0f);
    PushKey(SDLK_RIGHT, false);
    level->Update();
    // Exact equality works because the velocity is assigned as zero, and damping leaves zero
    // unchanged.
    EXPECT_EQ(velocity(), b2Vec2(0, 0));

    // Frozen by hand, without touching any scenery. The assigned speed of 7 then becomes 3.5
    // before damping.
    ContactInfo::Of(body())->kind = ContactInfo::kFrozen;
    level->player->hitTimer.Start();
    PushKey(SDLK_DOWN);
    level->Update();
    EXPECT_NEAR(velocity().y, 3.5f / (1.0f + level->player->damping / 60.0f), 1e-4);
}

TEST_F(FrameTest, BackPausesFromTheNextUpdate) {
    Open(100, 70);
    PushKey(SDLK_RIGHT);
    level->Update();
    PushKey(SDLK_ESCAPE);
    const float x = body()->GetPosition().x;
    level->Update();
    EXPECT_TRUE(level->paused);
    EXPECT_TRUE(level->levelClock->paused);
    EXPECT_GT(body()->GetPosition().x, x);  // this update still played
    const b2Vec2 p = body()->GetPosition();
    level->Update();
    // The right key is still held, so an unchanged position shows that the world is no longer
    // stepped.
    EXPECT_EQ(body()->GetPosition(), p);
    EXPECT_TRUE(level->paused);
}

// Choice 0 resumes and choice 1 returns to the menu. Returning sets both levelDone and done and
// leaves the page paused, so the clock and the shoot timer stay paused too.
TEST_F(FrameTest, PausePage) {
    struct Case {
        const char* what;
        SDL_Keycode keys[2];
        bool paused, levelDone;
        int choice;
    };
    const Case cases[] = {
        {"back resumes", {SDLK_ESCAPE, 0}, false, false, 0},
        {"confirm on resume", {SDLK_RETURN, 0}, false, false, 0},
        {"down then confirm returns to the menu", {SDLK_DOWN, SDLK_RETURN}, true, true, 1},
        {"up flips the choice once", {SDLK_UP, 0}, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(100, 70);
        // Started first so that there is a running timer for the pause to stop and the resume to
        // continue.
        level->player->shootTimer.Start();
        PushKey(SDLK_ESCAPE);
        level->Update();
        ASSERT_TRUE(level->paused);
        EXPECT_TRUE(level->player->shootTimer.paused);
        for (SDL_Keycode k : c.keys)
            if (k) {
                PushKey(k);
                level->Update();
            }
        EXPECT_EQ(level->paused, c.paused);
        EXPECT_EQ(level->levelDone, c.levelDone);
        EXPECT_EQ(level->done, c.levelDone);
        EXPECT_EQ(level->pauseChoice, c.choice);
        EXPECT_EQ(level->levelClock->paused, c.paused);
        EXPECT_EQ(level->player->shootTimer.paused, c.paused);
        // The page clears the direction flags once it has used them. Otherwise a key still held
        // would flip the choice again in the next update.
        EXPECT_FALSE(engine->input->up || engine->input->down);
        // The cases share one level object, and the menu case leaves done set, which must not
        // carry over into the next case.
        level->done = false;
    }
}

// Time on the pause page does not count for the entities' timers nor for a
// freeze, whichever way the game resumes.
TEST_F(FrameTest, PauseHoldsTheEntitiesTimersAndTheFreeze) {
    Config rock;
    rock.physicType = 1;
    // The rock is added to the player's kinds so that one package serves both bodies of the level.
    Entries entities = PlayerKinds();
    for (auto& entry : Kind("rock", rock)) entities.push_back(entry);
    OpenPackage(g_entityPackage, "entity.pkg", entities);
    // The rock starts its one-second timer in its first frame and notes its end.
    const std::string chunk =
        "coord_x = 20 coord_y = 20 enemy = 'rock' direction = 'RIGHT' status = 'IDLE' over = 0\n"
        "function OnIdle() if not started then StartTimer(1000) started = true "
        "elseif TimerOver() then over = 1 end end";
    const std::pair<const char*, SDL_Keycode> resumes[] = {{"back", SDLK_ESCAPE}, {"confirm on resume", SDLK_RETURN}};
    for (const auto& [what, key] : resumes) {
        SCOPED_TRACE(what);
        Load(LevelXml(5120, 2880, "<Player x=\"2000\" y=\"1400\"/>"), 0,
             {{"level0/enemy/Enemies.txt", "1"}, {"level0/enemy/Enemy1.txt", chunk}});
        ASSERT_EQ(level->enemies.size(), 1u);
        CEntity& entity = level->enemies[0];
        CPlayer* player = level->player;
        level->Update();
        // Begun at the same clock time as the rock's timer, so the two can be followed together:
        // 1000 ms for the timer, three seconds for the freeze.
        player->Freeze(ContactInfo::Of(player->body));
        const auto over = [&entity] { return entity.script->GetInt("over") == 1; };
        clock.advance(500);
        PushKey(SDLK_ESCAPE);
        level->Update();
        ASSERT_TRUE(level->paused);
        EXPECT_TRUE(entity.timer->paused);
        EXPECT_TRUE(player->hitTimer.paused);

        // Longer than both limits, so either one would be over after resuming if paused time were
        // counted.
        clock.advance(10000);  // a long look at the pause page
        level->Update();
        PushKey(key);
        level->Update();
        ASSERT_FALSE(level->paused);
        EXPECT_FALSE(entity.timer->paused);
        EXPECT_FALSE(player->hitTimer.paused);

        // 500 ms of play so far: neither the timer nor the freeze is over.
        level->Update();
        EXPECT_FALSE(over());
        EXPECT_TRUE(player->frozen);
        // Makes 1100 ms of play: past the rock's 1000 but short of the freeze's 3000. The next
        // advance makes 3100, which ends the freeze as well.
        clock.advance(600);
        level->Update();
        EXPECT_TRUE(over());
        EXPECT_TRUE(player->frozen);
        clock.advance(2000);
        level->Update();
        EXPECT_FALSE(player->frozen);
    }
}

TEST_F(FrameTest, CameraFollowsPastTheMarginsWithinTheLevel) {
    // speed 0.35: the camera step moves 3.5 pixels.
    struct Case {
        const char* what;
        int width;
        float camera, playerX;
        float expected;
    };
    // The camera is in pixels and the player in metres, so camera 100 is the 5 m in playerX. The
    // margins lie 25.6 and 38.4 m from the view's left edge: an offset of 30 is inside, 39 and 25
    // are outside. In a level 5120 wide the bound is 5120 - 1280 = 3840. It is tested before the
    // step, so 3839 may still overshoot to 3842.5.
    const Case cases[] = {
        {"inside the margins", 5120, 100, 5 + 30, 100},
        {"past the right margin", 5120, 100, 5 + 39, 103.5f},
        {"at the level's right bound", 5120, 3840, 192 + 39, 3840},
        {"just below the bound", 5120, 3839, 192 + 39, 3842.5f},
        {"a level as wide as the view", 1280, 0, 39, 0},
        {"a narrower level is unbounded", 640, 0, 39, 3.5f},
        {"past the left margin", 5120, 100, 5 + 25, 96.5f},
        {"never left of 0", 5120, 2, 0.1f + 25, 0},
        {"a start left of 0 is put back", 5120, -30, -1.5f + 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.playerX, 30, c.width, 2880);
        level->cameraX = c.camera;
        // This is 15 m, which puts a player at y 30 between the upper margin (29.4) and the lower
        // one (36.6), so the vertical camera has to stay still.
        level->cameraY = 300;
        level->FollowCamera();
        EXPECT_FLOAT_EQ(level->cameraX, c.expected);
        EXPECT_FLOAT_EQ(level->cameraY, 300);
    }
}

TEST_F(FrameTest, HeldDirectionsMoveTheCameraByHalfTheMove) {
    // speed 0.35: l = 7, so a held direction moves the camera 3.5 pixels.
    struct Case {
        const char* what;
        SDL_Keycode key;
        int width, height;
        float camera, x, y;
        float expectedX, expectedY;
    };
    // The bounds are 2560 - 1280 = 1280 across and 1440 - 720 = 720 down. At equality the camera
    // still moves right but not down.
    const Case cases[] = {
        {"right past the margin", SDLK_RIGHT, 5120, 2880, 100, 5 + 39, 30, 103.5f, 100},
        {"right at the bound, which it may equal", SDLK_RIGHT, 2560, 2880, 1280, 64 + 39, 30, 1283.5f, 100},
        {"down at the bound, which it may not", SDLK_DOWN, 2560, 1440, 720, 30, 36 + 22, 720, 720},
        {"left clamps at 0", SDLK_LEFT, 5120, 2880, 2, 0.1f + 25, 30, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.x, c.y, c.width, c.height);
        level->cameraX = level->cameraY = c.camera;
        // The other axis leaves the player outside its margin too: 100 pixels is 5 m, and y 30 is
        // beyond 5 + 21.6. It must still not move, since no key is held in that direction.
        if (c.key == SDLK_RIGHT || c.key == SDLK_LEFT) level->cameraY = 100;
        if (c.key == SDLK_DOWN) level->cameraX = 720;
        PushKey(c.key);
        // Called directly instead of through Update, so that the result holds just the movement
        // made by the input step.
        level->HandleInput();
        EXPECT_FLOAT_EQ(level->cameraX, c.expectedX);
        EXPECT_FLOAT_EQ(level->cameraY, c.expectedY);
    }
}

TEST_F(FrameTest, SnapCameraJumpsUntilThePlayerIsInsideAndAlwaysEnds) {
    Open(200, 18, 10240, 2880);
    level->cameraX = 0;
    level->cameraY = 0;
    level->SnapCamera();
    // Steps of 58.4 until 200 m is left of the right margin.
    const float step = 38.4f + 20.0f;
    // The right margin reaches 200 m once the camera is at 3232 or more. That takes 56 steps, to
    // 3270.4, and 55 steps would stop at 3212.
    EXPECT_GT(level->cameraX / 20 + level->marginRight, 200.0f);
    EXPECT_LE((level->cameraX - step) / 20 + level->marginRight, 200.0f);
    EXPECT_NEAR(level->cameraX, step * std::round(level->cameraX / step), 0.01f);
    EXPECT_FLOAT_EQ(level->cameraY, 0);

    // So far out that a step no longer changes the camera.
    Open(200, 30, 640, 2880);
    body()->SetTransform(b2Vec2(3e8f, 30), 0);
    // The camera is at 2e8 m, so the player at 3e8 m is still past the margin. Neighbouring floats
    // near 4e9 are 256 apart, so adding 58.4 rounds back to the same value, and the loop has to
    // notice this to end.
    level->cameraX = 4e9f;
    level->SnapCamera();
    EXPECT_FLOAT_EQ(level->cameraX, 4e9f);
}

// Each margin's loop steps by the margin plus 20 pixels until the player is
// inside, stopping at 0 or one step past the level's far edge.
TEST_F(FrameTest, SnapCameraStepsByEachMargin) {
    struct Case {
        const char* what;
        int width, height;
        b2Vec2 camera, player;
        b2Vec2 expected;
    };
    // Going left, the camera must reach 1488 or less for a player at 100 m: 33 steps give 1495.2
    // and 34 give 1449.6. In the level 2560 wide the bound is 1280, so 21 steps (1226.4) allow one
    // more, and 22 (1284.8) end the loop with the player still outside.
    const Case cases[] = {
        {"left in steps of 45.6", 10240, 5760, {3000, 0}, {100, 18}, {3000 - 34 * 45.6f, 0}},
        {"left stops at 0", 10240, 5760, {3000, 0}, {10, 18}, {0, 0}},
        {"right stops one step past the edge", 2560, 5760, {0, 0}, {120, 18}, {22 * 58.4f, 0}},
        {"up in steps of 34.4", 10240, 5760, {0, 2000}, {30, 50}, {0, 2000 - 38 * 34.4f}},
        {"down in steps of 41.6", 10240, 5760, {0, 0}, {30, 100}, {0, 38 * 41.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.player.x, c.player.y, c.width, c.height);
        level->cameraX = c.camera.x;
        level->cameraY = c.camera.y;
        level->SnapCamera();
        EXPECT_NEAR(level->cameraX, c.expected.x, 0.01f);
        EXPECT_NEAR(level->cameraY, c.expected.y, 0.01f);
    }
}

TEST_F(FrameTest, FifthWorldScrollsByItself) {
    // At x 32 the player is between the horizontal margins, so following adds nothing and the two
    // updates show the scroll alone, 2 pixels apiece. No key is pressed, so the velocity to the
    // right comes from the level too.
    Open(32, 18, 5120, 2880, 25);
    level->cameraX = 0;
    level->Update();
    level->Update();
    EXPECT_FLOAT_EQ(level->cameraX, 4.0f);
    EXPECT_GT(velocity().x, 0.0f);
}

TEST_F(FrameTest, DeathRebuildAndTheNormalStepShareTheUpdate) {
    OpenPackage(g_musicPackage, "music.pkg", {});
    Open(100, 70);
    // Set by hand to skip the death animation. The same update must then rebuild the level and go
    // on with a normal step.
    level->player->state = CPlayer::kDead;
    level->Update();
    EXPECT_EQ(level->deaths, 1);
    EXPECT_TRUE(level->levelClock->running);
    EXPECT_EQ(body()->GetPosition(), b2Vec2(100, 70));
    EXPECT_EQ(level->player->state, CPlayer::kAwake);  // set by this update's player step
}

// In C++, converting a float that doesn't fit into an unsigned integer is undefined, so the limits
// are checked here: fractions are cut off, negative values and NaN give 0, and values too large,
// such as 5e9, give UINT32_MAX.
TEST_F(FrameTest, CameraPixelsAreDefinedForEveryValue) {
    const std::pair<float, uint32_t> cases[] = {
        {0.0f, 0}, {12.9f, 12}, {-3.5f, 0}, {-1e30f, 0}, {5e9f, UINT32_MAX}, {NAN, 0}, {INFINITY, UINT32_MAX}};
    for (const auto& [camera, pixels] : cases) EXPECT_EQ(CLevelManager::CameraPixels(camera), pixels) << camera;
}

}  // namespace
}  // namespace gametest
