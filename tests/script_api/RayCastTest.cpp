// RayCast: three parallel rays from the calling enemy push the dynamic
// player and enemy bodies they cross by the length over the distance.
#include <box2d/box2d.h>

#include <cmath>

#include "ScriptFixture.h"
#include "engine/CEngine.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"

namespace scripttest {
namespace {

using RayCastTest = ScriptTest;

// A step this short turns the force on each body into a velocity of
// force * step / mass without the solver clamping the move.
constexpr float kStep = 1e-6f;

b2Vec2 ForceSeenBy(b2Body* body) {
    const b2Vec2 v = body->GetLinearVelocity();
    return (body->GetMass() / kStep) * v;
}

struct Push {
    const char* name;
    const char* call;          // from the caller, an imp at (30, 12)
    std::vector<Enemy> others; // Enemy2, Enemy3, ...
    std::vector<b2Vec2> force; // expected on each of them
};

const Push kPushes[] = {
    // The centre ray meets a shark's near edge 4 m out: 10 / 4.
    {"right", "RayCast('RIGHT', 10)", {{"shark", 35, 12}}, {{2.5f, 0}}},
    {"a prefix counts", "RayCast('RIGHTWARDS', 10)", {{"shark", 35, 12}}, {{2.5f, 0}}},
    {"a static body is passed", "RayCast('RIGHT', 10)", {{"rock", 32, 12}, {"shark", 35, 12}},
     {{0, 0}, {2.5f, 0}}},
    {"a kinematic body is passed", "RayCast('RIGHT', 10)", {{"drifter", 32, 12}, {"shark", 35, 12}},
     {{0, 0}, {2.5f, 0}}},
    {"sensors too", "RayCast('RIGHT', 10)", {{"jelly", 35, 12}}, {{2.5f, 0}}},
    // Rays at y 10 and 12 both enter the whale 3.5 m out.
    {"crossed by two rays", "RayCast('RIGHT', 10)", {{"whale", 36, 11}}, {{20.0f / 3.5f, 0}}},
    {"left", "RayCast('LEFT', 10)", {{"shark", 25, 12}}, {{-2.5f, 0}}},
    // Side rays lie 3 m off a vertical centre ray.
    {"up, the right ray", "RayCast('UP', 10)", {{"shark", 33, 6}}, {{0, -2.0f}}},
    {"down, the left ray", "RayCast('DOWN', 10)", {{"shark", 27, 16}}, {{0, 10.0f / 3.0f}}},
    {"beyond the length", "RayCast('RIGHT', 3)", {{"shark", 35, 12}}, {{0, 0}}},
    {"length 0", "RayCast('RIGHT', 0)", {{"shark", 35, 12}}, {{0, 0}}},
    {"no such direction", "RayCast('SIDEWAYS', 10)", {{"shark", 35, 12}}, {{0, 0}}},
    {"no direction", "RayCast(nil, 10)", {{"shark", 35, 12}}, {{0, 0}}},
    {"a fraction is no whole length", "RayCast('RIGHT', 10.5)", {{"shark", 35, 12}}, {{0, 0}}},
    // -1 reads as 4294967295, which is both length and strength.
    {"a negative length", "RayCast('RIGHT', -1)", {{"shark", 35, 12}}, {{4294967296.0f / 4, 0}}},
    // The upper ray starts on the circle's edge: distance 0, no push.
    {"a ray starting on a fixture", "RayCast('RIGHT', 10)", {{"ball", 31, 10}}, {{0, 0}}},
};

TEST_F(RayCastTest, PushesAlongTheRays) {
    for (const Push& push : kPushes) {
        SCOPED_TRACE(push.name);
        std::vector<Enemy> enemies{{"imp", 30, 12}};
        enemies.insert(enemies.end(), push.others.begin(), push.others.end());
        Build(5, 5, enemies);
        Run(0, push.call);
        engine->world->Step(kStep, 6, 2);
        for (size_t i = 0; i < push.force.size(); ++i) {
            const b2Vec2 f = ForceSeenBy(Body(i + 1));
            ASSERT_TRUE(f.IsValid()) << i;
            const float tolerance = 1e-3f * (std::fabs(push.force[i].x) + std::fabs(push.force[i].y)) + 1e-3f;
            EXPECT_NEAR(f.x, push.force[i].x, tolerance) << i;
            EXPECT_NEAR(f.y, push.force[i].y, tolerance) << i;
        }
        EXPECT_EQ(Body(0)->GetLinearVelocity(), b2Vec2(0, 0));
    }
}

TEST_F(RayCastTest, PushesThePlayerButNoOtherBody) {
    // The player's box is 2.8 m wide: the centre ray enters it 4.6 m out.
    Build(36, 12, {{"imp", 30, 12}});
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(35, 10);
    b2Body* scenery = engine->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1, 0.5f);
    scenery->CreateFixture(&box, 1.0f);
    ContactInfo::Attach(scenery, ContactInfo::Make("Object1"));

    Run(0, "RayCast('RIGHT', 10)");
    engine->world->Step(kStep, 6, 2);
    const b2Vec2 f = ForceSeenBy(player->body);
    EXPECT_NEAR(f.x, 10.0f / 4.6f, 1e-3f);
    EXPECT_NEAR(f.y, 0, 1e-3f);
    EXPECT_EQ(scenery->GetLinearVelocity(), b2Vec2(0, 0));
}

}  // namespace
}  // namespace scripttest
