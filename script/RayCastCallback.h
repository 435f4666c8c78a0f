#pragma once
#include <box2d/box2d.h>

// Serves one ray of the script function RayCast: pushes every dynamic player
// or enemy body that the ray crosses away from the ray's start, with a force
// of strength divided by the distance to where the ray enters it.
class RayCastCallback : public b2RayCastCallback {
public:
    ~RayCastCallback() override = default;

    // Pushes the fixture's body when it is a dynamic player or enemy; always
    // answers 1, so the ray goes on through everything along its length.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;

    float strength = 0;  // the push strength: the ray's length
    b2Vec2 origin{0, 0}; // where this ray starts, metres
};
