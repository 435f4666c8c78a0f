#include "bench/StopSignal.h"

#include <signal.h>

#include <atomic>
#include <thread>

namespace bench {
namespace {

std::atomic<int> g_signal{0};

// The two signals that stop the benchmark.
sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void CatchStopSignals() {
    const sigset_t set = StopSet();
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
