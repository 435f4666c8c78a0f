#include "bench/StopSignal.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>
#include <thread>

namespace bench {
namespace {

std::atomic<int> g_signal{0};

// The two signals that stop the benchmark, less those it was started with
// ignored: those stay ignored, and out of the blocked set, since a blocked
// signal is kept for sigwait even while its action is to ignore it.
sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        if (now.sa_handler != SIG_IGN) sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

void CatchStopSignals() {
    const sigset_t set = StopSet();
    // Both ignored: nothing to wait for.
    if (sigisemptyset(&set)) return;
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // The waiting thread keeps the first signal; a second one changes nothing.
    std::thread([set] {
        for (;;) {
            int signal = 0;
            sigwait(&set, &signal);
            int none = 0;
            g_signal.compare_exchange_strong(none, signal);
        }
    }).detach();
}

int StopSignal() { return g_signal.load(); }

void CheckStop() {
    if (const int signal = g_signal.load()) throw Stopped{signal};
}

}  // namespace bench
