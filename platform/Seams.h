#pragma once
#include <cstdint>

struct _SDL_Haptic;
typedef struct _SDL_Haptic SDL_Haptic;
struct _SDL_Joystick;
typedef struct _SDL_Joystick SDL_Joystick;

// The few places where the game touches the clock, sleeping, the process
// exit and rumble. The game always uses SDL's and the C library's (its sleep
// ends early on a termination signal); tests put their own in to drive time
// and to see exits and rumble.
namespace platform {

struct Seams {
    uint32_t (*ticks)();                                  // milliseconds since start
    void (*delay)(uint32_t ms);                           // sleep, cut short by a termination signal
    void (*exit)(int code);                               // end the process; must not return
    SDL_Haptic* (*hapticOpen)(SDL_Joystick* joystick);    // rumble device of a controller
    void (*hapticClose)(SDL_Haptic* haptic);
    int (*rumbleInit)(SDL_Haptic* haptic);
    int (*rumblePlay)(SDL_Haptic* haptic, float strength, uint32_t ms);
};

// The seams in force; tests assign single members.
Seams& seams();
// Puts SDL's and the C library's functions back.
void ResetSeams();

// Milliseconds since start, through the seam.
uint32_t GetTicks();
// Waits ms milliseconds, through the seam.
void Delay(uint32_t ms);
// Ends the process with the code, through the seam.
[[noreturn]] void Exit(int code);

}  // namespace platform
