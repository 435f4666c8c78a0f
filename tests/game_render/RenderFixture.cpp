/*
 * Prepares the scenes that the render tests draw and reads the result back. One engine, one level
 * screen and one compiled shader set are shared, and each test connects the screen to its own save
 * data. A level comes either from the built packages or from fixture packages opened for the test,
 * and further entities go straight into the enemy list. The suite's set-up must have filled
 * shaders first, or SetUp stops before level is set.
 */
#include "RenderFixture.h"

#include <box2d/box2d.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "../engine/Fixtures.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CShaderSet.h"
#include "engine/CTimer.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "render/SDL_GLShader.h"
#include "render/SDL_Renderer.h"
#include "render/SDL_Texture.h"
#include "support/BuiltPackages.h"
#include "support/FixtureFiles.h"

namespace rendertest {

CShaderSet* RenderTest::shaders = nullptr;

void RenderTest::SetUpTestSuite() {
    CEngine& shared = fixtures::SharedEngine();
    // Without the built content SetUp fails every test, naming what is missing.
    if (shaders || !testsupport::BuiltContent()) return;
    testsupport::OpenBuiltPackage(g_shaderPackage, "shader");
    shaders = new CShaderSet();
    shaders->engine = &shared;
    for (GL_ShaderProgram* p : {&shaders->solid, &shaders->rgb, &shaders->yv12, &shaders->wave, &shaders->shadow})
        EXPECT_EQ(SDL_GL_CompileShader(shared.renderer, p), 1);
}

void RenderTest::SetUp() {
    engine = &fixtures::SharedEngine();
    ASSERT_TRUE(testsupport::BuiltContent());
    ASSERT_NE(shaders, nullptr);
    // The built packages but the shader one, which was read once.
    ASSERT_TRUE(testsupport::OpenBuiltLevelPackages());
    // The level screen is made once and reused by later tests, so the Release below has to clear
    // what the previous test loaded.
    if (!g_levelManager) {
        g_levelManager = new CLevelManager();
        g_levelManager->Init(engine);
    }
    level = g_levelManager;
    level->shaderSet = shaders;
    g_saveData = &save;
    g_playerSkin = 0;
    level->Release(1);
    // Pumping first brings waiting system events into SDL's queue. A flush alone drops only what
    // is already queued.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void RenderTest::TearDown() {
    // GoogleTest runs TearDown even when an ASSERT ended SetUp early, and level is then still
    // null.
    if (!level) return;
    level->Release(1);
    level->done = false;
    // save is a member of the test object and dies with it, so the global must not keep pointing
    // there.
    g_saveData = nullptr;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void RenderTest::LoadDemo(int number) {
    // An earlier LoadFixture leaves fixture packages in these two globals, so the built ones are
    // opened again.
    testsupport::OpenBuiltPackage(g_entityPackage, "entity");
    testsupport::OpenBuiltPackage(g_levelPackage, "level");
    level->LoadLevel(number);
    level->levelClock->Start();
}

void RenderTest::LoadFixture(int number, const std::string& configXml, const gametest::Entries& extra) {
    gametest::OpenPackage(g_entityPackage, "entity.pkg", gametest::PlayerKinds());
    // Number 3 gives the entry "level3/Config.xml"; names in extra are used as given and need
    // their own folder.
    gametest::Entries entries{{"level" + std::to_string(number) + "/Config.xml", configXml}};
    entries.insert(entries.end(), extra.begin(), extra.end());
    gametest::OpenPackage(g_levelPackage, "level.pkg", entries);
    level->LoadLevel(number);
    level->levelClock->Start();
}

CEntity& RenderTest::AddEntity(const char* type, const char* name, float x, float y, int layer,
                               const SDL_Color* colour, int w, int h) {
    CEntity entity;
    entity.engine = engine;
    entity.noScript = true;
    std::snprintf(entity.type, sizeof entity.type, "%s", type);
    entity.layer = layer;
    entity.width = w;
    entity.height = h;
    entity.life = 1;

    b2BodyDef def;
    // A b2BodyDef is static unless told otherwise, so the body stays where it is put.
    def.position.Set(x, y);
    entity.body = engine->world->CreateBody(&def);
    b2PolygonShape box;
    // Half sizes make a box of 1 x 1 m, whatever w and h are.
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    // A sensor reports overlaps but pushes nothing away.
    fixture.isSensor = true;
    entity.body->CreateFixture(&fixture);
    ContactInfo::Attach(entity.body, ContactInfo::Make(name));

    if (colour) {
        // Strips belong to the texture cache, which the full release empties.
        ResourceEntry cached;
        cached.refCount = 1;
        // The cache grows by one with each strip, so the size gives a new name each time: "test
        // strip 7" when seven entries are there.
        std::snprintf(cached.name, sizeof cached.name, "test strip %zu", engine->textureCache.size());
        cached.texture = Solid(*colour, w, h);
        cached.kind = ResourceEntry::kTexture;
        engine->textureCache.push_back(cached);
        auto* strip = new CAnimation();
        strip->engine = engine;
        strip->SetStrip(cached.texture, 1, 10, false);
        entity.animations[0] = strip;
        entity.animation = strip;
    }
    entity.Update(CLevelManager::CameraPixels(level->cameraX), CLevelManager::CameraPixels(level->cameraY));
    level->enemies.push_back(entity);
    return level->enemies.back();
}

SDL_Color RenderTest::Pixel(int x, int y) {
    Uint32 argb = 0;
    const SDL_Rect r = {x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(engine->renderer, &r, SDL_PIXELFORMAT_ARGB8888, &argb, 4), 0) << SDL_GetError();
    // The format packs alpha in the top byte, and each cast keeps the low eight bits: 0xFF102030
    // gives r 16, g 32, b 48, a 255. A failed read fails the test and normally leaves transparent
    // black.
    return SDL_Color{Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
}

SDL_Texture* RenderTest::Solid(SDL_Color c, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    SDL_Texture* t = SDL_CreateTextureFromSurface(engine->renderer, s);
    SDL_FreeSurface(s);
    EXPECT_NE(t, nullptr) << SDL_GetError();
    return t;
}

std::string Picture(int w, int h, SDL_Color (*at)(int x, int y)) {
    testsupport::PngSpec spec;
    spec.width = w;
    spec.height = h;
    spec.colorType = PNG_COLOR_TYPE_RGBA;
    // Four bytes per pixel, so 2 x 3 pixels take 24; widening w first keeps the product out of
    // int.
    spec.pixels.reserve(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = at(x, y);
            spec.pixels += {char(c.r), char(c.g), char(c.b), char(c.a)};
        }
    return testsupport::EncodePng(spec);
}

}  // namespace rendertest
