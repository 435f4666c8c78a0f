/*
 * Runs the player as a Box2D body with a sprite: it builds the body, turns its position into
 * screen pixels at 20 per metre and answers what the body touched. A contact arrives as a flag and
 * a name in the body's ContactInfo; Update consumes it and routes it to death, freezing or
 * HandleEntityContact. The outcome lies in state, the door and target flags, the shield count and
 * the ammunition, which the animation methods at the end of Update read. CreateBody has to run
 * before contacts can count, and Reset drops the body and the bullets again.
 */
#include "game/CPlayer.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "game/BeginsWith.h"
#include "game/CEntity.h"
#include "game/CEntityRegistry.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/ContactInfo.h"
#include "game/CopyText.h"
#include "game/EntityType.h"
#include "game/ObjectBodyDef.h"
#include "game/Truncate.h"
#include "platform/Seams.h"

int g_playerSkin = 0;

namespace {

// A touched entity's script's status begins with "DEATH".
bool IsDying(CEntity* entity) {
    if (!entity->script) return false;
    // GetString hands over a new buffer on each call, so it must be released here with delete[].
    char* status = entity->script->GetString("status");
    const bool dying = status && BeginsWith(status, "DEATH");
    delete[] status;
    return dying;
}

// An entity without a script reads as 0, just like a global that is unset or does not convert;
// callers cannot tell these apart.
int32_t ScriptInt(CEntity* entity, const char* name) {
    return entity->script ? entity->script->GetInt(name) : 0;
}

CEntity* FindEnemy(const char* name) {
    return g_levelManager ? g_levelManager->FindEnemy(name) : nullptr;
}

}  // namespace

CPlayer::CPlayer() {
    speed = 1.0f;
    shootTimer.interval = 550;
    hitTimer.interval = 3000;
}

void CPlayer::CreateBody(float x, float y, float damp) {
    // A second body for the same player would leave the first one unowned.
    ContactInfo::DestroyBody(body);
    body = nullptr;

    state = kResting;
    ContactInfo* info = ContactInfo::Make("Player");
    drawX = screenX;
    drawY = screenY;
    damping = damp;
    // Integer division comes first: a width of 65 gives 32, not 32.5. Update subtracts the same
    // halves to get from the body's centre to the sprite's corner.
    halfWidth = static_cast<float>(width / 2);
    halfHeight = static_cast<float>(height / 2);

    if (!std::isfinite(x)) x = 0.0f;
    if (!std::isfinite(y)) y = 0.0f;
    const b2BodyDef def = ObjectBodyDef(b2_dynamicBody, x / 20.0f, y / 20.0f, damp);
    body = engine->world->CreateBody(&def);

    // 70 % of the sprite's half size; never smaller than the world accepts.
    const float hw = std::fmax(halfWidth / 20.0f * 0.7f, b2_linearSlop);
    // A height of 64 gives 32 / 20 * 0.7 = 1.12 m from the centre to the edge.
    const float hh = std::fmax(halfHeight / 20.0f * 0.7f, b2_linearSlop);
    b2PolygonShape box;
    box.SetAsBox(hw, hh);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.2f;
    fixture.restitution = 0.0f;
    // With zero density the box adds no mass of its own; SetMassData below supplies it.
    fixture.density = 0.0f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 0x0001;
    // All bits but 0x0004 are set, so fixtures with only that category never collide with the
    // player.
    fixture.filter.maskBits = 0xFFFB;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);
    // The player weighs 1 kg, so the forces of the input move it.
    b2MassData mass{1.0f, b2Vec2(0.0f, 0.0f), 0.0f};
    // The inertia in mass is zero, so contacts push the body but do not spin it.
    body->SetMassData(&mass);
    ContactInfo::Attach(body, info);

    shootSound = engine->LoadSound("entity/piranha/shoot.ogg", true);
    emptySound = engine->LoadSound("entity/piranha/empty.ogg", true);
}

void CPlayer::Update(float cameraX, float cameraY, InputState* input) {
    UpdateBullets();
    UpdateFrozen();

    // Read once: the contact's script may move the body (a portal), and the
    // hunt's distance below is measured from here.
    const b2Vec2 p = body ? body->GetPosition() : b2Vec2(0.0f, 0.0f);
    if (body) {
        // With p.x = 10, halfWidth = 32 and cameraX = 100 this gives 200 - 32 - 100 = 68.
        screenX = TruncInt32(20.0f * p.x - halfWidth - cameraX);
        screenY = TruncInt32(20.0f * p.y - halfHeight - cameraY);
        // The sprite never moves onto a non-positive screen coordinate.
        if (screenX <= 0) screenX = drawX;
        if (screenY <= 0) screenY = drawY;
    }

    ContactInfo* info = ContactInfo::Of(body);
    if (info && info->touching && state != kDying && state != kDead) {
        // Cleared before handling, so one touch is answered once. While the player is dying or
        // dead the flag is left alone.
        info->touching = false;
        char other[24];
        CopyText(other, info->otherName);
        char kind[24];
        CopyText(kind, other);

        if (BeginsWith(other, "Object")) {
            if (info->otherKind == ContactInfo::kDeadly) {
                // Set before the shield check on purpose: LoseShield puts state back to kAwake, so
                // a shielded player survives the touch.
                state = kDying;
                if (shieldCount > 0) {
                    LoseShield();
                    return;
                }
                CAnimation* death = animations[left ? 16 : 17];
                if (death) {
                    animation = death;
                    // The strip must not loop, because OnAnimationEnd turns dying into dead only
                    // once the animation has stopped running.
                    animation->loop = false;
                    animation->Restart(0, 0);
                } else {
                    // Without a death strip nothing would ever end the dying.
                    state = kDead;
                }
            } else if (info->otherKind == ContactInfo::kFrozen) {
                Freeze(info);
                return;
            }
        } else if (!HandleEntityContact(info, other, kind)) {
            return;
        }
    }

    CEntity* target = g_levelManager ? g_levelManager->huntTarget : nullptr;
    if (target && target->body && body && !nearTarget) {
        const b2Vec2 d = target->body->GetPosition() - p;
        // 20 m are 400 pixels; an offset of (12, 16) is exactly 20 and counts. The flag stays set
        // until Reset, even if the player moves away.
        if (std::sqrt(d.x * d.x + d.y * d.y) <= 20.0f) nearTarget = true;
    }

    // Dying and dead are kept; otherwise the body's sleep decides, and ChooseAnimation moves the
    // sprite freely only while it is not resting.
    if (body && state != kDying && state != kDead) state = body->IsAwake() ? kAwake : kResting;

    // The order matters: a held direction replaces the second idle, and OnAnimationEnd then judges
    // the animation that was finally chosen.
    UpdateIdle();
    ChooseAnimation(input);
    OnAnimationEnd(input);
}

// kind comes in as the touched body's name and becomes the entity's type if the enemy list knows
// it, so a body outside the list is matched by its own name. The branches either finish the
// contact with false or fall through to the end animation.
bool CPlayer::HandleEntityContact(ContactInfo* info, const char* other, char (&kind)[24]) {
    CEntity* entity = FindEnemy(other);
    if (entity) {
        if (IsDying(entity)) return false;
        CopyText(kind, entity->type);
        entity->OnPlayerContact();
        // The script may have changed the list; find the entity again.
        entity = FindEnemy(other);
    }

    if (BeginsWith(kind, "firefly")) {
        if (g_playerSkin == 5) {
            AddAmmo("piranha_ammo", 10.0f);
            AddAmmo("piranha_ammo", 10.0f);
        } else {
            AddAmmo("piranha_ammo", g_playerSkin == 3 ? 8.0f : 14.0f);
        }
        // Skin 4 gains one record per firefly, so from empty the loaded pose first appears at the
        // second one.
        if (g_playerSkin == 4 && ammo.size() >= 2 && animations[left ? 12 : 13]) {
            animation = animations[left ? 12 : 13];
            animation->Restart(0, 0);
        }
        Rumble(0.55f, 300);
        return false;
    }
    if (BeginsWith(kind, "shield")) {
        if (entity && ScriptInt(entity, "following") == 0) {
            // Marks the shield as taken, so touching it again while it follows does not raise the
            // count twice.
            if (entity->script) entity->script->SetInt("following", 1);
            ++shieldCount;
            CopyText(shieldName, other);
        }
        return false;
    }
    if (BeginsWith(kind, "Target")) {
        targetReached = true;
        CEntity* target = g_levelManager ? g_levelManager->huntTarget : nullptr;
        if (target && target->animations[7]) {
            target->animation = target->animations[7];
            target->animation->Restart(0, 0);
        }
        // The end animation is looked up by kind, and PlayEndAnimation lets "food" pass without
        // costing a shield.
        CopyText(kind, "food");
    } else if (BeginsWith(kind, "coin")) {
        if (g_levelManager) g_levelManager->coinTaken = 1;
        Rumble(0.2f, 350);
        return false;
    } else if (BeginsWith(kind, "timerini")) {
        // A description's time may already be the largest number.
        if (g_levelManager && g_levelManager->timeLimit <= INT32_MAX - 2) g_levelManager->timeLimit += 2;
        return false;
    } else if (BeginsWith(kind, "door")) {
        if (!entity || !entity->IsStatus("RAGE")) return false;
        door = true;
        // Read before RemoveEnemy takes the entity off the list; entity must not be used after
        // that call. OnAnimationEnd loads this level when the end animation is over.
        doorLevel = ScriptInt(entity, "levelIndex");
        // The door's number is the one in its name, "Enemy<n>".
        const int number = std::atoi(other + std::strlen("Enemy"));
        if (g_levelManager) g_levelManager->RemoveEnemy(number);
        CopyText(kind, "door");
    } else if (info->otherKind == ContactInfo::kNormal) {
        return false;
    } else if (info->otherKind == ContactInfo::kFrozen) {
        Freeze(info);
        return false;
    }

    // The end animation; skin 4 spends two shots instead while it carries them.
    if (g_playerSkin == 4 && !targetReached && ammo.size() >= 2) {
        // From three records one remains, so the next such contact plays the end animation.
        ammo.pop_back();
        ammo.pop_back();
        return false;
    }
    PlayEndAnimation(kind);
    return true;
}

void CPlayer::Rumble(float strength, uint32_t ms) {
    if (engine && engine->haptic) platform::seams().rumblePlay(engine->haptic, strength, ms);
}

void CPlayer::LoseShield() {
    if (shieldCount > 0) --shieldCount;
    // The shield taken last, if it is still in the list.
    CEntity* shield = FindEnemy(shieldName);
    // The count has already dropped, so a shield that has left the list still protects once.
    if (shield && shield->script) {
        // Only -1 means no effect; an unset p_index reads as 0 and selects entry 0.
        const int32_t effect = shield->script->GetInt("p_index");
        if (effect != -1 && g_levelManager && g_levelManager->registry) {
            if (EntityType* entry = g_levelManager->registry->Entry(effect)) entry->playing = false;
        }
        shield->script->SetStatus("DEATH");
    }
    state = kAwake;
}

void CPlayer::Freeze(ContactInfo* info) {
    // Marks the player's own record as frozen; UpdateFrozen sets it back to normal. The frozen
    // flag itself is not touched here but follows in the next update.
    if (info) info->kind = ContactInfo::kFrozen;
    hitTimer.Start();
    if (animations[left ? 14 : 15]) animation = animations[left ? 14 : 15];
}

void CPlayer::UpdateFrozen() {
    // Recomputed on each update: the flag stays true unless the hit timer ticks in this very call.
    frozen = true;
    if (hitTimer.Tick()) {
        hitTimer.Stop();
        if (ContactInfo* info = ContactInfo::Of(body)) info->kind = ContactInfo::kNormal;
        frozen = false;
    }
}

void CPlayer::Reset() {
    for (BulletSlot& bullet : bullets) {
        if (!bullet.entity) continue;
        // Each slot owns its entity, so it is destroyed and deleted here, before clear drops the
        // pointers.
        bullet.entity->Destroy();
        delete bullet.entity;
    }
    bullets.clear();
    ammo.clear();
    door = false;
    targetReached = false;
    nearTarget = false;
    frozen = false;
    hitTimer.Stop();
    shootTimer.Stop();
    doorLevel = 0;
    shieldCount = 0;
    damping = 0.8f;
    ContactInfo::DestroyBody(body);
    // Update, Shoot and the next CreateBody all test or pass on this pointer, so it must not
    // outlive the body.
    body = nullptr;
}
