#include "engine/FrameLoop.h"

#include <SDL.h>

#include "engine/CEngine.h"
#include "engine/CGameManager.h"
#include "platform/Seams.h"
#include "platform/TerminationSignal.h"

void FrameLoop::RunFrame() {
    // A termination signal since the last frame ends the game, whatever the screen.
    platform::EndOnTermination();
    SDL_RenderClear(engine->renderer);
    // A busy wait, on purpose: it does not poll and does not sleep, so a short
    // frame is followed by one that waits until 16 ms after the last frame's end.
    if (t < 16)
        while (frameTimer.GetElapsed() < 16) {
        }
    current->Update();
    if (current->done) {
        if (switchScreens)
            switchScreens(*this);
        else
            current->done = false;
    }
    current->Render();
    SDL_RenderPresent(engine->renderer);
    t = frameTimer.GetElapsed();
    frameTimer.startTicks = platform::GetTicks();
}
