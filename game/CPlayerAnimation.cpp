// The player's looks and weapon: the animation for the direction input,
// what follows the end of a one-shot animation (death, door, won hunt), the
// second idle, the end animations of the entity package, ammunition, shots
// and the player's bullets in flight.
#include <box2d/box2d.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "engine/InputState.h"
#include "game/BeginsWith.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "game/CopyText.h"

namespace {

constexpr int kEndSlot = 18;
constexpr const char* kShootSound = "entity/piranha/shoot.ogg";
constexpr const char* kEmptySound = "entity/piranha/empty.ogg";

bool Running(const CAnimation* animation) {
    return animation && animation->timer && animation->timer->running;
}

// The sound of that name as the cache holds it now. A release empties the
// cache and releases its sounds, so a pointer kept from before would be dead.
FMOD::Sound* CachedSound(CEngine* engine, const char* name) {
    if (!engine) return nullptr;
    if (ResourceEntry* entry = engine->FindCached(name, ResourceEntry::kSound)) return entry->sound;
    return engine->LoadSound(name, true);
}

// The four numbers of a player end-animation file.
struct EndIni {
    int frames = 1;
    int width = 0;
    int height = 0;
    int fps = 10;
    bool valid = false;
};

EndIni ReadEndIni(const std::string& entry) {
    EndIni ini;
    char* text = g_entityPackage ? g_entityPackage->Read(entry.c_str()) : nullptr;
    if (!text) return ini;
    int frames = 0, width = 0, height = 0, fps = 0;
    const int read = std::sscanf(text, "%d,%d,%d,%d\n", &frames, &width, &height, &fps);
    delete[] text;
    // A frame whose place in the strip would not fit an int belongs to no
    // strip that exists: the file is as good as malformed.
    const bool fits = static_cast<int64_t>(frames) * (width > 0 ? width : 1) <= INT32_MAX;
    if (read == 4 && frames > 0 && fps > 0 && fits) {
        ini.frames = frames;
        ini.width = width;
        ini.height = height;
        ini.fps = fps;
        ini.valid = true;
    }
    return ini;
}

}  // namespace

void CPlayer::ChooseAnimation(InputState* input) {
    const bool active = state != kDying && state != kDead;
    // Loaded (skin 4 with two shots), frozen, near the target, plain.
    const auto variant = [this](int loaded, int frozenSlot, int near, int plain) {
        if (g_playerSkin == 4 && ammo.size() >= 2) return loaded;
        if (frozen) return frozenSlot;
        if (nearTarget) return near;
        return plain;
    };
    // An empty slot keeps the current animation; a running one goes on.
    const auto choose = [this](int slot) {
        CAnimation* next = animations[slot];
        if (!next) return;
        animation = next;
        if (!Running(next)) next->Restart(0, 0);
    };

    if (input && active) {
        if (input->right) {
            right = 1;
            left = 0;
            if (screenX > drawX) drawX = screenX;
            choose(variant(13, 15, 11, 5));
        }
        if (input->left) {
            left = 1;
            right = 0;
            if (screenX < drawX) drawX = screenX;
            choose(variant(12, 14, 10, 4));
        }
        if (input->down) {
            down = 1;
            up = 0;
            if (screenY > drawY) drawY = screenY;
            choose(left ? variant(12, 14, 10, 8) : variant(13, 15, 11, 9));
        }
        if (input->up) {
            up = 1;
            down = 0;
            if (screenY < drawY) drawY = screenY;
            choose(left ? variant(12, 14, 10, 6) : variant(13, 15, 11, 7));
        }
    }
    // While the body sleeps the sprite follows only a held direction.
    if (state != kResting) {
        drawX = screenX;
        drawY = screenY;
    }
}

void CPlayer::OnAnimationEnd(InputState* input) {
    const auto is = [this](int slot) { return animation && animation == animations[slot]; };
    const auto become = [this](int slot) {
        if (animations[slot]) animation = animations[slot];
    };

    if (Running(animation) || state == kDead) {
        const bool held = input && (input->left || input->right || input->up || input->down);
        if (!held && state != kDead) {
            if (is(4) || is(6) || is(8)) become(0);
            else if (is(5) || is(7) || is(9)) become(1);
        }
        return;
    }

    // A one-shot animation has ended. Either death strip ends the dying,
    // whichever way the player faces now; so does a dying player without
    // any animation, which would otherwise never get there.
    const bool ending = is(kEndSlot) || is(16) || is(17) || (!animation && state == kDying);
    const int idle = left ? 0 : 1;
    if (ending) {
        if (targetReached) {
            if (g_levelManager) g_levelManager->levelDone = true;
            become(idle);
            state = kAwake;
            if (g_levelManager) g_levelManager->DestroyHuntTarget();
        } else if (door) {
            // A full release and build: the animations, the bullets and the
            // body are all new afterwards, so nothing from before is used.
            const int level = doorLevel;
            if (g_levelManager) {
                g_levelManager->LoadLevel(level);
                state = kAwake;
                g_levelManager->levelClock->Start();
            } else {
                state = kAwake;
            }
        } else {
            hitTimer.Stop();
            state = kDead;
        }
    } else if (is(idle)) {
        ++idleLoops;
    } else if (is(left ? 14 : 15)) {
        become(hitTimer.Tick() ? idle : (left ? 14 : 15));
    } else if (g_playerSkin == 4 && is(left ? 12 : 13)) {
        if (ammo.size() < 2) become(idle);
    } else if (left ? (is(2) || is(4) || is(6) || is(8) || is(10) || is(12))
                    : (is(3) || is(5) || is(7) || is(9) || is(11) || is(13))) {
        become(idle);
    }

    if (animation) animation->Restart(0, 0);
}

void CPlayer::UpdateIdle() {
    if (idleLoops < idleThreshold || state == kDying || state == kDead || frozen) return;
    idleLoops = 0;
    idleThreshold = std::rand() % 8 + 3;
    if (CAnimation* second = animations[left ? 2 : 3]) {
        animation = second;
        second->loop = false;
        second->Restart(0, 0);
    }
}

CAnimation* CPlayer::MakeEndAnimation(const char* kind, bool stripFrames) {
    const std::string folder = kind ? kind : "";
    const std::string skin = std::to_string(g_playerSkin + 1);
    const EndIni ini = ReadEndIni(folder + "/player" + skin + ".ini");
    const std::string strip = folder + (left ? "/l_player" : "/r_player") + skin + "_death.png";

    CAnimation* end = new CAnimation();
    end->engine = engine;
    SDL_Texture* texture = engine ? engine->LoadTexture(g_entityPackage, strip.c_str(), true) : nullptr;
    end->SetStrip(texture, ini.frames, ini.fps, false);
    if (ini.valid && !stripFrames && ini.width > 0 && ini.height > 0) {
        end->frameWidth = ini.width;
        end->frameHeight = ini.height;
    }
    return end;
}

void CPlayer::SetEndAnimation(CAnimation* end) {
    if (animations[kEndSlot] != end) delete animations[kEndSlot];
    animations[kEndSlot] = end;
    animation = end;
    if (end) end->Restart(0, 0);
}

void CPlayer::PlayEndAnimation(const char* kind) {
    if (state != kDead) state = kDying;
    if (shieldCount > 0 && !BeginsWith(kind, "food")) {
        LoseShield();
        return;
    }
    SetEndAnimation(MakeEndAnimation(kind, false));
}

void CPlayer::AddAmmo(const char* name, float speedOfShot) {
    BulletSlot record;
    CopyText(record.name, name);
    record.vx = speedOfShot;
    record.vy = 0;
    record.damage = 1;
    ammo.push_back(record);
}

void CPlayer::Shoot() {
    if (!shootTimer.Tick()) return;
    if (ammo.empty() || frozen || g_playerSkin == 4) {
        emptySound = CachedSound(engine, kEmptySound);
        if (engine) engine->StartSound(emptySound, false, 1);
        return;
    }
    shootSound = CachedSound(engine, kShootSound);
    if (engine) engine->StartSound(shootSound, false, 1);
    shootTimer.Start();
    if (!engine || !body) return;

    BulletSlot shot = ammo.back();
    CEntity* entity = new CEntity();
    entity->engine = engine;
    entity->index = static_cast<int32_t>(ammo.size());
    if (left) {
        shot.vx = -shot.vx;
        shot.vy = -shot.vy;
    }
    entity->LoadConfig(shot.name, left ? 0 : 1);
    CopyText(entity->type, shot.name);

    const b2Vec2 p = body->GetPosition();
    shot.x = p.x * 20.0f;
    shot.y = p.y * 20.0f;
    entity->CreateBody(shot.x, shot.y, ContactInfo::Make("piranha_ammo"), 0.8f);
    shot.entity = entity;
    bullets.push_back(shot);
    ammo.pop_back();

    if (CAnimation* pose = animations[left ? 12 : 13]) {
        animation = pose;
        pose->Restart(0, 0);
    }
}

void CPlayer::UpdateBullets() {
    for (size_t p = 0; p < bullets.size(); ++p) {
        bullets[p].Fly();
        ContactInfo* info = bullets[p].TakeContact();
        if (!info) continue;
        char other[sizeof info->otherName];
        CopyText(other, info->otherName);
        // A shot leaves the player's own body freely.
        if (BeginsWith(other, "Player")) continue;
        if (!BeginsWith(other, "Object") && g_levelManager) {
            if (CEntity* hit = g_levelManager->FindEnemy(other)) hit->Damage(bullets[p].damage);
        }
        // The bullet moved into p is looked at in the next update.
        BulletSlot::RemoveAt(bullets, p);
    }
}

void CPlayer::DrawBullets() {
    const float cameraX = g_levelManager ? g_levelManager->cameraX : 0.0f;
    const float cameraY = g_levelManager ? g_levelManager->cameraY : 0.0f;
    for (BulletSlot& bullet : bullets) bullet.Draw(cameraX, cameraY);
}
