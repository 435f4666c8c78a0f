#pragma once
#include <box2d/box2d.h>

// The world's contact listener: copies names and kinds between the two
// bodies' ContactInfo records when a contact begins, clears both when it
// ends. Box2D also calls EndContact while a touching body is destroyed.
class CCollisionCallback : public b2ContactListener {
public:
    CCollisionCallback() = default;
    // Nothing to free: the records belong to the bodies' owners.
    ~CCollisionCallback() override = default;

    // Both records touch and learn the other's name and kind.
    void BeginContact(b2Contact* contact) override;
    // Both records stop touching and forget the other's name and kind.
    void EndContact(b2Contact* contact) override;
    // Nothing to do before the solver.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    // Nothing to do after the solver.
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
};
