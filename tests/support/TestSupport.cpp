#include "support/TestSupport.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/Seams.h"
#include "platform/TerminationSignal.h"

namespace testsupport {
namespace {

uint32_t g_now = 0;
uint32_t g_autoStep = 0;
// Clock and exit are saved apart and each destructor puts back just its own fields, so a FakeClock
// and an ExitTrap may end in either order.
platform::Seams g_savedClock;
platform::Seams g_savedExit;

// Returns the time before stepping: from 100 with a step of 5, reads give 100, 105, 110.
uint32_t FakeTicks() {
    uint32_t t = g_now;
    g_now += g_autoStep;
    return t;
}

void FakeDelay(uint32_t ms) { g_now += ms; }

void ThrowingExit(int code) { throw ExitCalled{code}; }

// The process's state letter in /proc (after its name, which may hold anything).
char ProcessState(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

// The fallback serves an unset variable; one set to an empty string is returned as it is.
std::string EnvOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

}  // namespace

FakeClock::FakeClock(uint32_t start) {
    g_now = start;
    g_autoStep = 0;
    g_savedClock = platform::seams();
    platform::seams().ticks = &FakeTicks;
    platform::seams().delay = &FakeDelay;
}

FakeClock::~FakeClock() {
    platform::seams().ticks = g_savedClock.ticks;
    platform::seams().delay = g_savedClock.delay;
}

uint32_t FakeClock::now() const { return g_now; }
void FakeClock::set(uint32_t ms) { g_now = ms; }
void FakeClock::advance(uint32_t ms) { g_now += ms; }
void FakeClock::setAutoStep(uint32_t ms) { g_autoStep = ms; }

ExitTrap::ExitTrap() {
    g_savedExit = platform::seams();
    platform::seams().exit = &ThrowingExit;
}
ExitTrap::~ExitTrap() { platform::seams().exit = g_savedExit.exit; }

TerminationSignalsCaught::TerminationSignalsCaught() {
    const char* hint = SDL_GetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    hadHint = hint != nullptr;
    if (hint) savedHint = hint;
    sigaction(SIGINT, nullptr, &savedInt);
    sigaction(SIGTERM, nullptr, &savedTerm);
    // As in a game started with both at their default: one this process was
    // started with ignored (a background job) would stay ignored.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    platform::CatchTerminationSignals();
}

TerminationSignalsCaught::~TerminationSignalsCaught() {
    sigaction(SIGINT, &savedInt, nullptr);
    sigaction(SIGTERM, &savedTerm, nullptr);
    if (hadHint)
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, savedHint.c_str());
    else
        SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    // A request no frame took is dropped, taken with an exit that returns here.
    const auto exit = platform::seams().exit;
    platform::seams().exit = &ThrowingExit;
    try {
        platform::EndOnTermination();
    } catch (const ExitCalled&) {
    }
    platform::seams().exit = exit;
}

void PushKey(SDL_Keycode key, bool down) {
    SDL_FlushEvent(SDL_POLLSENTINEL);
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

std::string MediaDir() { return EnvOr("QV_MEDIA_DIR", "../media"); }
std::string SourceDir() { return EnvOr("QV_SOURCE_DIR", ".."); }

::testing::AssertionResult BuiltContent() {
    std::string missing;
    for (const char* name : {"entity.pkg", "level.pkg", "menu.pkg", "music.pkg", "shader.pkg", "ui.pkg",
                             "savedata/memory.sav"}) {
        const std::string path = MediaDir() + "/" + name;
        if (access(path.c_str(), R_OK) != 0) missing += " " + path;
    }
    if (missing.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the content build (target \"media\") has not made:" << missing;
}

::testing::AssertionResult OnPath(std::initializer_list<const char*> tools) {
    std::string missing;
    for (const char* tool : tools) {
        bool found = false;
        // PATH's folders, split at each colon.
        std::stringstream folders(EnvOr("PATH", ""));
        for (std::string folder; !found && std::getline(folders, folder, ':');)
            found = !folder.empty() && access((folder + "/" + tool).c_str(), X_OK) == 0;
        if (!found) missing += std::string(" ") + tool;
    }
    if (missing.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not found on PATH (" << EnvOr("PATH", "") << "):" << missing;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

::testing::AssertionResult IgnoredAsSent(pid_t pid, int signal) {
    kill(pid, SIGSTOP);
    // Once its main thread stops, the process's other threads take no signal before stopping too.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (ProcessState(pid) != 'T' && std::chrono::steady_clock::now() < end) usleep(10000);
    if (ProcessState(pid) != 'T') {
        kill(pid, SIGCONT);
        return ::testing::AssertionFailure() << "process " << pid << " did not stop";
    }
    kill(pid, signal);
    // The pending signals of the process and of its main thread, and the
    // signals whose action is to ignore them, one bit each from signal 1 on.
    std::string pending;
    bool ignored = false;
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        const bool pendingLine = line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0;
        const bool ignoredLine = line.rfind("SigIgn:", 0) == 0;
        if (!pendingLine && !ignoredLine) continue;
        const bool set = (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
        if (pendingLine && set) pending += " " + line;
        if (ignoredLine) ignored = set;
    }
    kill(pid, SIGCONT);
    // Waiting is no fault for an ignored signal: a thread that blocks every
    // signal for a moment (libraries do around starting a thread) holds it,
    // and the kernel drops it once that thread unblocks it.
    if (pending.empty() || ignored) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "signal " << signal << " waits in process " << pid << ":" << pending;
}

}  // namespace testsupport
