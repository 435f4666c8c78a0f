#include "platform/TerminationSignal.h"

#include <SDL.h>

#include <csignal>

#include "platform/Seams.h"

namespace platform {
namespace {

volatile std::sig_atomic_t g_terminationRequested = 0;

// Signal-safe: only notes the request.
void NoteTermination(int) { g_terminationRequested = 1; }

}  // namespace

void CatchTerminationSignals() {
    // SDL would otherwise turn both signals into quit events of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = &NoteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;   // other calls go on; sleeps end early all the same
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool TerminationRequested() { return g_terminationRequested != 0; }

void EndOnTermination() {
    if (!g_terminationRequested) return;
    // Taken once: an exit seam that throws (tests) leaves no request behind.
    g_terminationRequested = 0;
    Exit(0);
}

}  // namespace platform
