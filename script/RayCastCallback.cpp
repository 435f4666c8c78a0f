#include "script/RayCastCallback.h"

#include "game/BeginsWith.h"
#include "game/ContactInfo.h"
#include "script/ScriptApi.h"

float RayCastCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float) {
    b2Body* body = fixture->GetBody();
    const ContactInfo* info = ContactInfo::Of(body);
    if (!info || !(BeginsWith(info->name, "Player") || BeginsWith(info->name, "Enemy"))) return 1;
    const b2Vec2 difference = point - origin;
    const float distance = difference.Length();
    if (body->GetType() != b2_dynamicBody) return 1;
    // Too short to normalise: the difference itself gives the direction.
    const b2Vec2 direction = distance < b2_epsilon ? difference : b2Vec2(difference.x / distance, difference.y / distance);
    // A ray that starts on the fixture meets it at distance 0, where the
    // push would be undefined and spread NaN through the world: no push.
    if (!(distance > 0)) return 1;
    scriptapi::ApplyForce(body, direction.x * (strength / distance), direction.y * (strength / distance));
    return 1;
}
