#pragma once
#include <cstdint>
#include <vector>

#include "engine/CTimer.h"
#include "game/BulletSlot.h"
#include "game/CGameObject.h"

class CAnimation;
struct ContactInfo;
struct InputState;
namespace FMOD {
class Sound;
}

// The chosen skin, 0 to 5: selects the player's entity folder, speed and
// damping; fixed-skin levels write it back.
extern int g_playerSkin;

// The piranha: made once by the level screen and kept for the process's
// life; it gets a new body at every build and loses it at every release.
class CPlayer : public CGameObject {
public:
    static constexpr int32_t kAwake = 0;
    static constexpr int32_t kResting = 1;
    static constexpr int32_t kDying = 2;
    static constexpr int32_t kDead = 3;

    // Resting, facing right, speed 1, stopped timers of 550 and 3000 ms.
    CPlayer();

    // A dynamic body centred at pixel (x, y) with a box of 70 % of the
    // sprite's half size, named "Player"; loads the two shot sounds.
    void CreateBody(float x, float y, float damping);
    // One update after the physics step: bullets, freeze, screen position,
    // the contact of the last step, nearness to the hunt target, animations.
    void Update(float cameraX, float cameraY, InputState* input);
    // Gives up one shield: its effect stops and its script dies.
    void LoseShield();
    // Freezes the player: own kind frozen, hit timer from now, frozen animation.
    void Freeze(ContactInfo* info);
    // Ends a freeze once the hit timer ticks.
    void UpdateFrozen();
    // Drops bullets, ammunition, flags and the body with its record.
    void Reset();

    // The direction input's animation and drawn position.
    void ChooseAnimation(InputState* input);
    // What follows the end of a one-shot animation: death, door, won level, idle.
    void OnAnimationEnd(InputState* input);
    // The second idle animation after a random number of idle cycles.
    void UpdateIdle();
    // Starts the end animation named after a kind (or loses a shield instead).
    void PlayEndAnimation(const char* kind);
    // Appends one ammunition record of that bullet type and speed.
    void AddAmmo(const char* name, float speed);
    // Fires the last ammunition record, at most once per 550 ms.
    void Shoot();
    // Moves the bullets in flight and handles their hits.
    void UpdateBullets();
    // Draws the bullets in flight.
    void DrawBullets();
    // Makes the end animation of a kind for the current skin and facing from
    // "<kind>/player<N>.ini" and its "l_player"/"r_player" strip. The frame
    // size comes from the file, or with stripFrames from the strip divided by
    // the frame count. A missing or malformed file gives one frame of the
    // whole strip, so the end still arrives.
    CAnimation* MakeEndAnimation(const char* kind, bool stripFrames);
    // Puts an end animation into slot 18 (releasing the one there), makes it
    // current and starts it.
    void SetEndAnimation(CAnimation* end);

    // The shield taken last, by its body's name: list records move and leave
    // the list, so it is looked up again whenever it is needed.
    char shieldName[24] = {};
    int32_t shieldCount = 0;
    float halfWidth = 0;             // integer halves of the size, as floats
    float halfHeight = 0;
    int32_t idleLoops = 0;
    int32_t idleThreshold = 0;
    FMOD::Sound* shootSound = nullptr;  // from the sound cache
    FMOD::Sound* emptySound = nullptr;
    int32_t sparkleIndex = -1;       // registry index of "sparkle_firefly"
    uint8_t down = 0;                // facing, set in pairs
    uint8_t up = 0;
    uint8_t right = 1;
    uint8_t left = 0;
    int32_t state = kResting;
    std::vector<BulletSlot> ammo;    // the last record is fired first
    std::vector<BulletSlot> bullets; // in flight, each owning its entity
    CTimer shootTimer;               // 550 ms between shots
    CTimer hitTimer;                 // 3000 ms of a freeze
    bool door = false;               // the end animation leads through a door
    int32_t doorLevel = 0;
    bool frozen = false;
    bool targetReached = false;
    bool nearTarget = false;         // came within 20 m of the hunt target
    int32_t drawX = 0;               // where the sprite is drawn
    int32_t drawY = 0;

private:
    // Reacts to a touched entity, bullet or hunt target by its kind; false
    // when the rest of the update is skipped.
    bool HandleEntityContact(ContactInfo* info, const char* other, char (&kind)[24]);
    // Rumbles the controller when it has a rumble device.
    void Rumble(float strength, uint32_t ms);
};
