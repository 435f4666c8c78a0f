/*
 * Runs one frame of a level in a fixed order: a dead player gets the level rebuilt, then the pause
 * screen or the finished level takes the whole frame if either applies, and otherwise input,
 * physics, camera and objects follow. Camera values are pixels and body positions are metres, at
 * 20 pixels to the metre, so the tests divide the camera by 20 before comparing. Input only
 * applies forces or velocities, and the physics step turns them into movement. The pause flag is
 * shared: input handling sets it and stops the clocks, and the pause screen clears it and resumes
 * them.
 */
#include <box2d/box2d.h>

#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "game/Truncate.h"
#include "platform/Seams.h"

namespace {

// The level after a finished one in the demonstration; 0 after any other.
int NextDemoLevel(int level) {
    switch (level) {
        case 0: return 1;
        case 1: return 2;
        case 2: return 6;
        case 6: return 12;
        default: return 0;
    }
}

// How far the camera may go right of (or below) the start: the level's size
// less the view's, as an unsigned number, so a level smaller than the view
// leaves that side unbounded.
float CameraBound(int32_t level, int32_t view) {
    // A level of 2000 with a view of 800 gives 1200, while 600 less 800 wraps to about 4.29
    // billion, which no camera reaches.
    return static_cast<float>(static_cast<uint32_t>(level) - static_cast<uint32_t>(view));
}

}  // namespace

// Drops the fraction, so 137.9 becomes 137; a negative or NaN camera gives 0.
uint32_t CLevelManager::CameraPixels(float camera) { return TruncUInt32(camera); }

void CLevelManager::Update() {
    // There is no return here: unless paused or finished, the rebuilt level is played in this same
    // frame.
    if (player->state == CPlayer::kDead) {
        ++deaths;
        BuildLevel(levelName, false);
        levelClock->Start();
    }

    // Tested before levelDone, so leaving through the pause menu, which sets levelDone but keeps
    // paused, does not start the next demonstration level.
    if (paused) {
        UpdatePause();
        return;
    }

    if (levelDone) {
        if (levelNumber == kLastDemoLevel) {
            SDL_Texture* closing = engine->LoadTexture(g_menuPackage, "demo_end.png", false);
            SDL_RenderClear(engine->renderer);
            engine->DrawFullScreen(closing);
            SDL_RenderPresent(engine->renderer);
            // Blocks the whole loop for five seconds, so the picture must already be presented.
            platform::Delay(5000);
            if (closing) SDL_DestroyTexture(closing);
            done = true;
        } else {
            levelNumber = NextDemoLevel(levelNumber);
            // The loading picture is presented before LoadLevel so that it stays on screen during
            // the load; the clock starts afterwards, so loading costs the player no time.
            LoadLoadingPicture();
            SDL_RenderClear(engine->renderer);
            engine->DrawFullScreen(loadingPicture);
            SDL_RenderPresent(engine->renderer);
            LoadLevel(levelNumber);
            levelClock->Start();
            if (loadingPicture) SDL_DestroyTexture(loadingPicture);
            loadingPicture = nullptr;
        }
        return;
    }

    // Forces must be applied before the step to count in it, and the camera follows the position
    // the step produced. A pause requested here takes hold at the next Update; this frame still
    // runs to its end.
    HandleInput();
    engine->world->Step(timeStep, 6, 2);
    FollowCamera();
    player->Update(cameraX, cameraY, engine->input);
    UpdateEnemies();
    UpdateHunt();
    UpdateEffects();
    UpdateBullets();
}

// Must stop the same timers that ResumeClocks restarts, or one of them would run on through the
// pause or stay stopped after it.
void CLevelManager::PauseClocks() {
    levelClock->Pause();
    for (CEntity& entity : enemies)
        if (entity.timer) entity.timer->Pause();
    player->hitTimer.Pause();
    player->shootTimer.Pause();
}

void CLevelManager::ResumeClocks() {
    levelClock->Resume();
    for (CEntity& entity : enemies)
        if (entity.timer) entity.timer->Resume();
    player->hitTimer.Resume();
    player->shootTimer.Resume();
}

void CLevelManager::HandleInput() {
    // Returning before the input is polled also means that the pause screen cannot be opened while
    // the player is dying.
    if (player->state == CPlayer::kDying || player->state == CPlayer::kDead) return;

    b2Body* body = player->body;
    // One value serves as force or velocity and, halved, as the camera step in pixels: a speed of
    // 0.5 gives 10 and 5, or 5 and 2.5 when frozen.
    float l = player->speed * 20.0f;
    const ContactInfo* own = ContactInfo::Of(body);
    if (own && own->kind == ContactInfo::kFrozen) l /= 2.0f;

    PollInput();

    InputState* input = engine->input;
    // Back and confirm are cleared once handled so that one press acts once; the direction flags
    // are left set and act in every frame.
    if (input->back) {
        input->back = 0;
        PauseClocks();
        paused = true;
    }
    if (input->confirm) {
        input->confirm = 0;
        player->Shoot();
    }

    // The fifth world scrolls by itself and pushes the player along.
    if (levelNumber >= 24 && levelNumber <= 29) {
        cameraX += 2.0f;
        if (body) body->ApplyForceToCenter(b2Vec2(4.0f, 0.0f), true);
    }

    if (!body) return;
    // Read once for all four directions, since the body does not move until the world steps.
    const b2Vec2 p = body->GetPosition();
    const bool velocitySkin = g_playerSkin == 1;
    // With right and down held, the velocity skin moves straight down, because down is handled
    // last, while the other skins are pushed diagonally.
    auto move = [&](const b2Vec2& v) {
        if (velocitySkin)
            body->SetLinearVelocity(v);  // the last direction wins
        else
            body->ApplyForceToCenter(v, true);  // directions add up
    };
    if (input->left) {
        // With cameraX at 200 and marginLeft at 5 the limit is 15 metres, so a player at 14 pulls
        // the camera left.
        if (cameraX / 20.0f + marginLeft > p.x && cameraX > 0.0f) {
            cameraX -= l / 2.0f;
            if (cameraX < 0.0f) cameraX = 0.0f;
        }
        move(b2Vec2(-l, 0.0f));
    }
    if (input->right) {
        if (p.x > cameraX / 20.0f + marginRight &&
            cameraX <= CameraBound(levelWidth, engine->logicalWidth))
            cameraX += l / 2.0f;
        move(b2Vec2(l, 0.0f));
    }
    if (input->up) {
        if (cameraY / 20.0f + marginTop > p.y && cameraY > 0.0f) {
            cameraY -= l / 2.0f;
            if (cameraY < 0.0f) cameraY = 0.0f;
        }
        move(b2Vec2(0.0f, -l));
    }
    if (input->down) {
        if (p.y > cameraY / 20.0f + marginBottom &&
            cameraY < CameraBound(levelHeight, engine->logicalHeight))
            cameraY += l / 2.0f;
        move(b2Vec2(0.0f, l));
    }
    // A set velocity would otherwise last after the keys are released; the other skins coast
    // instead.
    if (velocitySkin && !input->left && !input->right && !input->up && !input->down)
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
}

// Catches movement that no key caused, such as a push. Its step equals the unfrozen one in
// HandleInput, so with a key held beyond the margin the camera moves twice in a frame, which lets
// it catch up.
void CLevelManager::FollowCamera() {
    if (!player->body) return;
    const float s = player->speed * 10.0f;
    const b2Vec2 p = player->body->GetPosition();
    if (cameraX / 20.0f + marginLeft > p.x) {
        if (cameraX > 0.0f) cameraX -= s;
        if (cameraX < 0.0f) cameraX = 0.0f;
    }
    if (p.x > cameraX / 20.0f + marginRight && CameraBound(levelWidth, engine->logicalWidth) > cameraX)
        cameraX += s;
    if (cameraY / 20.0f + marginTop > p.y) {
        if (cameraY > 0.0f) cameraY -= s;
        if (cameraY < 0.0f) cameraY = 0.0f;
    }
    if (p.y > cameraY / 20.0f + marginBottom && CameraBound(levelHeight, engine->logicalHeight) > cameraY)
        cameraY += s;
}

// Brings the camera to the player in one call, where FollowCamera takes one step a frame.
void CLevelManager::SnapCamera() {
    if (!player->body) return;
    const b2Vec2 p = player->body->GetPosition();
    // Each loop also ends when a step no longer changes the camera, which
    // happens once the value is too large for the step to count.
    auto stepDown = [](float& camera, float margin, float pos) {
        while (camera / 20.0f + margin > pos && camera > 0.0f) {
            const float before = camera;
            camera -= margin + 20.0f;
            if (camera < 0.0f) camera = 0.0f;
            if (camera == before) break;
        }
    };
    // With pos 50, margin 25 and camera 0, the steps of 45 end at 540, the first multiple where
    // camera / 20 + 25 reaches 50, provided the bound lies above 495.
    auto stepUp = [](float& camera, float margin, float pos, float bound) {
        while (pos > camera / 20.0f + margin && bound > camera) {
            const float before = camera;
            camera += margin + 20.0f;
            if (camera == before) break;
        }
    };
    stepDown(cameraX, marginLeft, p.x);
    stepUp(cameraX, marginRight, p.x, CameraBound(levelWidth, engine->logicalWidth));
    stepDown(cameraY, marginTop, p.y);
    stepUp(cameraY, marginBottom, p.y, CameraBound(levelHeight, engine->logicalHeight));
}

void CLevelManager::UpdatePause() {
    PollInput();
    InputState* input = engine->input;
    // There are two choices, so up and down both just switch to the other one, and pressing both
    // in a frame switches once.
    if (input->up || input->down) {
        input->up = 0;
        input->down = 0;
        pauseChoice = pauseChoice == 0 ? 1 : 0;
    }
    if (input->back) {
        input->back = 0;
        ResumeClocks();
        paused = false;
    }
    if (input->confirm) {
        // Cleared so that the press that resumes the game is not still set for HandleInput to take
        // as a shot.
        input->confirm = 0;
        if (pauseChoice == 0) {
            ResumeClocks();
            paused = false;
        } else {
            levelDone = true;
            done = true;
        }
    }
}
