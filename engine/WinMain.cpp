/*
 * Passing true plays the logo's fades; the loop then runs frames endlessly.
 */
#include "engine/WinMain.h"

#include "engine/FrameLoop.h"
#include "engine/StartUp.h"

int WinMain() {
    FrameLoop* loop = StartUp(true);
    for (;;) loop->RunFrame();
}
