// Entity bodies, the collision bits of the whole world, scenery outlines and
// the contact records that the listener fills.
#include <box2d/box2d.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "engine/CEngine.h"
#include "engine/CTimer.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"

namespace gametest {
namespace {

// The member order is part of the contract: the case tables fill this by position, so {0, 1, 0, 0,
// 50, 100, 61} means shape 1, collision 50, width 100 and height 61. The defaults give a dynamic
// box of 40 by 40 pixels, which is 2 by 2 metres at 20 pixels to the metre.
struct Settings {
    int physicType = 0, shape = 0, category = 0, status = 0, collision = 100, width = 40, height = 40;
};

// An entity made as its creators make it, from settings instead of a file.
class TestEntity {
public:
    // Takes x and y in pixels, as CreateBody does. The record has to exist before CreateBody,
    // which ties it to the new body, and the last argument is the linear damping that the tests
    // read back.
    TestEntity(CEngine* engine, const char* name, const Settings& s, float x, float y) {
        entity.engine = engine;
        entity.physicType = s.physicType;
        entity.shape = s.shape;
        entity.category = s.category;
        entity.status = s.status;
        entity.collision = s.collision;
        entity.width = s.width;
        entity.height = s.height;
        info = ContactInfo::Make(name);
        entity.CreateBody(x, y, info, 0.8f);
    }
    // Also runs with a null body: the collision matrix destroys the body itself and then clears
    // the pointer. The timer is deleted here by hand.
    ~TestEntity() {
        ContactInfo::DestroyBody(entity.body);
        delete entity.timer;
    }
    CEntity entity;
    // The same record that ContactInfo::Of(body) returns. This class never frees it directly.
    ContactInfo* info;
};

// Steps the physics world directly, so none of the level's own update logic runs. A step is 1/60 s
// with 6 velocity and 2 position iterations, so n = 120 is two seconds.
void Step(CEngine* engine, int n = 1) {
    for (int i = 0; i < n; ++i) engine->world->Step(1.0f / 60.0f, 6, 2);
}

// The contacts of a body that touch at the moment.
int TouchingContacts(b2Body* body) {
    // Box2D lists a contact as soon as the bounding boxes overlap, so the length of the list would
    // count too much. IsTouching adds 1 only for shapes that really meet.
    int n = 0;
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) n += e->contact->IsTouching();
    return n;
}

using BodyTest = LevelTest;

// Each case makes one entity and reads everything back from Box2D: body type, position, damping,
// filter bits and shape. The entity dies at the end of its loop pass, so the cases do not meet
// each other.
TEST_F(BodyTest, CreateBodyFollowsTheSettings) {
    struct Case {
        const char* what;
        Settings s;
        b2BodyType type;
        bool sensor;
        uint16_t categoryBits;
        int kind;
        float hw, hh;  // box half extents, or hw the circle's radius
    };
    // Half extents are pixels / 20 / 2 times collision / 100. Width 100 at collision 50 gives 1.25
    // m; height 61 gives 0.75 and not 0.7625, so the odd half pixel is dropped. A circle takes the
    // larger half, 1.25. Size 0 becomes b2_linearSlop, since Box2D cannot use a shape without
    // area, and a negative collision ends at the bound of 1000 m.
    const Case cases[] = {
        {"dynamic box", {0, 0, 0, 0, 50, 100, 61}, b2_dynamicBody, false, 0x0002, 0, 1.25f, 0.75f},
        {"static, category 1, deadly", {1, 0, 1, 1, 100, 40, 40}, b2_staticBody, false, 0x0004, 1, 1.0f, 1.0f},
        {"kinematic, category 2, frozen", {2, 0, 2, 2, 100, 40, 40}, b2_kinematicBody, false, 0x0010, 2, 1.0f, 1.0f},
        {"sensor, category 5, status 4", {3, 0, 5, 4, 100, 40, 40}, b2_dynamicBody, true, 0x0001, 0, 1.0f, 1.0f},
        {"type 7 is static", {7, 0, 0, 0, 100, 40, 40}, b2_staticBody, false, 0x0002, 0, 1.0f, 1.0f},
        {"circle of the larger half", {0, 1, 0, 0, 50, 100, 61}, b2_dynamicBody, false, 0x0002, 0, 1.25f, 0},
        {"zero size stays a valid shape", {0, 0, 0, 0, 100, 0, 0}, b2_dynamicBody, false, 0x0002, 0, b2_linearSlop, b2_linearSlop},
        {"negative collision is bounded", {0, 0, 0, 0, -1, 40, 40}, b2_dynamicBody, false, 0x0002, 0, 1000.0f, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fractions tell the two positions apart: the body keeps 300.7 / 20 = 15.035 m, while
        // screenX is cut to 300, where rounding would give 301.
        TestEntity t(engine, "Enemy1", c.s, 300.7f, 100.2f);
        b2Body* body = t.entity.body;
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), c.type);
        EXPECT_FLOAT_EQ(body->GetPosition().x, 300.7f / 20.0f);
        EXPECT_FLOAT_EQ(body->GetPosition().y, 100.2f / 20.0f);
        EXPECT_EQ(t.entity.screenX, 300);
        EXPECT_EQ(t.entity.screenY, 100);
        EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.8f);
        EXPECT_TRUE(body->IsFixedRotation());
        EXPECT_EQ(ContactInfo::Of(body), t.info);
        EXPECT_EQ(t.info->kind, c.kind);
        // Box2D reports mass 0 for static and kinematic bodies, so only dynamic ones are checked.
        // Their mass is 1 whatever the size, even for the sensor and the zero-sized box, so equal
        // impulses move all of them equally.
        if (c.type == b2_dynamicBody) {
            EXPECT_FLOAT_EQ(body->GetMass(), 1.0f);
        }

        b2Fixture* f = body->GetFixtureList();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetNext(), nullptr);
        EXPECT_EQ(f->IsSensor(), c.sensor);
        EXPECT_EQ(f->GetFilterData().categoryBits, c.categoryBits);
        // 0xFFEB is every bit except 0x0004 and 0x0010, the categories of codes 1 and 2. As all
        // entities carry this mask, those two codes meet no other entity, not even one of their
        // own code.
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFEB);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
        if (c.s.shape != 0) {
            ASSERT_EQ(f->GetType(), b2Shape::e_circle);
            EXPECT_FLOAT_EQ(f->GetShape()->m_radius, c.hw);
        } else {
            ASSERT_EQ(f->GetType(), b2Shape::e_polygon);
            // In Box2D's box order vertex 2 is the corner (+hw, +hh), so it holds both half
            // extents at once. The type assertion above makes the cast valid.
            const b2Vec2 corner = static_cast<b2PolygonShape*>(f->GetShape())->m_vertices[2];
            EXPECT_FLOAT_EQ(corner.x, c.hw);
            EXPECT_FLOAT_EQ(corner.y, c.hh);
            EXPECT_FLOAT_EQ(f->GetShape()->m_radius, b2_polygonRadius);
        }
    }
}

// One axis gets NaN and the other infinity, so both kinds of bad number are tried. The step
// afterwards shows that the world can still be simulated with this body in it.
TEST_F(BodyTest, NonFinitePositionsDoNotReachTheWorld) {
    TestEntity t(engine, "Enemy1", Settings{}, NAN, INFINITY);
    EXPECT_TRUE(t.entity.body->GetPosition().IsValid());
    Step(engine);
}

// Which bodies touch, with the terrain as the level build makes it.
TEST_F(BodyTest, CollisionMatrix) {
    Load(LevelXml(1280, 720, Box(10, 10, 20, 20) + "<Player x=\"800\" y=\"300\"/>"));
    b2Body* playerBody = level->player->body;
    ASSERT_NE(playerBody, nullptr);
    // Overlapping bodies push the player away, so its start is kept to put it back after each
    // case.
    const b2Vec2 playerAt = playerBody->GetPosition();

    struct Case {
        const char* what;
        int codeA, codeB;   // -1: the terrain's edge at x 10 m; -2: the player
        int typeA;
        bool touch;
    };
    // Box2D lets two shapes meet only when each one's mask holds the other's category. Terrain is
    // 0x0008 with mask 0xFFFF, so every entity code passes. Static and kinematic entities still
    // miss it, because Box2D makes no contact between two bodies that are both not dynamic. The
    // last row touches because the player is dynamic.
    const Case cases[] = {
        {"codes 0 and 0", 0, 0, 0, true},      {"codes 0 and 1", 0, 1, 0, false},
        {"codes 0 and 2", 0, 2, 0, false},     {"codes 2 and 2", 2, 2, 0, false},
        {"codes 1 and 1", 1, 1, 0, false},     {"codes 0 and 5", 0, 5, 0, true},
        {"codes 5 and 5", 5, 5, 0, true},      {"code 0, terrain", 0, -1, 0, true},
        {"code 1, terrain", 1, -1, 0, true},   {"code 2, terrain", 2, -1, 0, true},
        {"code 5, terrain", 5, -1, 0, true},   {"static entity, terrain", 0, -1, 1, false},
        {"kinematic entity, terrain", 0, -1, 2, false},
        {"code 0, player", 0, -2, 0, true},    {"code 1, player", 1, -2, 0, false},
        {"code 2, player", 2, -2, 0, true},    {"code 5, player", 5, -2, 0, true},
        {"static code 0, player", 0, -2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pairs of entities meet far from the terrain and the player.
        float x = 1000, y = 200;
        // 200 and 300 pixels are (10, 15) metres, the middle of the box outline's left edge, so
        // the 2 m wide entity straddles it.
        if (c.codeB == -1) x = 200, y = 300;
        if (c.codeB == -2) x = playerAt.x * 20, y = playerAt.y * 20;
        Settings a;
        a.category = c.codeA;
        a.physicType = c.typeA;
        TestEntity first(engine, "Enemy1", a, x, y);
        ContactInfo* other = nullptr;
        std::unique_ptr<TestEntity> second;
        if (c.codeB >= 0) {
            Settings b;
            b.category = c.codeB;
            // 10 pixels are 0.5 m, so the two boxes overlap by 1.5 m and touch within the single
            // step below. The second entity always keeps the default dynamic type.
            second = std::make_unique<TestEntity>(engine, "Enemy2", b, x + 10, y);
            other = second->info;
        } else if (c.codeB == -2) {
            other = ContactInfo::Of(playerBody);
        }
        Step(engine);
        EXPECT_EQ(first.info->touching, c.touch);
        if (other) {
            EXPECT_EQ(other->touching, c.touch);
        }
        if (c.touch && c.codeB == -1) {
            EXPECT_STREQ(first.info->otherName, "Object1");
        }
        if (c.touch && c.codeB == -2) {
            EXPECT_STREQ(first.info->otherName, "Player");
        }
        // The records are cleared while both bodies still exist. After second.reset() the pointer
        // in other may belong to a destroyed entity and must not be used.
        first.info->touching = false;
        if (other) other->touching = false;
        second.reset();
        ContactInfo::DestroyBody(first.entity.body);
        // Keeps the destructor of first from destroying the same body a second time.
        first.entity.body = nullptr;
        ContactInfo* playerInfo = ContactInfo::Of(playerBody);
        playerInfo->touching = false;
        // The player serves all cases, so it goes back to its start, at rest, before the next
        // entity is placed on it.
        playerBody->SetTransform(playerAt, 0);
        playerBody->SetLinearVelocity(b2Vec2(0, 0));
    }
}

// Outlines block from inside and from outside whatever their winding, and a
// touch begins one contact.
TEST_F(BodyTest, OutlinesBlockBothWays) {
    struct Case {
        const char* what;
        bool clockwise;
        float startX, velocity;  // metres, metres per second
        bool inside;
    };
    const Case cases[] = {
        {"counter-clockwise, from inside", false, 15, -20, true},
        {"counter-clockwise, from outside", false, 5, 20, false},
        {"clockwise, from inside", true, 15, -20, true},
        {"clockwise, from outside", true, 5, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first vertex is listed twice because it is the anchor of the body; the other four
        // are the corners. Both windings describe the same square from 10 to 20 metres.
        const std::string v = c.clockwise
            ? "<vertex x=\"10\" y=\"10\"/><vertex x=\"10\" y=\"10\"/><vertex x=\"10\" y=\"20\"/>"
              "<vertex x=\"20\" y=\"20\"/><vertex x=\"20\" y=\"10\"/>"
            : "<vertex x=\"10\" y=\"10\"/><vertex x=\"10\" y=\"10\"/><vertex x=\"20\" y=\"10\"/>"
              "<vertex x=\"20\" y=\"20\"/><vertex x=\"10\" y=\"20\"/>";
        Load(LevelXml(1280, 720, "<Object Vertex=\"5\" Property=\"NORMAL\">" + v + "</Object>"));
        TestEntity t(engine, "Enemy1", Settings{}, c.startX * 20, 15 * 20);
        for (int i = 0; i < 120; ++i) {
            // Damping and the impact itself would slow the body, so the push is renewed before
            // every step. At 20 m/s it covers a third of a metre per step and reaches the edge
            // after about 12 of the 120.
            t.entity.body->SetLinearVelocity(b2Vec2(c.velocity, 0));
            Step(engine);
        }
        const float x = t.entity.body->GetPosition().x;
        // The box reaches 1 m from its centre, so it rests near x = 11 inside the edge at 10, or
        // near x = 9 outside it. The limits leave 0.1 m for Box2D's contact margin.
        if (c.inside) {
            EXPECT_GT(x, 10.9f);
        } else {
            EXPECT_LT(x, 9.1f);
        }
        // An object's body carries two fixtures, yet only one may report the touch. At y = 15 the
        // box is also far from the corners, so no neighbouring edge joins in.
        EXPECT_EQ(TouchingContacts(t.entity.body), 1);
        EXPECT_STREQ(t.info->otherName, "Object1");
    }
}

TEST_F(BodyTest, RecordHoldsTheLastContactAndClearsAtAnyEnd) {
    Settings still;
    still.physicType = 1;
    TestEntity middle(engine, "Enemy1", Settings{}, 1000, 1000);
    // The static neighbours stand 1 m to each side of the dynamic box, so each overlaps it by half
    // and stays put while the middle one is pushed.
    TestEntity first(engine, "Enemy2", still, 1020, 1000);
    Step(engine);
    EXPECT_TRUE(middle.info->touching);
    EXPECT_STREQ(middle.info->otherName, "Enemy2");

    TestEntity second(engine, "Enemy3", still, 980, 1000);
    Step(engine);
    EXPECT_STREQ(middle.info->otherName, "Enemy3");

    // The first contact ends while the second goes on.
    first.entity.body->SetTransform(b2Vec2(200, 200), 0);
    // SetTransform takes metres, not pixels. The end of the contact is only reported by the next
    // step.
    Step(engine);
    // The record is one slot and not a count, so the end of the contact with Enemy2 also wipes
    // what was noted about Enemy3, although that one is still there.
    EXPECT_FALSE(middle.info->touching);
    EXPECT_STREQ(middle.info->otherName, "");
    EXPECT_EQ(middle.info->otherKind, 0);
}

// Names of any length keep at most 23 characters and their terminator, in
// the record and in what the listener copies into the other record.
TEST_F(BodyTest, LongNamesAreCutAndTerminated) {
    // 22 leaves one place free, 23 fits exactly, 24 is the first length that loses a character and
    // 40 is far beyond. For 22 the final check also shows that the last place is zero behind a
    // shorter name.
    for (size_t length : {size_t{22}, size_t{23}, size_t{24}, size_t{40}}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        const std::string kept = name.substr(0, 23);
        TestEntity a(engine, name.c_str(), Settings{}, 1000, 1000);
        TestEntity b(engine, "Enemy2", Settings{}, 1010, 1000);
        EXPECT_EQ(std::string(a.info->name), kept);
        Step(engine);
        ASSERT_TRUE(b.info->touching);
        EXPECT_EQ(std::string(b.info->otherName), kept);
        EXPECT_EQ(b.info->otherName[23], '\0');
    }
}

TEST_F(BodyTest, DestroyingATouchingBodyClearsTheOtherRecord) {
    Load(LevelXml(1280, 720, "<Player x=\"400\" y=\"300\"/>"));
    Settings deadly;
    deadly.status = 1;
    // Made with new so that it can be destroyed in the middle of the test while the player lives
    // on.
    auto* t = new TestEntity(engine, "Enemy1", deadly, 400, 300);
    Step(engine);
    ContactInfo* player = ContactInfo::Of(level->player->body);
    ASSERT_TRUE(player->touching);
    EXPECT_STREQ(player->otherName, "Enemy1");
    EXPECT_EQ(player->otherKind, 1);
    // No step follows, so the player's record must be cleared by the destruction itself, not by
    // the next simulation.
    delete t;
    EXPECT_FALSE(player->touching);
    EXPECT_STREQ(player->otherName, "");
    EXPECT_EQ(player->otherKind, 0);
}

}  // namespace
}  // namespace gametest
