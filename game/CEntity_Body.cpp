#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/CEngine.h"
#include "engine/CTimer.h"
#include "game/CEntity.h"
#include "game/ContactInfo.h"
#include "game/ObjectBodyDef.h"
#include "game/Truncate.h"

namespace {

// Category bits by the entity's category code; the mask is the same for all.
uint16_t CategoryBits(int32_t code) {
    switch (code) {
        case 0: return 0x0002;
        case 1: return 0x0004;
        case 2: return 0x0010;
        default: return 0x0001;
    }
}
constexpr uint16_t kEntityMask = 0xFFEB;

// The world aborts on non-finite or degenerate geometry; content is kept
// within sizes it accepts. Half extents from 5 mm to 1 km.
float SaneHalfExtent(float v) {
    if (!std::isfinite(v)) return b2_linearSlop;
    return std::clamp(v, b2_linearSlop, 1000.0f);
}

// Pixel coordinates within 10 million of the origin, 0 for non-finite ones.
float SaneCoordinate(float v) { return std::isfinite(v) ? std::clamp(v, -1e7f, 1e7f) : 0.0f; }

}  // namespace

CEntity::CEntity() : timer(new CTimer()) {}

void CEntity::CreateBody(float x, float y, ContactInfo* contact, float damp) {
    x = SaneCoordinate(x);
    y = SaneCoordinate(y);
    screenX = TruncInt32(x);
    screenY = TruncInt32(y);
    damping = damp;

    b2BodyType type = b2_staticBody;
    switch (physicType) {
        case 0:
        case 3: type = b2_dynamicBody; break;
        case 2: type = b2_kinematicBody; break;
        default: break;
    }
    const b2BodyDef def = ObjectBodyDef(type, x / 20.0f, y / 20.0f, damp);
    body = engine->world->CreateBody(&def);

    const float scale = static_cast<float>(static_cast<uint32_t>(collision)) / 100.0f;
    const float hw = SaneHalfExtent(static_cast<float>(width / 2) * scale / 20.0f);
    const float hh = SaneHalfExtent(static_cast<float>(height / 2) * scale / 20.0f);

    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fixture;
    if (shape != 0) {
        circle.m_radius = hw > hh ? hw : hh;
        fixture.shape = &circle;
    } else {
        box.SetAsBox(hw, hh);
        fixture.shape = &box;
    }
    fixture.friction = 0.2f;
    fixture.restitution = 0.0f;
    fixture.density = 0.0f;
    fixture.isSensor = physicType == 3;
    fixture.filter.categoryBits = CategoryBits(category);
    fixture.filter.maskBits = kEntityMask;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);

    // A dynamic body of density 0 weighs 1 kg, so forces move it.
    if (def.type == b2_dynamicBody) {
        b2MassData mass{1.0f, b2Vec2(0.0f, 0.0f), 0.0f};
        body->SetMassData(&mass);
    }

    if (contact && status >= 0 && status <= 2) contact->kind = status;
    ContactInfo::Attach(body, contact);
}
