#include "engine/WinMain.h"

#include "engine/FrameLoop.h"
#include "engine/StartUp.h"
#include "platform/TerminationSignal.h"

int WinMain() {
    // SIGINT and SIGTERM end the game at its next frame, as quitting does.
    platform::CatchTerminationSignals();
    FrameLoop* loop = StartUp(true);
    for (;;) loop->RunFrame();
}
