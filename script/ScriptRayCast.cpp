// The script function RayCast: three parallel rays from the calling enemy
// that push the player and enemy bodies they cross.
#include <box2d/box2d.h>
#include <lua.hpp>

#include "engine/CEngine.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "script/RayCastCallback.h"
#include "script/ScriptApi.h"

namespace scriptapi {

int RayCast(lua_State* L) {
    const char* direction = Text(L, 1);
    // A negative length reads as a huge count: the rays are that long.
    const float length = static_cast<float>(Unsigned(L, 2));
    const CEntity* enemy = CurrentEnemy(L);
    if (!enemy || !enemy->body || !g_levelManager->engine || !g_levelManager->engine->world) return 0;
    const b2Vec2 p = enemy->body->GetPosition();

    // Side rays lie 2 m off the centre ray across horizontal directions and
    // 3 m across vertical ones.
    b2Vec2 across(0, 0);
    b2Vec2 along(0, 0);
    if (Prefix(direction, "RIGHT")) {
        across.Set(0, 2);
        along.Set(length, 0);
    } else if (Prefix(direction, "LEFT")) {
        across.Set(0, 2);
        along.Set(-length, 0);
    } else if (Prefix(direction, "UP")) {
        across.Set(3, 0);
        along.Set(0, -length);
    } else if (Prefix(direction, "DOWN")) {
        across.Set(3, 0);
        along.Set(0, length);
    } else {
        return 0;
    }
    if (length == 0) return 0;

    b2World* world = g_levelManager->engine->world;
    for (int side = -1; side <= 1; ++side) {
        RayCastCallback callback;
        callback.strength = length;
        callback.origin = p + static_cast<float>(side) * across;
        const b2Vec2 end = callback.origin + along;
        // The world refuses a ray without length; far out a short one can
        // round to its own start.
        if (end == callback.origin || !end.IsValid() || !callback.origin.IsValid()) continue;
        world->RayCast(&callback, callback.origin, end);
    }
    return 0;
}

}  // namespace scriptapi
