/*
 * Tests the engine's texture and sound caches, its fades and its rain. Pictures and sounds come
 * from small archives written for each test; textures are loaded from a package passed in, sounds
 * through the global g_musicPackage. The engine is shared, so the fixture empties both caches and
 * the rain before and after each test, which lets the tests count entries from zero.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>

#include "Fixtures.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioTestHooks.h"
#include "support/FixtureFiles.h"
#include "support/TestSupport.h"

namespace {

// A 2x2 RGB picture takes 2 * 2 * 3 = 12 bytes, all set to the shade.
std::string SmallPng(unsigned char shade) {
    return testsupport::EncodePng({2, 2, 8, PNG_COLOR_TYPE_RGB, std::string(12, static_cast<char>(shade)), {}, {}});
}

class Resources : public testing::Test {
protected:
    void SetUp() override {
        engine = &fixtures::SharedEngine();
        // Without a renderer no texture can be made, so the test stops here instead of failing in
        // each load.
        ASSERT_NE(engine->renderer, nullptr);
        engine->ClearTextures();
        engine->ClearSounds();
        engine->rainDrops.clear();
    }
    void TearDown() override {
        engine->ClearTextures();
        engine->ClearSounds();
        engine->rainDrops.clear();
    }
    CEngine* engine = nullptr;
};

TEST_F(Resources, TextureCacheMatchesWholeNamesWithCase) {
    CPackage package(fixtures::WriteZip("tex.pkg", {{"fish.png", SmallPng(10)},
                                                    {"fish.png.old", SmallPng(20)},
                                                    {"broken.png", "not a png"}})
                         .c_str());
    // The longer name goes in first, so a cache that compared only the first characters would
    // wrongly return it for "fish.png".
    SDL_Texture* longer = engine->LoadTexture(&package, "fish.png.old", true);
    ASSERT_NE(longer, nullptr) << SDL_GetError();

    SDL_Texture* fish = engine->LoadTexture(&package, "fish.png", true);  // prefix of a cached name: a miss
    ASSERT_NE(fish, nullptr);
    EXPECT_NE(fish, longer);
    EXPECT_EQ(engine->LoadTexture(&package, "fish.png", true), fish);
    // The load that filled the entry counts as one and the hit after it as the second.
    EXPECT_EQ(engine->FindCached("fish.png", ResourceEntry::kTexture)->refCount, 2);
    EXPECT_EQ(engine->FindCached("fish.png", ResourceEntry::kSound), nullptr);
    EXPECT_EQ(engine->FindCached("fish.png", 7), nullptr);

    SDL_Texture* upper = engine->LoadTexture(&package, "FISH.png", true);  // the package ignores case, the cache not
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(upper, fish);

    // Failed loads are cached as null under their names.
    EXPECT_EQ(engine->LoadTexture(&package, "broken.png", true), nullptr);
    EXPECT_EQ(engine->LoadTexture(&package, "missing.png", true), nullptr);
    // The entry exists although its texture is null, so a null from LoadTexture does not mean the
    // name is unknown to the cache.
    ASSERT_NE(engine->FindCached("missing.png", ResourceEntry::kTexture), nullptr);
    EXPECT_EQ(engine->LoadTexture(&package, "missing.png", true), nullptr);
    EXPECT_EQ(engine->FindCached("missing.png", ResourceEntry::kTexture)->refCount, 2);
    // Five entries: fish.png.old, fish.png, FISH.png, broken.png and missing.png. Repeated loads
    // add none.
    EXPECT_EQ(engine->textureCache.size(), 5u);

    // Without the cache every load is a new texture of the caller's.
    SDL_Texture* own1 = engine->LoadTexture(&package, "fish.png", false);
    SDL_Texture* own2 = engine->LoadTexture(&package, "fish.png", false);
    EXPECT_NE(own1, nullptr);
    EXPECT_NE(own1, own2);
    EXPECT_NE(own1, fish);
    // The cache does not know these two, so ClearTextures would not free them and the caller must.
    SDL_DestroyTexture(own1);
    SDL_DestroyTexture(own2);
    EXPECT_EQ(engine->textureCache.size(), 5u);

    int w = 0, h = 0;
    // The cached texture has to remain usable after the separate copies are destroyed.
    EXPECT_EQ(SDL_QueryTexture(fish, nullptr, nullptr, &w, &h), 0);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);

    engine->ClearTextures();
    EXPECT_TRUE(engine->textureCache.empty());
    EXPECT_EQ(engine->FindCached("fish.png", ResourceEntry::kTexture), nullptr);
}

TEST_F(Resources, NamesTooLongForTheCacheAreLoadedButNotCached) {
    // 5 + 300 + 4 = 309 characters, more than the 255 an entry can hold.
    const std::string name = "anim/" + std::string(300, 'x') + ".png";
    CPackage package(fixtures::WriteZip("long.pkg", {{"anim/short.png", SmallPng(1)}}).c_str());
    EXPECT_EQ(engine->LoadTexture(&package, name.c_str(), true), nullptr);
    EXPECT_TRUE(engine->textureCache.empty());
    EXPECT_EQ(engine->FindCached(name.c_str(), ResourceEntry::kTexture), nullptr);

    const std::string exact(255, 'n');  // the longest name an entry holds
    // No such picture is in the package; the failed load is still cached as null, which is enough
    // to check the stored name.
    engine->LoadTexture(&package, exact.c_str(), true);
    ASSERT_EQ(engine->textureCache.size(), 1u);
    EXPECT_STREQ(engine->textureCache[0].name, exact.c_str());
}

TEST_F(Resources, SoundCacheKeepsFailedSoundsAsNull) {
    CPackage music(fixtures::WriteZip("music.pkg", {{"noise.ogg", "not an ogg file"}}).c_str());
    // LoadSound takes no package argument and reads from this global. It points at a local here,
    // so it must be reset before the test returns.
    g_musicPackage = &music;
    EXPECT_EQ(engine->LoadSound("noise.ogg", true), nullptr);
    EXPECT_EQ(engine->LoadSound("noise.ogg", true), nullptr);
    EXPECT_EQ(engine->LoadSound("absent.ogg", true), nullptr);
    ASSERT_EQ(engine->soundCache.size(), 2u);
    // Two cached loads of noise.ogg make 2, though both gave null.
    EXPECT_EQ(engine->soundCache[0].refCount, 2);
    EXPECT_EQ(engine->soundCache[0].kind, ResourceEntry::kSound);
    EXPECT_EQ(engine->LoadSound("noise.ogg", false), nullptr);
    EXPECT_EQ(engine->soundCache.size(), 2u);
    // Since failed loads give null, starting a null sound has to be harmless in both groups.
    engine->StartSound(nullptr, true, 1);
    engine->StartSound(nullptr, false, 0);
    g_musicPackage = nullptr;
}

TEST_F(Resources, SoundsAreSharedAndStartOnTheirGroup) {
    CPackage music(fixtures::WriteZip("tone.pkg", {{"sfx/Tone.ogg", testsupport::MakeOgg(1, 22050, 0.1, 0.2f)}}).c_str());
    g_musicPackage = &music;
    FMOD::Sound* tone = engine->LoadSound("sfx/Tone.ogg", true);
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(engine->LoadSound("sfx/Tone.ogg", true), tone);
    EXPECT_EQ(engine->soundCache[0].refCount, 2);
    FMOD::Sound* own = engine->LoadSound("SFX/tone.ogg", false);  // the package ignores case
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, tone);
    g_musicPackage = nullptr;

    // The second argument is the loop flag and the third picks the group: 1 is effects, 0 is
    // music.
    engine->StartSound(tone, true, 1);
    engine->StartSound(own, false, 0);
    using platform::audiotest::ChannelInfo;
    std::vector<ChannelInfo> playing = platform::audiotest::PlayingChannels(engine->fmodSystem);
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0].sound, tone);
    EXPECT_EQ(playing[0].group, engine->effectsGroup);
    EXPECT_TRUE(playing[0].loop);
    EXPECT_EQ(playing[1].sound, own);
    EXPECT_EQ(playing[1].group, engine->musicGroup);
    EXPECT_FALSE(playing[1].loop);

    // Loaded without the cache, so ClearSounds would not release it. No channel may be left
    // playing once both sounds are gone.
    own->release();
    engine->ClearSounds();
    EXPECT_TRUE(engine->soundCache.empty());
    EXPECT_TRUE(platform::audiotest::PlayingChannels(engine->fmodSystem).empty());
}

TEST_F(Resources, FadesDraw213FramesAndEndNearTheirLimit) {
    CPackage package(fixtures::WriteZip("logo.pkg", {{"logo.png", SmallPng(200)}}).c_str());
    SDL_Texture* logo = engine->LoadTexture(&package, "logo.png", false);
    ASSERT_NE(logo, nullptr);
    testsupport::FakeClock clock(1000);
    // Pumps and then flushes, so the quit event pushed below is the only one the fade finds.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // taken and dropped by the fade: nothing ends

    engine->FadeIn(logo, 1.2f);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 0);
    // Counting from 0 in steps of 1.2 gives 213 values up to 255, the last being 212 * 1.2 =
    // 254.4, which is cut to 254. Each frame takes 16 ms on the fake clock, so the fade lasts 213
    // * 16 = 3408 ms.
    EXPECT_EQ(clock.now(), 1000u + 213 * 16);
    Uint8 alpha = 0;
    SDL_GetTextureAlphaMod(logo, &alpha);
    EXPECT_EQ(alpha, 254);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(logo, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);

    clock.set(0);
    engine->FadeOut(logo, 1.2f);
    EXPECT_EQ(clock.now(), 213u * 16);
    SDL_GetTextureAlphaMod(logo, &alpha);
    // Counting down from 255, the last value is 255 - 254.4 = 0.6, cut to 0.
    EXPECT_EQ(alpha, 0);
    SDL_DestroyTexture(logo);
}

TEST_F(Resources, RainIsBornFromThreeDrawsAndLeavesBelowTheWindow) {
    // The same seed repeats the same numbers, so the three draws here predict those of UpdateRain.
    // They must be made in the same order: kind, x, y. Reordering them or adding a draw before
    // them in UpdateRain breaks the test.
    std::srand(1234);
    const int kind = std::rand() % 3;
    const int x = std::rand() % engine->logicalWidth;
    const int y = std::rand() % 10;
    const RainDrop kinds[] = {{0, 0, 4, 28, 4}, {0, 0, 3, 20, 3}, {0, 0, 2, 10, 2}};
    std::srand(1234);
    engine->UpdateRain();
    ASSERT_EQ(engine->rainDrops.size(), 1u);
    const RainDrop& born = engine->rainDrops[0];
    EXPECT_EQ(born.x, x);
    EXPECT_EQ(born.y, y + kinds[kind].speed);  // moved in the update that made it
    EXPECT_EQ(born.w, kinds[kind].w);
    EXPECT_EQ(born.h, kinds[kind].h);
    EXPECT_EQ(born.speed, kinds[kind].speed);

    // Full: no birth. A drop leaves once y exceeds window height + h; the last
    // drop takes its place and is not moved in that update.
    const int bottom = engine->windowHeight + 28;
    // The fillers have speed 0 and stay at the top, so only the two drops set below can move.
    engine->rainDrops.assign(engine->rainLimit, RainDrop{0, 0, 1, 1, 0});
    engine->rainDrops[0] = {1, bottom - 4, 4, 28, 4};
    engine->rainDrops.back() = {2, 100, 4, 28, 4};
    engine->UpdateRain();
    ASSERT_EQ(engine->rainDrops.size(), engine->rainLimit);
    // The first drop moved from bottom - 4 to exactly bottom, which does not exceed the limit, so
    // it stays one more update.
    EXPECT_EQ(engine->rainDrops[0].y, bottom);
    engine->UpdateRain();
    // The list was still full when this update began, so no new drop fills the gap at once.
    ASSERT_EQ(engine->rainDrops.size(), engine->rainLimit - 1);
    EXPECT_EQ(engine->rainDrops[0].x, 2);
    // The last drop went from 100 to 104 in the first update; had it also moved in the second,
    // this would be 108.
    EXPECT_EQ(engine->rainDrops[0].y, 104);

    // Draw colour and blend mode belong to the renderer and would carry over into later drawing,
    // so DrawRain has to leave them at the values checked here.
    engine->DrawRain();
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(engine->renderer, &r, &g, &b, &a);
    EXPECT_EQ(r, 64);
    EXPECT_EQ(a, 255);
    SDL_BlendMode mode;
    SDL_GetRenderDrawBlendMode(engine->renderer, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
}

}  // namespace
