#include <box2d/box2d.h>

#include <cstring>

#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CShaderSet.h"
#include "engine/CTimer.h"
#include "game/CEntityRegistry.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/EntityType.h"
#include "game/Truncate.h"
#include "render/SDL_GLShader.h"

namespace {

// Selects one program of the level's shader set. A screen given no set draws
// with whatever program is selected already.
void Use(CLevelManager& level, GL_ShaderProgram CShaderSet::*program) {
    if (level.shaderSet) SDL_GL_SetShader(level.engine->renderer, &(level.shaderSet->*program));
}

// Whether a strip's timer is running; a strip without a timer never runs.
bool Running(const CAnimation* strip) { return strip->timer && strip->timer->running; }

// An effect entry that has not been put on the screen since it began to play:
// the creation value, which entries also get back whenever they stop.
constexpr int32_t kUnplaced = -1;

}  // namespace

void CLevelManager::Render() {
    SDL_Renderer* renderer = engine->renderer;
    const bool dark = darkLevel && lightOn == 0;

    // Into targetA: the background, the rain, the scenery and the effects.
    SDL_SetRenderTarget(renderer, targetA);
    if (waveEffect) {
        Use(*this, &CShaderSet::wave);
        const uint32_t tenths = levelClock->GetElapsed() / 100 % 1000;
        SDL_GL_SetUniform(renderer, SDL_GL_GetUniform(renderer, "loopingtime"), static_cast<float>(tenths));
    }
    engine->DrawFullScreen(background);
    if (levelNumber == 27 || levelNumber == 28) {
        Use(*this, &CShaderSet::solid);
        engine->UpdateRain();
        engine->DrawRain();
        Use(*this, &CShaderSet::rgb);
    } else if (waveEffect) {
        Use(*this, &CShaderSet::rgb);
    }
    DrawEnemyLayer(0);
    DrawTiles();
    DrawEnemyLayer(1);
    if (!dark) DrawEnemyLayer(2);
    if (huntTarget) huntTarget->Draw();
    DrawEffects();

    // Into targetB: targetA through the darkness, then what stays lit.
    SDL_SetRenderTarget(renderer, targetB);
    if (dark) SetDarknessUniforms();
    engine->DrawFullScreen(targetA);
    Use(*this, &CShaderSet::rgb);
    if (dark) DrawEnemyLayer(2);
    // A death that became final this frame is not drawn; the next update rebuilds.
    if (player->state != CPlayer::kDead && player->animation) {
        player->animation->Advance();
        player->animation->Draw(player->drawX, player->drawY);
    }
    DrawHud();
    DrawBullets();
    player->DrawBullets();
    if (paused) engine->DrawFullScreen(pauseChoice == 0 ? resumePicture : menuPicture);

    // To the window, with the RGB program, which stays selected for later screens.
    SDL_SetRenderTarget(renderer, nullptr);
    engine->DrawFullScreen(targetB);
}

void CLevelManager::SetDarknessUniforms() {
    SDL_Renderer* renderer = engine->renderer;
    Use(*this, &CShaderSet::shadow);
    const int playerX = SDL_GL_GetUniform(renderer, "pos_pl_x");
    const int playerY = SDL_GL_GetUniform(renderer, "pos_pl_y");
    const int lanternX = SDL_GL_GetUniform(renderer, "pos_en_x");
    const int lanternY = SDL_GL_GetUniform(renderer, "pos_en_y");
    const int radius = SDL_GL_GetUniform(renderer, "r");

    // Between a release and the next build the player has no body: its light
    // then sits at the screen's corner.
    b2Vec2 at(0, 0);
    if (player->body) {
        const b2Vec2 p = player->body->GetPosition();
        at.Set(20 * p.x - cameraX, 20 * p.y - cameraY);
    }
    SDL_GL_SetUniform(renderer, playerX, at.x);
    SDL_GL_SetUniform(renderer, playerY, at.y);

    // The list lost an entity since the last look: the last "lantern" wins.
    if (lanternIndex == -2) {
        lanternIndex = -1;
        for (size_t i = 0; i < enemies.size(); ++i)
            if (std::strcmp(enemies[i].type, "lantern") == 0) lanternIndex = static_cast<int32_t>(i);
    }
    at.SetZero();
    if (lanternIndex >= 0 && static_cast<size_t>(lanternIndex) < enemies.size() && enemies[lanternIndex].body) {
        const b2Vec2 p = enemies[lanternIndex].body->GetPosition();
        at.Set(20 * p.x - cameraX, 20 * p.y - cameraY);
    }
    SDL_GL_SetUniform(renderer, lanternX, at.x);
    SDL_GL_SetUniform(renderer, lanternY, at.y);
    SDL_GL_SetUniform(renderer, radius, static_cast<float>(lanternRadius));
}

void CLevelManager::UpdateEffects() {
    const int64_t camX = CameraPixels(cameraX);
    const int64_t camY = CameraPixels(cameraY);
    for (EntityType* entry : registry->entries) {
        if (!entry) continue;
        if (!entry->playing) {
            entry->screenX = entry->screenY = kUnplaced;
            continue;
        }
        CAnimation* strip = entry->animations[0];
        if (!strip) continue;
        // A run keeps its place; a new run, or the first of a new play, is
        // placed with the camera of now. A new play also starts its strip
        // afresh: the timer may still run from the strip's loading, long ago.
        const bool unplaced = entry->screenX == kUnplaced && entry->screenY == kUnplaced;
        if (Running(strip) && !unplaced) continue;
        if (unplaced) strip->Restart(0, 0);
        entry->screenX = TruncInt32(static_cast<double>(
            int64_t{20} * entry->x - static_cast<uint32_t>(entry->width) / 2 - camX));
        entry->screenY = TruncInt32(static_cast<double>(
            int64_t{20} * entry->y - static_cast<uint32_t>(entry->height) / 2 - camY));
    }
}

void CLevelManager::DrawEffects() {
    for (EntityType* entry : registry->entries) {
        if (!entry || !entry->playing) continue;
        CAnimation* strip = entry->animations[0];
        if (!strip) continue;
        if (!Running(strip)) strip->Restart(0, 0);
        strip->Advance();
        strip->Draw(entry->screenX, entry->screenY);
    }
}
