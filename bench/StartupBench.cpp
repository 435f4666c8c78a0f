// Start-up time to the first menu frame, without the logo's fades: each
// sample is a fresh process (this program run again for the probe group
// alone), so SDL, the window, GL, the packages, the shader programs and the
// screens are all made from nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "engine/FrameLoop.h"
#include "engine/StartUp.h"

namespace {

constexpr const char* kProbeEnv = "QV_BENCH_STARTUP_PROBE";
constexpr int kSamples = 5;

}  // namespace

// The probe itself: only in the child that the start-up group runs.
QV_BENCH(startup_probe) {
    if (!std::getenv(kProbeEnv)) return;
    const auto t0 = std::chrono::steady_clock::now();
    FrameLoop* loop = StartUp(false);
    loop->RunFrame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    out.push_back({"startup_probe", "to the first menu frame", ms, "ms"});
    // The process ends here: its screens live for good, as in the game.
    std::fflush(stdout);
}

QV_BENCH(startup) {
    if (std::getenv(kProbeEnv)) return;
    std::vector<double> samples;
    for (int i = 0; i < kSamples; ++i) {
        const std::vector<BenchResult> probe = RunGroupInChild("startup_probe", {{kProbeEnv, "1"}});
        if (!probe.empty()) samples.push_back(probe.front().value);
    }
    if (samples.empty()) {
        std::printf("startup: the probe did not run (are the packages in ../media?)\n");
        return;
    }
    std::sort(samples.begin(), samples.end());
    out.push_back({"startup", "to the first menu frame, no logo (median of " + std::to_string(samples.size()) + ")",
                   samples[samples.size() / 2], "ms"});
    out.push_back({"startup", "to the first menu frame, no logo (fastest)", samples.front(), "ms"});
}
