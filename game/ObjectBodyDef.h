#pragma once
#include <box2d/box2d.h>

// The body every game object starts from: fixed rotation, awake, allowed to
// sleep, at (x, y) metres with the given linear damping (non-finite reads 0).
b2BodyDef ObjectBodyDef(b2BodyType type, float x, float y, float damping);
