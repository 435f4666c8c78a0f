// Level 0 of the demo content played for 20 000 frames with random keys
// (swimming, shooting, pausing) and deaths, by spikes met on the way and
// forced ones: the heap, the bodies, the cached pictures and sounds and the
// interpreters' memory stay flat after the first deaths.
#include <gtest/gtest.h>
#include <box2d/box2d.h>
#include <lua.hpp>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of live heap bytes (gcc ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <cstdio>
#include <random>

#include "DemoLevel.h"
#include "engine/CEngine.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/CPlayer.h"

namespace demolevel {
namespace {

// Bytes of heap in use now.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct Sample {
    size_t heap = 0;
    int bodies = 0;
    size_t textures = 0, sounds = 0;
    int luaKb = 0;
};

class Soak : public DemoLevel {
protected:
    Sample Measure() {
        Sample s;
        for (CEntity& e : level->enemies)
            if (e.script && e.script->state) {
                lua_gc(e.script->state, LUA_GCCOLLECT, 0);
                s.luaKb += lua_gc(e.script->state, LUA_GCCOUNT, 0);
            }
        s.heap = HeapInUse();
        s.bodies = engine->world->GetBodyCount();
        s.textures = engine->textureCache.size();
        s.sounds = engine->soundCache.size();
        return s;
    }
};

TEST_F(Soak, TwentyThousandFramesOfRandomPlayStayFlat) {
    // Once through the way to the next level and back first, so what is
    // made once (the next level's drawing state) is there before measuring.
    Play(0);
    level->levelDone = true;
    level->Update();
    level->Render();
    ASSERT_EQ(level->levelNumber, 1);
    Play(0);
    std::mt19937 random(20240611);
    const SDL_Keycode keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_SPACE};
    int deaths = 0, pauses = 0, finished = 0;
    Sample early{}, worst{};
    for (int frame = 0; frame < 20000; ++frame) {
        // About six key changes a second; now and then the pause page, left
        // again by its first entry.
        const unsigned roll = random() % 1000;
        if (roll < 100) {
            PushKey(keys[random() % 5], random() % 2 == 0);
        } else if (roll < 101) {
            PushKey(SDLK_ESCAPE, true);
            PushKey(SDLK_ESCAPE, false);
            ++pauses;
        }
        if (level->paused && random() % 30 == 0) {
            level->pauseChoice = 0;
            PushKey(SDLK_RETURN, true);
        }
        // A death the spikes did not bring, every twenty seconds of play.
        if (frame % 1250 == 1249 && level->player->body && level->player->state != CPlayer::kDying)
            level->player->PlayEndAnimation("spike");

        const int before = level->deaths;
        clock.advance(16);
        level->Update();
        if (frame % 4 == 0) level->Render();
        deaths += level->deaths != before;
        if (level->levelNumber != 0 || level->done) {   // eaten through: back to the start
            level->done = false;
            Play(0);
            ++finished;
        }

        if (frame == 4000) early = Measure();
        if (frame > 4000 && frame % 1000 == 0) {
            const Sample s = Measure();
            worst.heap = std::max(worst.heap, s.heap);
            worst.bodies = std::max(worst.bodies, s.bodies);
            worst.textures = std::max(worst.textures, s.textures);
            worst.sounds = std::max(worst.sounds, s.sounds);
            worst.luaKb = std::max(worst.luaKb, s.luaKb);
        }
    }
    std::printf("deaths %d, pauses %d, finished %d; heap %zu -> at most %zu bytes, bodies %d -> %d, "
                "textures %zu -> %zu, sounds %zu -> %zu, Lua %d -> %d KB\n",
                deaths, pauses, finished, early.heap, worst.heap, early.bodies, worst.bodies, early.textures,
                worst.textures, early.sounds, worst.sounds, early.luaKb, worst.luaKb);
    EXPECT_GE(deaths, 10);
    EXPECT_LE(worst.heap, early.heap + (1u << 20)) << "the heap grows";
    EXPECT_LE(worst.bodies, early.bodies + 40);
    EXPECT_LE(worst.textures, early.textures + 8);
    EXPECT_LE(worst.sounds, early.sounds + 8);
    EXPECT_LE(worst.luaKb, early.luaKb + 512);
}

}  // namespace
}  // namespace demolevel
