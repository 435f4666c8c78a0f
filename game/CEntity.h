#pragma once
#include <cstdint>

#include "game/CGameObject.h"

class CLuaScript;
struct CTimer;
struct ContactInfo;

// A scripted entity of the enemy list, a bullet or the hunt target.
// Held by value in lists: Destroy, not a destructor, ends it.
class CEntity : public CGameObject {
public:
    // The common part's defaults, no script, facing flags off, a stopped timer.
    CEntity();

    // Creates the body centred at pixel (x, y) from the physics settings that
    // LoadConfig read and hangs contact on it; contact then goes with the body.
    void CreateBody(float x, float y, ContactInfo* contact, float damping);

    // Places the entity on the screen, then delivers its contact and status
    // events and picks its animation (scripted entities only).
    void Update(uint32_t cameraX, uint32_t cameraY);
    // Chooses and restarts the animation by status and facing.
    void UpdateAnimation();
    // Switches on the facing flag that the script's direction names.
    void ReadDirection();
    // Sets the facing from a direction word.
    void SetDirection(const char* text);
    // Whether the script's status, less its last character, begins text.
    bool IsStatus(const char* text);
    // Calls the script's OnCollision with "Player".
    void OnPlayerContact();
    // Takes points of life: hit, or death below 1.
    void Damage(int32_t points);
    // Releases the timer, the script, the body (then its record) and the animations.
    void Destroy();
    // Advances the current animation and draws it at the screen position.
    void Draw();
    // Registers the script API's functions and __INDEX__ in the interpreter.
    void RegisterApi();

    bool noScript = false;         // only placed on the screen (the hunt target)
    char type[24] = {};            // the entity kind, at most 23 characters
    int32_t index = 0;             // position in the enemy list, or a bullet's number
    bool down = false;             // facing flags, in this order
    bool up = false;
    bool right = false;
    bool left = false;
    CTimer* timer = nullptr;       // the script's own timer; owned
    CLuaScript* script = nullptr;  // owned; null for bullets and the hunt target
};
