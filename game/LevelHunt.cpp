// The chase of a level with waypoints: the food that waits at the first
// waypoint, flees along the path once the player is near, and catches the
// player when it reaches the last one; the distance it still has to go.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/CAnimation.h"
#include "engine/CTimer.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "game/CopyText.h"
#include "game/Truncate.h"

namespace {

constexpr int kWaiting = 1;
constexpr int kFleeingLeft = 2;
constexpr int kFleeingRight = 3;
constexpr int kEaten = 7;

float Distance(const b2Vec2& a, const b2Vec2& b) { return b2Distance(a, b); }

}  // namespace

void CLevelManager::SpawnHuntTarget() {
    if (waypointCount <= 0 || !waypoints) return;
    // A second spawn without a release in between replaces the first target.
    DestroyHuntTarget();

    CEntity* target = new CEntity();
    target->engine = engine;
    target->LoadConfig("food", kWaiting);
    target->CreateBody(waypoints[0].x * 20.0f, waypoints[0].y * 20.0f, ContactInfo::Make("Target"),
                       0.8f);
    CopyText(target->type, "food");
    if (target->animation) target->animation->loop = true;
    target->noScript = true;
    huntTarget = target;
}

void CLevelManager::UpdateHunt() {
    CEntity* target = huntTarget;
    if (!target || !target->body || !waypoints || waypointCount <= 0) return;
    // Being eaten: the player's end animation decides the rest.
    if (player->targetReached ||
        (target->animations[kEaten] && target->animation == target->animations[kEaten]))
        return;
    const uint32_t camX = CameraPixels(cameraX);
    const uint32_t camY = CameraPixels(cameraY);

    if (waypointIndex >= waypointCount - 1) {
        // Arrived: the player is caught.
        if (player->state != CPlayer::kDying && player->state != CPlayer::kDead) {
            player->state = CPlayer::kDying;
            if (CAnimation* death = player->animations[player->left ? 16 : 17]) {
                player->animation = death;
                death->Restart(0, 0);
            } else {
                // Without a death strip nothing would ever end the dying.
                player->state = CPlayer::kDead;
            }
        }
        target->Update(camX, camY);
        return;
    }

    const b2Vec2 a = waypoints[waypointIndex];
    const b2Vec2 b = waypoints[waypointIndex + 1];
    const b2Vec2 p = target->body->GetPosition();

    if (!player->nearTarget) {
        target->Update(camX, camY);
        return;
    }

    // A leg of no length is over as soon as it begins: nothing would ever
    // push the target past its end.
    const float leg = Distance(a, b);
    if (Distance(a, p) > leg || leg <= b2_epsilon) {
        ++waypointIndex;
        target->body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }

    // Pushed along the leg it was on; a leg of no length gives no push.
    b2Vec2 direction = b - a;
    const float length = direction.Length();
    if (length > b2_epsilon)
        direction *= 1.0f / length;
    else
        direction.SetZero();
    const b2Vec2 force = 5.0f * direction;

    CAnimation* flee = target->animations[force.x > 0.0f ? kFleeingRight : kFleeingLeft];
    if (flee) {
        flee->loop = true;
        target->animation = flee;
        if (!flee->timer->running) flee->Restart(0, 0);
    }
    if (target->body->GetType() == b2_dynamicBody) target->body->ApplyForceToCenter(force, true);
    target->Update(camX, camY);

    // What is left: to the next waypoint, then every later leg, each sum
    // cut to whole metres.
    uint32_t remaining = 0;
    const int next = waypointIndex + 1;
    if (next < waypointCount) {
        remaining = TruncUInt32(Distance(p, waypoints[next]));
        for (int k = next; k + 1 < waypointCount; ++k)
            remaining = TruncUInt32(static_cast<double>(remaining) +
                                    Distance(waypoints[k], waypoints[k + 1]));
    }
    huntRemaining = remaining > INT32_MAX ? INT32_MAX : static_cast<int32_t>(remaining);
    if (huntScale == 0 && huntRemaining != 0)
        huntScale = static_cast<int32_t>(230u / static_cast<uint32_t>(huntRemaining));
}

void CLevelManager::DestroyHuntTarget() {
    if (!huntTarget) return;
    huntTarget->Destroy();
    delete huntTarget;
    huntTarget = nullptr;
}
