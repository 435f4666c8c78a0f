#include "RenderFixture.h"

#include <box2d/box2d.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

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
#include "support/FixtureFiles.h"

namespace rendertest {

namespace {

// The recorder that is on, and the back end's own slots it passes through to.
Recorder* g_recorder = nullptr;
struct Slots {
    decltype(SDL_Renderer::SetShader) setShader;
    decltype(SDL_Renderer::GetUniform) getUniform;
    decltype(SDL_Renderer::SetUniform) setUniform;
    decltype(SDL_Renderer::RenderCopy) renderCopy;
    decltype(SDL_Renderer::RenderFillRects) fillRects;
} g_real;

Call Begin(Call::Kind kind) {
    Call call{};
    call.kind = kind;
    call.target = g_recorder->renderer->target;
    return call;
}

void RecordSetShader(SDL_Renderer* r, GL_ShaderProgram* program) {
    Call call = Begin(Call::kSelect);
    call.program = program;
    g_recorder->calls.push_back(call);
    g_real.setShader(r, program);
}

int RecordGetUniform(SDL_Renderer* r, const char* name) {
    Call call = Begin(Call::kLookup);
    call.name = name ? name : "";
    call.location = g_real.getUniform(r, name);
    g_recorder->calls.push_back(call);
    return call.location;
}

void RecordSetUniform(SDL_Renderer* r, int location, float value) {
    Call call = Begin(Call::kSetUniform);
    call.location = location;
    call.value = value;
    // Named after the latest lookup that gave this location (or, for -1, the latest failed one).
    for (auto it = g_recorder->calls.rbegin(); it != g_recorder->calls.rend(); ++it) {
        if (it->kind == Call::kSelect) break;
        if (it->kind == Call::kLookup && it->location == location) {
            call.name = it->name;
            break;
        }
    }
    g_recorder->calls.push_back(call);
    g_real.setUniform(r, location, value);
}

int RecordCopy(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst) {
    Call call = Begin(Call::kCopy);
    call.texture = texture;
    call.src = *src;
    call.dst = *dst;
    g_recorder->calls.push_back(call);
    return g_real.renderCopy(r, texture, src, dst);
}

int RecordFill(SDL_Renderer* r, const SDL_FRect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        Call call = Begin(Call::kFill);
        call.dst = rects[i];
        g_recorder->calls.push_back(call);
    }
    return g_real.fillRects(r, rects, count);
}

// Whether the built packages are there.
bool DemoBuilt() {
    const std::string media = testsupport::MediaDir();
    for (const char* p : {"entity", "level", "menu", "music", "shader", "ui"})
        if (!std::filesystem::exists(media + "/" + p + ".pkg")) return false;
    return true;
}

void OpenBuilt(CPackage*& slot, const char* name) {
    delete slot;
    slot = new CPackage((testsupport::MediaDir() + "/" + name + ".pkg").c_str());
}

}  // namespace

Recorder::Recorder(SDL_Renderer* r) : renderer(r) {
    g_real = {r->SetShader, r->GetUniform, r->SetUniform, r->RenderCopy, r->RenderFillRects};
    r->SetShader = RecordSetShader;
    r->GetUniform = RecordGetUniform;
    r->SetUniform = RecordSetUniform;
    r->RenderCopy = RecordCopy;
    r->RenderFillRects = RecordFill;
    g_recorder = this;
}

Recorder::~Recorder() {
    renderer->SetShader = g_real.setShader;
    renderer->GetUniform = g_real.getUniform;
    renderer->SetUniform = g_real.setUniform;
    renderer->RenderCopy = g_real.renderCopy;
    renderer->RenderFillRects = g_real.fillRects;
    g_recorder = nullptr;
}

std::vector<std::string> Recorder::ShaderLog(const CShaderSet& set, SDL_Texture* a, SDL_Texture* b) const {
    std::vector<std::string> log;
    bool first = true;
    SDL_Texture* target = nullptr;
    for (const Call& call : calls) {
        if (first || call.target != target) {
            log.push_back(IsTarget(call.target, a) ? "A" : IsTarget(call.target, b) ? "B" : call.target ? "?" : "window");
            target = call.target;
            first = false;
        }
        if (call.kind == Call::kSelect) {
            const std::pair<const GL_ShaderProgram*, const char*> names[] = {
                {&set.solid, "solid"}, {&set.rgb, "rgb"}, {&set.yv12, "yv12"}, {&set.wave, "wave"}, {&set.shadow, "shadow"}};
            const char* name = "other";
            for (const auto& [p, n] : names)
                if (p == call.program) name = n;
            log.push_back(name);
        } else if (call.kind == Call::kSetUniform) {
            log.push_back(call.name);
        }
    }
    return log;
}

float Recorder::Uniform(const std::string& name) const {
    float value = NAN;
    for (const Call& call : calls)
        if (call.kind == Call::kSetUniform && call.name == name) value = call.value;
    return value;
}

std::vector<Call> Recorder::CopiesOf(SDL_Texture* texture) const {
    std::vector<Call> copies;
    for (const Call& call : calls)
        if (call.kind == Call::kCopy && call.texture == texture) copies.push_back(call);
    return copies;
}

bool IsTarget(SDL_Texture* recorded, SDL_Texture* target) {
    return target && (recorded == target || recorded == target->native);
}

CShaderSet* RenderTest::shaders = nullptr;

void RenderTest::SetUpTestSuite() {
    CEngine& shared = fixtures::SharedEngine();
    if (shaders || !DemoBuilt()) return;
    OpenBuilt(g_shaderPackage, "shader");
    shaders = new CShaderSet();
    shaders->engine = &shared;
    for (GL_ShaderProgram* p : {&shaders->solid, &shaders->rgb, &shaders->yv12, &shaders->wave, &shaders->shadow})
        EXPECT_EQ(SDL_GL_CompileShader(shared.renderer, p), 1);
}

void RenderTest::SetUp() {
    engine = &fixtures::SharedEngine();
    if (!OpenDemo()) GTEST_SKIP() << "the content has not been built";
    if (!g_levelManager) {
        g_levelManager = new CLevelManager();
        g_levelManager->Init(engine);
    }
    level = g_levelManager;
    level->shaderSet = shaders;
    g_saveData = &save;
    g_playerSkin = 0;
    level->Release(1);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void RenderTest::TearDown() {
    if (!level) return;
    level->Release(1);
    level->done = false;
    g_saveData = nullptr;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool RenderTest::OpenDemo() {
    if (!DemoBuilt() || !shaders) return false;
    for (auto [slot, name] : {std::pair<CPackage**, const char*>{&g_entityPackage, "entity"},
                              {&g_levelPackage, "level"}, {&g_menuPackage, "menu"},
                              {&g_musicPackage, "music"}, {&g_uiPackage, "ui"}})
        OpenBuilt(*slot, name);
    return true;
}

void RenderTest::LoadDemo(int number) {
    OpenBuilt(g_entityPackage, "entity");
    OpenBuilt(g_levelPackage, "level");
    level->LoadLevel(number);
    level->levelClock->Start();
}

void RenderTest::LoadFixture(int number, const std::string& configXml, const gametest::Entries& extra) {
    gametest::OpenPackage(g_entityPackage, "entity.pkg", gametest::PlayerKinds());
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
    def.position.Set(x, y);
    entity.body = engine->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.isSensor = true;
    entity.body->CreateFixture(&fixture);
    ContactInfo::Attach(entity.body, ContactInfo::Make(name));

    if (colour) {
        // Strips belong to the texture cache, which the full release empties.
        ResourceEntry cached;
        cached.refCount = 1;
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
    spec.pixels.reserve(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = at(x, y);
            spec.pixels += {char(c.r), char(c.g), char(c.b), char(c.a)};
        }
    return testsupport::EncodePng(spec);
}

}  // namespace rendertest
