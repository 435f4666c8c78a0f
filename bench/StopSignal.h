#pragma once

// Ctrl-C (SIGINT) and SIGTERM stop the benchmark at once: the signal sets a
// flag that the benchmark's loops check, and a check that finds it set
// throws Stopped, so that the objects that own an X server, a run in a child
// process or a temporary file clean up as the stack unwinds; main then ends
// the program with 128 + the signal's number and writes no figures.
namespace bench {

struct Stopped {
    int signal;
};

// Blocks SIGINT and SIGTERM in this thread and every thread started from it
// later (SDL's, the GL rasterizer's), and waits for them on a thread of its
// own, so that no handler the game or SDL might install ever sees them.
// One that the program was started with ignored (a shell's background job,
// `trap '' INT`) is left ignored. Called first in main, before any other
// thread starts.
void CatchStopSignals();
// The signal that came, or 0.
int StopSignal();
// Throws Stopped once a signal came.
void CheckStop();

}  // namespace bench
