/*
 * Gives game objects one common Box2D starting definition; the caller creates the body from it.
 */
#include "game/ObjectBodyDef.h"

#include <cmath>

b2BodyDef ObjectBodyDef(b2BodyType type, float x, float y, float damping) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(x, y);
    def.angle = 0.0f;
    // Box2D asserts that damping is finite, so NaN or infinity must not reach it.
    def.linearDamping = std::isfinite(damping) ? damping : 0.0f;
    def.angularDamping = 0.0f;
    def.allowSleep = true;
    def.awake = true;
    def.fixedRotation = true;
    def.enabled = true;
    def.bullet = false;
    def.gravityScale = 1.0f;
    return def;
}
