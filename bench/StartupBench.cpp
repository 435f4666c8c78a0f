// Start-up time to the first menu frame, without the logo's fades: each
// sample is a fresh process (this program run again for the probe group
// alone), so SDL, the window, GL, the packages, the shader programs and the
// screens are all made from nothing.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "engine/FrameLoop.h"
#include "engine/StartUp.h"

namespace {

constexpr const char* kProbeEnv = "QV_BENCH_STARTUP_PROBE";
constexpr int kSamples = 5;

// One probe run in a child process; its figure in ms, or a negative number.
double ProbeOnce(const std::string& jsonPath) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv(kProbeEnv, "1", 1);
        // The probe's own table and the renderer's report stay out of this one.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, 1);
        execl("/proc/self/exe", "quorvane_bench", "startup_probe", "--json", jsonPath.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    std::ifstream in(jsonPath);
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    const size_t at = json.find("\"value\": ");
    return at == std::string::npos ? -1 : std::atof(json.c_str() + at + 9);
}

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
    const std::string jsonPath = "startup-probe-" + std::to_string(getpid()) + ".json";
    std::vector<double> samples;
    for (int i = 0; i < kSamples; ++i) {
        const double ms = ProbeOnce(jsonPath);
        if (ms >= 0) samples.push_back(ms);
    }
    std::remove(jsonPath.c_str());
    if (samples.empty()) {
        std::printf("startup: the probe did not run (are the packages in ../media?)\n");
        return;
    }
    std::sort(samples.begin(), samples.end());
    out.push_back({"startup", "to the first menu frame, no logo (median of " + std::to_string(samples.size()) + ")",
                   samples[samples.size() / 2], "ms"});
    out.push_back({"startup", "to the first menu frame, no logo (fastest)", samples.front(), "ms"});
}
