#include "OrphanWatch.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The children of this process now, as (pid, name), read from /proc.
std::vector<std::pair<pid_t, std::string>> Children() {
    std::vector<std::pair<pid_t, std::string>> out;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // "<pid> (<name>) <state> <ppid> ...": the name may hold spaces and parentheses.
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == getpid()) out.push_back({std::atoi(name.c_str()), stat.substr(open + 1, close - open - 1)});
    }
    return out;
}

}  // namespace

OrphanWatch::OrphanWatch() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

OrphanWatch::~OrphanWatch() { prctl(PR_SET_CHILD_SUBREAPER, 0); }

std::string OrphanWatch::WaitAllGone(int boundMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        const pid_t reaped = waitpid(-1, nullptr, WNOHANG);
        if (reaped < 0 && errno == ECHILD) return "";
        if (reaped > 0) continue;
        if (std::chrono::steady_clock::now() >= end) break;
        usleep(10000);
    }
    // What is still there is named and ended, so the test leaves nothing
    // behind; the children of what ends come to this process in turn.
    std::string left;
    for (auto children = Children(); !children.empty(); children = Children()) {
        for (const auto& [pid, name] : children) {
            left += " " + std::to_string(pid) + " " + name;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    return left;
}
