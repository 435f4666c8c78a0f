// Script functions that move the player, teleport onto enemies and measure
// the distance to the player.
#include <box2d/box2d.h>
#include <lua.hpp>

#include <cmath>

#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "script/ScriptApi.h"

namespace scriptapi {

namespace {

// The player's body, or null without a player or a body.
b2Body* PlayerBody() {
    CPlayer* player = Player();
    return player ? player->body : nullptr;
}

}  // namespace

int ApplyForcePlayer(lua_State* L) {
    const float fx = Number(L, 1);
    const float fy = Number(L, 2);
    ApplyForce(PlayerBody(), fx, fy);
    return 0;
}

int ApplyImpulsePlayer(lua_State* L) {
    const float f = Number(L, 1);
    const CPlayer* player = Player();
    // A force, not an impulse, along the way the player faces.
    if (!player) return 0;
    if (player->right)
        ApplyForce(player->body, f, 0);
    else if (player->left)
        ApplyForce(player->body, -f, 0);
    return 0;
}

int ApplyVelocityPlayer(lua_State* L) {
    const float vx = Number(L, 1);
    const float vy = Number(L, 2);
    SetVelocity(PlayerBody(), vx, vy);
    return 0;
}

int GetPlayerDist(lua_State* L) {
    const b2Body* player = PlayerBody();
    const CEntity* enemy = CurrentEnemy(L);
    float distance = 0;
    if (player && enemy && enemy->body) {
        const b2Vec2 d = player->GetPosition() - enemy->body->GetPosition();
        distance = std::sqrt(d.x * d.x + d.y * d.y);
    }
    lua_pushnumber(L, distance);
    return 1;
}

int Portal(lua_State* L) {
    const char* mover = Text(L, 1);
    const char* target = Text(L, 2);
    const bool isPlayer = Prefix(mover, "Player");
    b2Body* body = nullptr;
    if (isPlayer) {
        body = PlayerBody();
    } else if (Prefix(mover, "Enemy")) {
        CEntity* enemy = EnemyNamed(mover);
        body = enemy ? enemy->body : nullptr;
    }
    CEntity* destination = EnemyNamed(target);
    if (!body || !destination || !destination->body) return 0;
    const b2Vec2 p = destination->body->GetPosition();
    Move(body, p.x, p.y);
    if (isPlayer) g_levelManager->SnapCamera();
    return 0;
}

}  // namespace scriptapi
