#pragma once
#include <cstdint>

class CAnimation;
class CEngine;
class b2Body;

// The common part of everything in a level that is drawn from animation
// strips: entities, bullets, the hunt target, the player, effect entries.
// Held by value in lists and copied by them, so it frees nothing on its own:
// its owner calls FreeAnimations when the object ends.
class CGameObject {
public:
    static constexpr int kSlots = 19;

    // No engine, no body, speed 0, damping 0.8, life -1, every slot empty.
    CGameObject();

    // Reads "<type>/config.ini" of the entity package and the strips it
    // names into the slots (freeing what they held), then restarts slot
    // startSlot as the current animation. engine must be set.
    void LoadConfig(const char* type, int startSlot);
    // Frees every animation record in the slots with its timer; no current animation.
    void FreeAnimations();

    CEngine* engine = nullptr;       // not owned
    b2Body* body = nullptr;          // the object's only body, or null
    float speed = 0;                 // movement strength of the player
    float damping = 0.8f;            // linear damping of the body
    int32_t screenX = 0;             // top-left on the screen, camera applied
    int32_t screenY = 0;
    int32_t width = 0;               // drawn size, from the first real entry
    int32_t height = 0;
    int32_t life = -1;
    int32_t layer = 0;               // draw layer 0, 1 or 2
    int32_t physicType = 0;          // 0 dynamic, 1 static, 2 kinematic, 3 dynamic sensor
    int32_t collision = 0;           // fixture size in percent of the drawn size
    int32_t shape = 0;               // 0 a box, else a circle
    int32_t category = 0;            // collision category code
    int32_t status = 0;              // contact kind: 0 normal, 1 deadly, 2 frozen
    CAnimation* animation = nullptr; // the current animation, one of the slots
    CAnimation* animations[kSlots] = {};  // owned; null where the file gives none
};
