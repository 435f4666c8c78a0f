// Bullets in flight, the scripts' level bullets: spawning, flying until the
// first contact, the player's death by a bullet's type, removal and drawing.
#include <box2d/box2d.h>

#include <cmath>
#include <utility>

#include "engine/CAnimation.h"
#include "game/BeginsWith.h"
#include "game/BulletSlot.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "game/CopyText.h"
#include "game/Truncate.h"

void BulletSlot::Fly() {
    if (!entity || !entity->body || entity->body->GetType() == b2_staticBody) return;
    entity->body->SetLinearVelocity(b2Vec2(vx, vy));
}

ContactInfo* BulletSlot::TakeContact() {
    ContactInfo* info = entity ? ContactInfo::Of(entity->body) : nullptr;
    if (!info || !info->touching) return nullptr;
    info->touching = false;
    return info;
}

void BulletSlot::Draw(float cameraX, float cameraY) {
    if (!entity) return;
    if (entity->body) {
        const b2Vec2 p = entity->body->GetPosition();
        const float halfWidth = static_cast<float>(static_cast<uint32_t>(entity->width) / 2);
        const float halfHeight = static_cast<float>(static_cast<uint32_t>(entity->height) / 2);
        entity->screenX = TruncInt32(p.x * 20.0f - halfWidth - cameraX);
        entity->screenY = TruncInt32(p.y * 20.0f - halfHeight - cameraY);
    }
    entity->Draw();
}

void BulletSlot::RemoveAt(std::vector<BulletSlot>& list, size_t position) {
    if (position >= list.size()) return;
    std::swap(list[position], list.back());
    // Destroying the body ends its contacts: the touched body's record is
    // cleared at once.
    if (CEntity* entity = list.back().entity) {
        entity->Destroy();
        delete entity;
    }
    list.pop_back();
}

void CLevelManager::SpawnBullet(const char* type, float x, float y, float vx, float vy) {
    // A script's figures may be anything; the world takes only finite ones.
    const auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    BulletSlot slot;
    CopyText(slot.name, type);
    slot.x = finite(x) * 20.0f;
    slot.y = finite(y) * 20.0f;
    slot.vx = finite(vx);
    slot.vy = finite(vy);
    slot.damage = 1;

    CEntity* entity = new CEntity();
    entity->engine = engine;
    entity->index = static_cast<int32_t>(bullets.size());
    entity->LoadConfig(type, 0);
    entity->CreateBody(slot.x, slot.y, ContactInfo::Make(type), 0.8f);
    CopyText(entity->type, type);
    slot.entity = entity;
    bullets.push_back(slot);
}

void CLevelManager::RemoveBullet(int position) {
    if (position < 0) return;
    BulletSlot::RemoveAt(bullets, static_cast<size_t>(position));
}

void CLevelManager::UpdateBullets() {
    for (size_t p = 0; p < bullets.size(); ++p) {
        bullets[p].Fly();
        ContactInfo* info = bullets[p].TakeContact();
        if (!info) continue;

        if (BeginsWith(info->otherName, "Player") && player) {
            // Even a dead player gets the bullet's death animation.
            if (player->state != CPlayer::kDead) player->state = CPlayer::kDying;
            if (player->shieldCount > 0)
                player->LoseShield();
            else
                player->SetEndAnimation(player->MakeEndAnimation(bullets[p].name, true));
        }
        // Whatever it touched, the bullet ends; the one moved into p waits
        // for the next update.
        RemoveBullet(static_cast<int>(p));
    }
}

void CLevelManager::DrawBullets() {
    for (BulletSlot& bullet : bullets) bullet.Draw(cameraX, cameraY);
}
