// The level frame's passes as the renderer sees them: programs, uniforms and
// targets in order, the lantern's look-up and the effects' placing.
#include <box2d/box2d.h>
#include <SDL_opengl.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CShaderSet.h"
#include "engine/CTimer.h"
#include "game/BackgroundTile.h"
#include "game/BulletSlot.h"
#include "game/CEntity.h"
#include "game/CEntityRegistry.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/EntityType.h"

namespace rendertest {
namespace {

using Log = std::vector<std::string>;

// Works on a fixture level whose frame is captured by a Recorder. Tests change level state between
// Open and Frame, then compare the log, the last uniform values or the recorded copies with what
// they expect.
class Passes : public RenderTest {
protected:
    // A 1280x720 level of that number with a background, the player at pixel (400, 300).
    void Open(int number) {
        // The background has to sit under the folder of the same level number, so the number goes
        // into both the load and the entry name.
        LoadFixture(number, gametest::LevelXml(1280, 720, "<Player x=\"400\" y=\"300\"/>"),
                    {{"level" + std::to_string(number) + "/background.png", gametest::Strip(64, 36)}});
    }
    // Clears the recorder first, so the log and the uniforms read afterwards belong to this one
    // frame. The two targets are passed along because the log names them "A" and "B"; anything
    // drawn to the output shows as "window".
    Log Frame(Recorder& rec) {
        rec.Clear();
        level->Render();
        return rec.ShaderLog(*shaders, level->targetA, level->targetB);
    }
};

// The log mixes targets, programs and uniforms in call order, so a program chosen too late or a
// uniform set before its program fails the comparison.
TEST_F(Passes, ProgramsUniformsAndTargetsInOrder) {
    struct Case {
        const char* what;
        int number;
        int lightOn;
        Log log;
    };
    // In the dark, "shadow" and its five uniforms come after the switch to B, because the darkness
    // is applied while A is copied into B. "rgb" follows at once, so that what is drawn on top is
    // not darkened.
    const Log dark{"A", "wave", "loopingtime", "rgb", "B", "shadow", "pos_pl_x", "pos_pl_y",
                   "pos_en_x", "pos_en_y", "r", "rgb", "window"};
    // The numbers sit on the edges of the ranges: 12 and 17 are dark, 24 has no wave and so
    // selects nothing between A and B, and 27 and 28 use "solid" for the rain. Switching the light
    // on in level 12 gives the same log as level 0.
    const Case cases[] = {
        {"a wave level", 0, 0, {"A", "wave", "loopingtime", "rgb", "B", "rgb", "window"}},
        {"a dark level", 12, 0, dark},
        {"the last dark level", 17, 0, dark},
        {"a dark level with the light on", 12, 1, {"A", "wave", "loopingtime", "rgb", "B", "rgb", "window"}},
        {"the first level without the wave", 24, 0, {"A", "B", "rgb", "window"}},
        {"a rain level", 27, 0, {"A", "solid", "rgb", "B", "rgb", "window"}},
        {"the other rain level", 28, 0, {"A", "solid", "rgb", "B", "rgb", "window"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.number);
        level->lightOn = c.lightOn;
        Recorder rec(engine->renderer);
        EXPECT_EQ(Frame(rec), c.log);
    }
}

// Checks the program left behind in two ways: by asking GL itself, and by showing that a plain
// copy afterwards needs no new selection. Levels from the wave, dark and rain groups are covered,
// as each takes another path through the programs.
TEST_F(Passes, TheRgbProgramStaysSelectedAfterTheFrame) {
    // The function is fetched from the context SDL made, so the test needs no direct link to a GL
    // library. It can be null, hence the assertion before its use.
    auto getInteger = reinterpret_cast<void (*)(GLenum, GLint*)>(SDL_GL_GetProcAddress("glGetIntegerv"));
    ASSERT_NE(getInteger, nullptr);
    for (int number : {0, 12, 27, 30}) {
        SCOPED_TRACE(number);
        Open(number);
        level->Render();
        GLint inUse = 0;
        getInteger(GL_CURRENT_PROGRAM, &inUse);
        EXPECT_EQ(static_cast<GLuint>(inUse), shaders->rgb.program);
        // The next screen draws through it: a frame of nothing but copies
        // selects nothing else.
        Recorder rec(engine->renderer);
        // The expected log is "window" alone: an "rgb" entry here would mean that the copy had to
        // select the program again.
        SDL_RenderCopy(engine->renderer, level->targetB, nullptr, nullptr);
        EXPECT_EQ(rec.ShaderLog(*shaders, level->targetA, level->targetB), Log{"window"});
    }
}

// The uniform is the elapsed milliseconds divided by 100, cut to a whole number and wrapped at
// 1000. So 123456 ms gives 1234 tenths and then 234, while 100000 ms gives 1000 and wraps to 0.
TEST_F(Passes, LoopingTimeCountsTenthsOfTheLevelClockAndStandsStillWhilePaused) {
    struct Case {
        uint32_t elapsed;
        float tenths;
    };
    const Case cases[] = {{0, 0}, {99, 0}, {100, 1}, {123456, 234}, {99999, 999}, {100000, 0}, {100150, 1}};
    Open(0);
    Recorder rec(engine->renderer);
    // Taken right after loading, when the level clock has just started, so that start + elapsed
    // sets the level time exactly.
    const uint32_t start = clock.now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        clock.set(start + c.elapsed);
        Frame(rec);
        EXPECT_EQ(rec.Uniform("loopingtime"), c.tenths);
    }

    // Without the pause the extra 7777 ms would make 131233 ms, that is 1312 tenths and a uniform
    // of 312. The expected 234 therefore proves that the clock stood still.
    clock.set(start + 123456);
    level->PauseClocks();
    level->paused = true;
    clock.advance(7777);
    Frame(rec);
    EXPECT_EQ(rec.Uniform("loopingtime"), 234);

    // A stopped clock counts as time zero, not as the last value it reached.
    level->levelClock->Stop();
    Frame(rec);
    EXPECT_EQ(rec.Uniform("loopingtime"), 0);
}

// Positions go to the shader in screen pixels: 20 pixels to the metre, less the camera. The camera
// values have fractions on purpose, as the uniforms must keep them and not round to whole pixels.
// With no lantern in the list the second light stays at (0, 0).
TEST_F(Passes, DarknessFollowsThePlayerTheCameraAndTheRadius) {
    Open(12);
    level->cameraX = 100.5f;
    level->cameraY = 40.25f;
    level->lanternRadius = 230;
    Recorder rec(engine->renderer);
    Frame(rec);
    const b2Vec2 p = level->player->body->GetPosition();
    EXPECT_FLOAT_EQ(rec.Uniform("pos_pl_x"), 20 * p.x - 100.5f);
    EXPECT_FLOAT_EQ(rec.Uniform("pos_pl_y"), 20 * p.y - 40.25f);
    EXPECT_EQ(rec.Uniform("pos_en_x"), 0);
    EXPECT_EQ(rec.Uniform("pos_en_y"), 0);
    EXPECT_EQ(rec.Uniform("r"), 230);
}

// The lantern's position in the enemy list is kept between frames and searched for again only when
// it no longer holds. The cases tell the two apart: a marked position is used as it is, even for
// "lantern_big", while a new search accepts only the exact kind "lantern".
TEST_F(Passes, TheLanternIsLookedUpAgainByItsWholeKindAfterTheListChanged) {
    struct Case {
        const char* what;
        std::vector<const char*> kinds;  // the list, "Enemy1" first
        int marked;                      // the lantern position the spawn left
        int removed;                     // the number of the enemy removed first; 0 none
        int found;                       // the lantern position afterwards; -1 none
    };
    // A mark of -1 means none and -2 asks for a search, which here finds the later of two
    // lanterns. Removing an enemy also leads to a search: with lanterns at 0 and 2, removing
    // number 3 takes away position 2, and the frame settles on 0. Enemy numbers count from 1,
    // positions from 0.
    const Case cases[] = {
        {"no lantern", {"eel"}, -1, 0, -1},
        {"the spawned lantern", {"eel", "lantern"}, 1, 0, 1},
        {"a kind that only begins with lantern, as spawned", {"lantern_big"}, 0, 0, 0},
        {"that kind is not found again", {"lantern_big", "eel"}, 0, 2, -1},
        {"the lantern removed", {"eel", "lantern"}, 1, 2, -1},
        {"a second lantern takes over", {"lantern", "eel", "lantern"}, 2, 3, 0},
        {"of two, the last wins", {"lantern", "lantern", "eel"}, -2, 0, 1},
        {"a position past the list", {"eel"}, 5, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(12);
        level->cameraX = 30;
        level->cameraY = 10;
        // Every enemy gets a place of its own, so the uniforms show which one was picked. The
        // second stands at (15, 21) metres, which with this camera gives 20 * 15 - 30 = 270 and 20
        // * 21 - 10 = 410.
        for (size_t i = 0; i < c.kinds.size(); ++i)
            AddEntity(c.kinds[i], ("Enemy" + std::to_string(i + 1)).c_str(), 10.0f + 5 * i, 20.0f + i);
        // Set after the enemies are added and before the removal, so that the removal acts on the
        // mark a spawn would have left.
        level->lanternIndex = c.marked;
        if (c.removed) level->RemoveEnemy(c.removed);
        Recorder rec(engine->renderer);
        Frame(rec);
        // Stays (0, 0) when no lantern is expected, which is what the shader receives in that
        // case.
        b2Vec2 want(0, 0);
        if (c.found >= 0) {
            // Stops the case here if the list is shorter than expected, as the next line indexes
            // into it.
            ASSERT_LT(static_cast<size_t>(c.found), level->enemies.size());
            const b2Vec2 p = level->enemies[c.found].body->GetPosition();
            want.Set(20 * p.x - 30, 20 * p.y - 10);
            EXPECT_EQ(level->lanternIndex, c.found);
        }
        EXPECT_FLOAT_EQ(rec.Uniform("pos_en_x"), want.x);
        EXPECT_FLOAT_EQ(rec.Uniform("pos_en_y"), want.y);
    }
}

// Covers four reasons for leaving the player out or without a light: the dead state, no animation,
// and a released level without a body. Dying still draws, since the player goes only once the
// death is final.
TEST_F(Passes, APlayerWithoutBodyOrAnimationOrWhoseDeathIsFinalIsNotDrawn) {
    Open(12);
    CPlayer* player = level->player;
    // Kept aside because the pointer in the player is cleared further down, while its texture is
    // still needed to search the copies and the strip has to be put back.
    CAnimation* strip = player->animation;
    ASSERT_NE(strip, nullptr);
    Recorder rec(engine->renderer);

    struct Case {
        const char* what;
        int32_t state;
        bool drawn;
    };
    const Case cases[] = {{"awake", CPlayer::kAwake, true}, {"dying", CPlayer::kDying, true}, {"dead", CPlayer::kDead, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->state = c.state;
        // A strip whose timer is stopped ticks at every advance.
        strip->timer->Stop();
        // Cleared before the frame, so the flag afterwards tells whether the frame advanced the
        // strip. A player that is not drawn must not have its animation moved on either.
        strip->timer->ticked = false;
        Frame(rec);
        const std::vector<Call> copies = rec.CopiesOf(strip->texture);
        EXPECT_EQ(copies.size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(strip->timer->ticked, c.drawn);
        if (c.drawn && !copies.empty()) {
            // The copy lands at the player's draw position plus the strip's own offset, in target
            // B, which is filled after the darkness.
            EXPECT_EQ(copies[0].dst.x, player->drawX + strip->offsetX);
            EXPECT_EQ(copies[0].dst.y, player->drawY + strip->offsetY);
            EXPECT_TRUE(IsTarget(copies[0].target, level->targetB));
        }
    }

    // Back to awake, so that the missing animation is the only reason left for not drawing.
    player->state = CPlayer::kAwake;
    player->animation = nullptr;
    Frame(rec);
    EXPECT_TRUE(rec.CopiesOf(strip->texture).empty());
    player->animation = strip;

    // Between a release and the next build: no body, the light at the corner.
    level->Release(0);
    // Set by hand after the release so that the darkness pass runs and its position uniforms are
    // recorded, although there is no body to read a position from.
    level->darkLevel = true;
    Frame(rec);
    EXPECT_EQ(rec.Uniform("pos_pl_x"), 0);
    EXPECT_EQ(rec.Uniform("pos_pl_y"), 0);
}

// Gives each piece a texture that nothing else uses, renders one frame and turns the recorded
// copies back into names. A target's name is written whenever the named pieces move to another
// target, so the log shows both the order and the pass.
TEST_F(Passes, EveryPieceIsDrawnIntoItsPassInOrder) {
    struct Case {
        const char* what;
        int number;
        int lightOn;
        Log log;
    };
    // Layer 2 is the piece that moves: normally it follows layer 1 into A, but in the dark it is
    // drawn into B after the copy of A, where the shadow no longer reaches it.
    const Case cases[] = {
        {"a lit level", 0, 0,
         {"A", "background", "layer 0", "tile", "layer 1", "layer 2", "hunt target", "effect",
          "B", "targetA", "player", "HUD", "level bullet", "player bullet", "pause",
          "window", "targetB"}},
        {"a dark level: layer 2 outside the darkness", 12, 0,
         {"A", "background", "layer 0", "tile", "layer 1", "hunt target", "effect",
          "B", "targetA", "layer 2", "player", "HUD", "level bullet", "player bullet", "pause",
          "window", "targetB"}},
        {"a dark level with the light on", 12, 1,
         {"A", "background", "layer 0", "tile", "layer 1", "layer 2", "hunt target", "effect",
          "B", "targetA", "player", "HUD", "level bullet", "player bullet", "pause",
          "window", "targetB"}},
        {"a rain level: the rain under everything but the background", 27, 0,
         {"A", "background", "rain", "layer 0", "tile", "layer 1", "layer 2", "hunt target", "effect",
          "B", "targetA", "player", "HUD", "level bullet", "player bullet", "pause",
          "window", "targetB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.number);
        // The player's kinds have to be in the new package as well, because it replaces the whole
        // entity package; "fx" is added for the registry to load below.
        gametest::Entries kinds = gametest::PlayerKinds();
        for (auto& entry : gametest::Kind("fx", gametest::Config{})) kinds.push_back(entry);
        gametest::OpenPackage(g_entityPackage, "entity.pkg", kinds);
        level->lightOn = c.lightOn;

        // Each piece in a colour of its own, added out of the drawing order.
        std::vector<std::pair<SDL_Texture*, std::string>> names;
        // The size of the name list serves as a counter. It gives the entity names their numbers
        // and the colours their red part, 0 to 200 over the six calls, which still fits in a byte.
        const auto entity = [&](int layer, const char* name) -> CEntity& {
            const SDL_Color colour{Uint8(40 * names.size()), 100, 200, 255};
            CEntity& e = AddEntity("eel", ("Enemy" + std::to_string(names.size() + 1)).c_str(),
                                   20, 15, layer, &colour);
            names.push_back({e.animation->texture, name});
            return e;
        };
        // Moves the last entity of the list out of it: its new owner releases it.
        const auto detach = [&]() {
            auto* e = new CEntity(level->enemies.back());
            level->enemies.pop_back();
            return e;
        };
        // Listed from layer 2 down to layer 0: drawing in list order would give the layers
        // backwards and fail.
        entity(2, "layer 2");
        entity(1, "layer 1");
        entity(0, "layer 0");
        entity(0, "player bullet");
        // The detached entity is the last of the list, so each bullet is taken out directly after
        // it was added and before the next one.
        level->player->bullets.push_back(BulletSlot{});
        level->player->bullets.back().entity = detach();
        entity(0, "level bullet");
        level->bullets.push_back(BulletSlot{});
        level->bullets.back().entity = detach();
        entity(0, "hunt target");
        level->huntTarget = detach();

        BackgroundTile tile;
        tile.engine = engine;
        tile.width = 32;
        tile.height = 32;
        tile.texture = Solid({200, 100, 0, 255}, 32, 32);
        level->tiles.push_back(tile);
        names.push_back({tile.texture, "tile"});

        EntityType* fx = level->registry->Entry(level->registry->FindOrLoad("fx"));
        ASSERT_NE(fx, nullptr);
        fx->playing = true;
        fx->x = 10;
        fx->y = 10;
        names.push_back({fx->animations[0]->texture, "effect"});

        // The picture from the menu package is destroyed before its pointer is overwritten, as
        // nothing else here would release it.
        if (level->resumePicture) SDL_DestroyTexture(level->resumePicture);
        level->resumePicture = Solid({0, 200, 0, 255}, 64, 36);
        level->paused = true;
        level->pauseChoice = 0;
        names.push_back({level->resumePicture, "pause"});
        names.push_back({level->background, "background"});
        names.push_back({level->player->animation->texture, "player"});
        names.push_back({level->deathIcon, "HUD"});

        // A drop that stays where it is; only the rain levels draw it.
        engine->rainDrops.push_back({600, 300, 4, 28, 0});

        Recorder rec(engine->renderer);
        // Places the playing effect first; Render draws it at the place found here.
        level->UpdateEffects();
        level->Render();
        Log log;
        SDL_Texture* target = nullptr;
        for (const Call& call : rec.calls) {
            if (call.kind != Call::kCopy && call.kind != Call::kFill) continue;
            std::string name = call.kind == Call::kFill ? "rain" : "";
            for (const auto& [texture, n] : names)
                if (texture == call.texture) name = n;
            // The targets are recognised by IsTarget and named after the loop, so a copy from A or
            // B is logged as a piece of its own.
            if (IsTarget(call.texture, level->targetA)) name = "targetA";
            if (IsTarget(call.texture, level->targetB)) name = "targetB";
            if (name.empty()) continue;  // the HUD's other pictures and texts
            // The first named piece needs the empty check: the start value of target is null,
            // which also stands for the window. Skipped pieces never get here, so they add no
            // target name.
            if (log.empty() || call.target != target) {
                log.push_back(IsTarget(call.target, level->targetA)   ? "A"
                              : IsTarget(call.target, level->targetB) ? "B"
                              : call.target                           ? "?"
                                                                      : "window");
                target = call.target;
            }
            // Rain comes as a run of fills, which is folded into a single entry to keep the log
            // free of the number of drops.
            if (name != "rain" || log.back() != "rain") log.push_back(name);
        }
        EXPECT_EQ(log, c.log);
    }
}

// Follows one effect through its life: placed when a run begins, fixed on the screen while the run
// lasts, and placed anew at the next run or when it is played again.
TEST_F(Passes, AnEffectIsPlacedOnItsFirstFrameAndKeepsItsPlaceForARun) {
    Open(0);
    gametest::Config config;
    config.frames = 2;
    config.fps = 10;  // 100 ms a frame
    gametest::Entries kinds = gametest::PlayerKinds();
    for (auto& entry : gametest::Kind("fx", config)) kinds.push_back(entry);
    gametest::OpenPackage(g_entityPackage, "entity.pkg", kinds);

    level->cameraX = 100.5f;
    level->cameraY = 40;
    EntityType* fx = level->registry->Entry(level->registry->FindOrLoad("fx"));
    ASSERT_NE(fx, nullptr);
    CAnimation* strip = fx->animations[0];
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->timer->running);  // started by its loading

    // Played a while after its loading, as the script API plays it: whole metres.
    clock.advance(150);
    fx->playing = true;
    fx->x = 30;
    fx->y = 20;
    Recorder rec(engine->renderer);
    level->UpdateEffects();
    // 30 metres are 600 pixels, less 20 for half the 40 pixel frame and 100 for the camera: 480.
    // The camera's half pixel does not count. Down the screen it is 400 - 15 - 40 = 345.
    EXPECT_EQ(fx->screenX, 600 - 20 - 100);
    EXPECT_EQ(fx->screenY, 400 - 15 - 40);
    Frame(rec);
    // 150 ms have passed since loading and a frame lasts 100 ms, so a strip that was not restarted
    // could already show its second frame, with a source x above 0.
    std::vector<Call> copies = rec.CopiesOf(strip->texture);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].src.x, 0) << "the run starts at its first frame";
    EXPECT_EQ(copies[0].dst.x, 480);
    EXPECT_EQ(copies[0].dst.y, 345);
    EXPECT_TRUE(IsTarget(copies[0].target, level->targetA));

    // The camera moves during the run: the effect stays on the screen.
    level->cameraX = 200;
    level->UpdateEffects();
    EXPECT_EQ(fx->screenX, 480);

    // Once the run has ended, the next run is placed with the camera of then.
    for (int i = 0; i < 40 && strip->timer->running; ++i) {
        // Two frames of 100 ms end well within 40 steps of 16 ms, which is 640 ms. The limit keeps
        // a strip that fails to stop from hanging the test.
        clock.advance(16);
        level->DrawEffects();
    }
    ASSERT_FALSE(strip->timer->running);
    level->UpdateEffects();
    // The same place in the world now gives 380, as the camera stands at 200.
    EXPECT_EQ(fx->screenX, 600 - 20 - 200);
    // Drawing is what starts the next run; UpdateEffects only placed it.
    level->DrawEffects();
    EXPECT_TRUE(strip->timer->running);

    // Stopped, it is not drawn; played again elsewhere, it is placed at once.
    fx->playing = false;
    level->UpdateEffects();
    Frame(rec);
    EXPECT_TRUE(rec.CopiesOf(strip->texture).empty());
    fx->playing = true;
    fx->x = 50;
    level->UpdateEffects();
    // The run begun above had not ended, yet the new place counts at once: 50 metres are 1000
    // pixels, giving 780.
    EXPECT_EQ(fx->screenX, 1000 - 20 - 200);
}

}  // namespace
}  // namespace rendertest
