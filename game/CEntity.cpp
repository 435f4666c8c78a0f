#include "game/CEntity.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>

#include "engine/CAnimation.h"
#include "engine/CTimer.h"
#include "game/BeginsWith.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "game/Truncate.h"

namespace {

// The status, less its last character, is the beginning of name; an empty
// status matches nothing, one character matches everything.
bool StatusMatches(const char* status, const char* name) {
    if (!status || !name) return false;
    const size_t length = std::strlen(status);
    if (length == 0) return false;
    return std::strncmp(status, name, length - 1) == 0;
}

bool Running(const CAnimation* animation) {
    return animation && animation->timer && animation->timer->running;
}

}  // namespace

void CEntity::Update(uint32_t cameraX, uint32_t cameraY) {
    if (body) {
        const b2Vec2 p = body->GetPosition();
        screenX = TruncInt32(p.x * 20.0f - static_cast<float>(width / 2) - static_cast<float>(cameraX));
        screenY = TruncInt32(p.y * 20.0f - static_cast<float>(height / 2) - static_cast<float>(cameraY));
    }
    if (noScript || !script) return;

    ContactInfo* contact = ContactInfo::Of(body);
    if (contact && contact->touching) {
        contact->touching = false;
        char other[sizeof contact->otherName + 1] = {};
        std::memcpy(other, contact->otherName, sizeof contact->otherName);
        script->CallEvent("OnCollision", BeginsWith(other, "Enemy") ? other : "Object");
    }

    // Each test reads the status afresh, so an event that changes it lets
    // a later test of the same frame fire.
    if (IsStatus("DEATH")) script->CallEvent("OnDeath");
    if (IsStatus("IDLE")) script->CallEvent("OnIdle");
    if (IsStatus("HIT")) script->CallEvent("OnHit");
    if (IsStatus("RAGE")) {
        double distance = 0;
        const CPlayer* player = g_levelManager ? g_levelManager->player : nullptr;
        if (body && player && player->body) {
            const b2Vec2 d = body->GetPosition() - player->body->GetPosition();
            distance = static_cast<float>(std::sqrt(static_cast<double>(d.x) * d.x +
                                                    static_cast<double>(d.y) * d.y));
        }
        script->CallEvent("OnRage", distance);
    }
    UpdateAnimation();
}

void CEntity::UpdateAnimation() {
    const auto isSlot = [this](int a, int b) {
        return animation && (animation == animations[a] || animation == animations[b]);
    };

    if (IsStatus("DEATH") && !isSlot(6, 7)) {
        // An empty death slot keeps the current strip; its end still ends the entity.
        CAnimation* next = animations[left ? 6 : 7];
        if (next) {
            const int32_t oldWidth = animation ? animation->frameWidth : next->frameWidth;
            const int32_t oldHeight = animation ? animation->frameHeight : next->frameHeight;
            animation = next;
            // Centred on the frame it replaces.
            animation->Restart((oldWidth - next->frameWidth) / 2, (oldHeight - next->frameHeight) / 2);
        }
    }
    if (IsStatus("RAGE") && !isSlot(2, 3)) {
        if (CAnimation* next = animations[left ? 2 : 3]) {
            animation = next;
            animation->Restart(0, 0);
        }
    }
    ReadDirection();
    if (Running(animation)) return;

    // The current one-shot strip has come to its end.
    if (IsStatus("DEATH")) {
        life = 0;
        return;
    }
    const auto choose = [this](int rightSlot, int leftSlot) {
        CAnimation* next = right ? animations[rightSlot] : left ? animations[leftSlot] : nullptr;
        if (next) animation = next;
    };
    if (IsStatus("IDLE")) choose(1, 0);
    if (IsStatus("HIT") && script) script->SetStatus("RAGE");
    if (IsStatus("RAGE")) choose(3, 2);
    if (animation) animation->Restart(0, 0);
}

void CEntity::ReadDirection() {
    if (!script) return;
    // Read in place: this runs for every entity every frame.
    script->TestString("direction", [this](const char* direction) {
        if (BeginsWith(direction, "RIGHT")) right = true;
        if (BeginsWith(direction, "LEFT")) left = true;
        if (BeginsWith(direction, "UP")) up = true;
        if (BeginsWith(direction, "DOWN")) down = true;
        return true;
    });
}

void CEntity::SetDirection(const char* text) {
    if (BeginsWith(text, "RIGHT")) {
        right = true;
        left = false;
    } else if (BeginsWith(text, "LEFT")) {
        left = true;
        right = false;
    }
    if (BeginsWith(text, "UP")) {
        up = true;
        down = false;
    } else if (BeginsWith(text, "DOWN")) {
        down = true;
        up = false;
    }
}

bool CEntity::IsStatus(const char* text) {
    if (!script) return false;
    // Compared in place: an update asks this several times per entity.
    return script->TestString("status", [text](const char* status) { return StatusMatches(status, text); });
}

void CEntity::OnPlayerContact() {
    if (script) script->CallEvent("OnCollision", "Player");
}

void CEntity::Damage(int32_t points) {
    if (script && script->TestString("status", [](const char* status) { return BeginsWith(status, "DEATH"); }))
        return;
    // A script may set any life, so the difference is taken wide.
    const int64_t remaining = static_cast<int64_t>(life) - points;
    if (remaining < 1) {
        life = 1;
        if (script) script->SetStatus("DEATH");
        return;
    }
    life = remaining > INT32_MAX ? INT32_MAX : static_cast<int32_t>(remaining);
    if (animations[4] && animations[5]) {
        if (script) script->SetStatus("HIT");
        animation = animations[left ? 4 : 5];
        animation->Restart(0, 0);
    }
}

void CEntity::Destroy() {
    damping = 0;
    life = 0;
    delete timer;
    timer = nullptr;
    if (script) {
        // Finalizers that run while the interpreter closes find this entity
        // closed and the API inert (CLuaScript::Closing).
        script->Close();
        delete script;
        script = nullptr;
    }
    if (body) {
        ContactInfo::DestroyBody(body);
        body = nullptr;
    }
    FreeAnimations();
}

void CEntity::Draw() {
    if (!animation) return;
    animation->Advance();
    animation->Draw(screenX, screenY);
}
