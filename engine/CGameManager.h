#pragma once
#include <SDL.h>

class CEngine;
class CShaderSet;

// The screen interface the frame loop drives. Screens are made once and
// never destroyed, so there is no destructor.
class CGameManager {
public:
    // One frame of the screen's logic; polls at most one event.
    virtual void Update() = 0;
    // Draws the screen into the current frame.
    virtual void Render() = 0;
    // Frees what the screen's load made; 1 releases everything.
    virtual void Release(int full) = 0;

    // Turns one event into input flag changes; ends the process on quit.
    void HandleKeyboard(SDL_Event* event);
    // Controller buttons, axes and plugging; ends the process on quit.
    void HandleJoystick(SDL_Event* event);
    // Polls at most one event into the engine's event and hands it to the
    // controller handling (while a controller is open), then the keyboard's.
    void PollInput();

    CEngine* engine = nullptr;
    CShaderSet* shaderSet = nullptr;
    bool done = false;

protected:
    CGameManager() = default;
    ~CGameManager() = default;
};
