#include "platform/TerminationSignal.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <initializer_list>

#include "platform/Seams.h"

namespace platform {
namespace {

// Set by the handler on whichever thread takes the signal, read by the frame
// loop and the sleeps on theirs: lock-free, so the handler may touch it.
std::atomic<bool> g_terminationRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Signal-safe: only notes the request.
void NoteTermination(int) { g_terminationRequested.store(true); }

}  // namespace

void CatchTerminationSignals() {
    // SDL would otherwise turn both signals into quit events of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = &NoteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;   // other calls go on; sleeps end early all the same
    for (int signal : {SIGINT, SIGTERM}) {
        // One the game was started with ignored (a background job, `trap '' INT`) stays ignored.
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        if (now.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
}

bool TerminationRequested() { return g_terminationRequested.load(); }

void EndOnTermination() {
    // Taken once: an exit seam that throws (tests) leaves no request behind.
    if (g_terminationRequested.exchange(false)) Exit(0);
}

}  // namespace platform
