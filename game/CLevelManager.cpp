/*
 * Sets up the level screen, starts the building of a level and tears it down again. The
 * constructor makes the parts that last for the whole process, and Init must follow it before
 * LoadLevel, because it hands them the engine and makes the render targets. Release undoes a level
 * in either of two depths and leaves the font, clocks, player, registry and targets in place for
 * the next build.
 */
#include "game/CLevelManager.h"

#include <box2d/box2d.h>

#include <cstdio>

#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CFont.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "game/CEntityRegistry.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "game/CopyText.h"
#include "platform/audio/AudioEngine.h"

CLevelManager* g_levelManager = nullptr;

namespace {

// Destroys a texture the level screen owns and forgets it.
void DestroyPicture(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    // The null lets a later Release pass over a picture that is already gone.
    texture = nullptr;
}

}  // namespace

// The processors' lock slots are not made: nothing in the game takes them.
CLevelManager::CLevelManager() {
    font = new CFont();
    levelClock = new CTimer();
    secondTimer = new CTimer();
    player = new CPlayer();
    registry = new CEntityRegistry();
}

void CLevelManager::Init(CEngine* context) {
    engine = context;
    registry->engine = context;
    font->engine = context;

    font->atlas = engine->LoadTexture(g_uiPackage, "font.png", false);
    font->glyphSet = 0;
    font->cellWidth = 50;
    font->cellHeight = 60;

    targetA = SDL_CreateTexture(engine->renderer, SDL_PIXELFORMAT_RGBA8888,
                                SDL_TEXTUREACCESS_TARGET, 1280, 720);
    targetB = SDL_CreateTexture(engine->renderer, SDL_PIXELFORMAT_RGBA8888,
                                SDL_TEXTUREACCESS_TARGET, 1280, 720);

    // The camera follows the player beyond 40 % and 60 % of the view.
    const double w = engine->logicalWidth;
    const double h = engine->logicalHeight;
    // Margins are in metres at 20 pixels each: a view 1280 pixels wide gives 25.6 on the left and
    // 38.4 on the right.
    marginLeft = static_cast<float>(0.4 * w / 20.0);
    marginRight = static_cast<float>((w - 0.4 * w) / 20.0);
    marginTop = static_cast<float>(0.4 * h / 20.0);
    marginBottom = static_cast<float>((h - 0.4 * h) / 20.0);
}

void CLevelManager::LoadLevel(int number) {
    levelNumber = number;
    std::snprintf(levelName, sizeof levelName, "level%d", number);
    fullBuild = true;
    // BuildLevel gets a local copy, so its argument does not point into the levelName member.
    char name[sizeof levelName];
    CopyText(name, levelName);
    BuildLevel(name, true);
}

void CLevelManager::Release(int full) {
    levelDone = false;
    paused = false;
    waveEffect = false;
    darkLevel = false;
    pauseChoice = 0;
    timeLimit = 0;
    shownSeconds = -1;
    huntRemaining = 0;
    huntScale = 0;

    // No direction or button counts as held in the next level.
    if (engine && engine->input) *engine->input = InputState{};

    // CEntity has no destructor that frees anything, so clearing the list without Destroy would
    // leak scripts, bodies and strips.
    for (CEntity& entity : enemies) entity.Destroy();
    enemies.clear();

    // The hunt target's body goes with the world's remaining bodies below.
    if (huntTarget) {
        huntTarget->FreeAnimations();
        delete huntTarget->timer;
        delete huntTarget;
        huntTarget = nullptr;
    }

    lanternIndex = -1;
    lightOn = 0;
    lanternRadius = 150;
    waypointCount = 0;
    waypointIndex = 0;
    delete[] waypoints;
    waypoints = nullptr;

    player->Reset();

    for (BulletSlot& bullet : bullets) {
        // An ammunition record has no entity, so there is nothing to free.
        if (!bullet.entity) continue;
        bullet.entity->Destroy();
        delete bullet.entity;
    }
    bullets.clear();

    DestroyPicture(huntBar);
    DestroyPicture(huntPixel);
    DestroyPicture(bossBar);
    DestroyPicture(bossLife);

    if (engine) engine->ClearSounds();

    // With full at 0 the pictures, music and effect entries stay loaded, and the death count runs
    // on.
    if (full) {
        registry->Clear();
        if (engine) {
            engine->ClearTextures();
            engine->ClearSounds();
            engine->rainDrops.clear();
        }
        deaths = 0;

        for (BackgroundTile& tile : tiles) DestroyPicture(tile.texture);
        tiles.clear();

        DestroyPicture(resumePicture);
        DestroyPicture(menuPicture);
        DestroyPicture(background);
        DestroyPicture(deathIcon);
        DestroyPicture(timerPicture);
        if (music) FMOD::ReleaseSound(music);
        music = nullptr;
        if (hudBullets) {
            DestroyPicture(hudBullets->texture);
            delete hudBullets;
            hudBullets = nullptr;
        }
    }

    coinTaken = 0;
    // Each record outlives its own body: destroying a body reports the end
    // of its contacts into both records of each contact.
    if (engine && engine->world) {
        b2Body* body = engine->world->GetBodyList();
        while (body) {
            // The next body is read first, since destroying this one frees the link to it.
            b2Body* next = body->GetNext();
            ContactInfo::DestroyBody(body);
            body = next;
        }
    }

    *levelClock = CTimer{};
    *secondTimer = CTimer{};
}
