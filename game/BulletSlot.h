#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CEntity;
struct ContactInfo;

// One shot in flight or one ammunition record, held by value in lists.
struct BulletSlot {
    char name[256] = {};       // the bullet type: its folder in the entity package
    float x = 0;               // where the bullet was made, pixels; 0 in ammunition
    float y = 0;
    float vx = 0;              // velocity in metres per second, set every frame
    float vy = 0;
    int32_t damage = 1;        // points taken from an entity a player's bullet hits
    CEntity* entity = nullptr; // the bullet's own entity, owned; null in ammunition

    // Sets the body's velocity to (vx, vy) unless the body is static, so
    // damping never slows the shot.
    void Fly();
    // The contact the bullet's body made since the last look, cleared as it
    // is taken; null when there is none.
    ContactInfo* TakeContact();
    // Places the entity on the screen with the level camera, then advances
    // and draws its current animation.
    void Draw(float cameraX, float cameraY);
    // Exchanges the slot at position with the last one, then destroys and
    // frees the last one's entity and drops it; a position outside the list
    // removes nothing.
    static void RemoveAt(std::vector<BulletSlot>& list, size_t position);
};
