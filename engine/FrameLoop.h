#pragma once
#include <cstdint>

#include "engine/CTimer.h"

class CEngine;
class CGameManager;

// The paced frame loop over the current screen: the state the program entry
// keeps for the life of the loop, and one frame of it.
struct FrameLoop {
    // Clear, pace, update, switch when asked, render, present, measure.
    void RunFrame();

    CEngine* engine = nullptr;
    CGameManager* current = nullptr;
    uint32_t t = 0;       // the previous frame's length in ms, wait included
    CTimer frameTimer;    // started at start-up, never paused
    // The screen switch, run when the current screen sets its done flag.
    void (*switchScreens)(FrameLoop& loop) = nullptr;
};
