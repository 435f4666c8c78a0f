// The script functions that shoot level bullets from the calling enemy.
#include <box2d/box2d.h>
#include <lua.hpp>

#include <cmath>

#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/Truncate.h"
#include "script/ScriptApi.h"

namespace scriptapi {

namespace {

// 80 % of the enemy's drawn size in whole metres, and the step beside it
// (half that, rounded toward zero, plus 2 m) where its bullets start.
struct Offsets {
    int32_t a;       // across x
    int32_t b;       // along y
    int32_t stepX;
    int32_t stepY;
};

Offsets OffsetsOf(const CEntity& enemy) {
    Offsets o;
    o.a = TruncInt32(enemy.width * 0.8 / 20.0);
    o.b = TruncInt32(enemy.height * 0.8 / 20.0);
    o.stepX = o.a / 2 + 2;
    o.stepY = o.b / 2 + 2;
    return o;
}

// The start on one axis for a shot at the player: beside the enemy toward
// the player, the second test reading the start as the first one left it.
float StartToward(float enemy, float player, int32_t size, int32_t step) {
    float start = enemy;
    if (player > enemy + static_cast<float>(size)) start = enemy + static_cast<float>(step);
    if (start > player) start = start - static_cast<float>(step);
    return start;
}

}  // namespace

int ShootBullet(lua_State* L) {
    const char* type = Text(L, 1);
    const char* direction = Text(L, 2);
    const float speed = static_cast<float>(Unsigned(L, 3));
    const CEntity* enemy = CurrentEnemy(L);
    if (!type || !enemy || !enemy->body) return 0;
    const Offsets o = OffsetsOf(*enemy);
    b2Vec2 start = enemy->body->GetPosition();
    b2Vec2 velocity(0, 0);
    if (Prefix(direction, "RIGHT")) {
        start.x += static_cast<float>(o.stepX);
        velocity.x = speed;
    } else if (Prefix(direction, "LEFT")) {
        start.x -= static_cast<float>(o.stepX);
        velocity.x = -speed;
    } else if (Prefix(direction, "UP")) {
        start.y -= static_cast<float>(o.stepY);
        velocity.y = -speed;
    } else if (Prefix(direction, "DOWN")) {
        start.y += static_cast<float>(o.stepY);
        velocity.y = speed;
    }
    g_levelManager->SpawnBullet(type, start.x, start.y, velocity.x, velocity.y);
    return 0;
}

int ShootBulletXY(lua_State* L) {
    const char* type = Text(L, 1);
    const float speed = static_cast<float>(Unsigned(L, 2));
    const CEntity* enemy = CurrentEnemy(L);
    const CPlayer* player = Player();
    if (!type || !enemy || !enemy->body || !player || !player->body) return 0;
    const Offsets o = OffsetsOf(*enemy);
    const b2Vec2 e = enemy->body->GetPosition();
    const b2Vec2 p = player->body->GetPosition();
    const float sx = StartToward(e.x, p.x, o.a, o.stepX);
    const float sy = StartToward(e.y, p.y, o.b, o.stepY);
    const float dx = p.x - sx;
    const float dy = p.y - sy;
    float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) length = 1;
    g_levelManager->SpawnBullet(type, sx, sy, dx / length * speed, dy / length * speed);
    return 0;
}

}  // namespace scriptapi
