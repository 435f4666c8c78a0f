// The real game binary, started headless from its working folder: it reports
// the GL extensions it found and keeps running until it is stopped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "support/EndWithParent.h"
#include "support/ScratchFolder.h"
#include "support/TestSupport.h"

namespace {

// A fresh folder in the process's scratch folder for the life of the object.
struct Scratch {
    Scratch() {
        std::string pattern = testsupport::ScratchPath("game-binary-XXXXXX");
        if (mkdtemp(pattern.data())) path = std::filesystem::canonical(pattern).string();
    }
    ~Scratch() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct GameRun {
    std::string out, err;   // standard output and standard error
    int status = 0;
    bool ended = false;     // by itself or by the signal sent, not killed at a bound
    bool signalled = false; // still running when the signal was sent
    ::testing::AssertionResult ignoredDropped = ::testing::AssertionFailure() << "the ignored signal was not sent";
};

struct Launch {
    std::string folder;   // the working folder; empty: this test's
    std::vector<std::pair<const char*, const char*>> env;   // set over the test's; a null value unsets
    std::function<bool(const GameRun&)> ready;   // awaited before the signal; null: only the end is awaited
    int signal = 0;                          // sent once ready
    std::chrono::milliseconds more{0};       // how long it runs on once ready, before the signal
    int ignored = 0;   // started with this signal ignored, and sent it before the other (IgnoredAsSent)
};

// Runs the game as told: waits for it to be ready, lets it run on for `more`,
// sends the ignored signal and then the signal if it still runs, and waits
// for its end, each wait bounded by a minute; a game still running at a
// bound, or whose awaited output never came, is killed.
GameRun RunGameAs(const Launch& how) {
    Scratch files;
    const std::string outPath = files.path + "/out.txt", errPath = files.path + "/err.txt";
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        testsupport::EndWithParent(parent, SIGKILL);
        if (!how.folder.empty() && chdir(how.folder.c_str()) != 0) _exit(126);
        dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [name, value] : how.env) value ? setenv(name, value, 1) : unsetenv(name);
        // Whatever this process was started with, the game gets the two signals as told.
        for (int signal : {SIGINT, SIGTERM}) std::signal(signal, signal == how.ignored ? SIG_IGN : SIG_DFL);
        execl(QV_GAME_BINARY, QV_GAME_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    GameRun run;
    // Reads what the game wrote until the condition holds, up to the bound.
    auto waitFor = [&](const std::function<bool()>& condition,
                       std::chrono::milliseconds bound = std::chrono::minutes(1)) {
        for (auto end = std::chrono::steady_clock::now() + bound; std::chrono::steady_clock::now() < end;
             usleep(20000)) {
            if (!run.ended && waitpid(pid, &run.status, WNOHANG) == pid) run.ended = true;
            run.out = ReadAll(outPath);
            run.err = ReadAll(errPath);
            if (condition()) return true;
            if (run.ended) return false;
        }
        return false;
    };
    const bool ready = !how.ready || waitFor([&] { return how.ready(run); });
    if (ready && how.more.count() > 0) waitFor([&] { return run.ended; }, how.more);
    if (ready && how.ignored && !run.ended) run.ignoredDropped = testsupport::IgnoredAsSent(pid, how.ignored);
    if (ready && how.signal && !run.ended) {
        kill(pid, how.signal);
        run.signalled = true;
    }
    if (ready) waitFor([&] { return run.ended; });
    if (!run.ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &run.status, 0);
    }
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    return run;
}

// How a process ended, from its wait status.
std::string EndOf(int status) {
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// How often part stands in text.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

const char* const kPackages[] = {"entity", "level", "menu", "music", "shader", "ui"};

// Start-up got as far as the shader programs: the logo fades next.
bool ShadersReported(const GameRun& r) { return r.out.find("OpenGL Shaders enabled\n") != std::string::npos; }

}  // namespace

TEST(GameBinary, ReportsEveryExtensionAndKeepsRunning) {
    const std::vector<std::string> report = {"GL_ARB_texture_rectangle: ENABLED\nMax-Texture:<",
                                             "GL_ARB_multitexture: ENABLED\n", "OpenGL Shaders enabled\n",
                                             "GL_EXT_framebuffer_object: ENABLED\n"};
    // Six seconds more after the report, however long start-up took.
    const GameRun run = RunGameAs({"",
                                   {{"SDL_VIDEODRIVER", "offscreen"}},
                                   [&](const GameRun& r) {
                                       for (const std::string& line : report)
                                           if (r.out.find(line) == std::string::npos) return false;
                                       return true;
                                   },
                                   SIGKILL,
                                   std::chrono::milliseconds(6000)});
    const std::string& out = run.out;
    const int status = run.status;
    for (const std::string& line : report) EXPECT_NE(out.find(line), std::string::npos) << out;
    // Still running when stopped, and ended by that SIGKILL: not by an exit,
    // a crash or an abort of its own, before or after the report.
    EXPECT_TRUE(run.signalled) << "the game ended by itself, with " << EndOf(status) << "\n" << out;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "ended with " << EndOf(status) << "\n" << out;
}

TEST(GameBinary, NoWindowEndsWithTheReason) {
    const GameRun run = RunGameAs({"", {{"SDL_VIDEODRIVER", "no-such-video-driver"}}, {}, 0});
    const std::string& out = run.out;
    const int status = run.status;
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("Failed to create the window: "), std::string::npos) << out;
}

// Runs of the game as a player may start it: from another working folder,
// without a display, stopped by a signal.

// Started where "../media" holds nothing: standard error names, once for each
// package, the path tried and where packages are read from; standard output
// keeps its report.
TEST(GameBinary, PackagesNotFoundAreNamedOnStandardError) {
    Scratch scratch;
    const std::string folder = scratch.path + "/run";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const GameRun run = RunGameAs({folder,
                               {{"SDL_VIDEODRIVER", "offscreen"}},
                               [](const GameRun& r) { return Count(r.err, "Failed to open the package") >= 6; },
                               SIGKILL});
    for (const char* name : kPackages) {
        SCOPED_TRACE(name);
        const std::string line = std::string("Failed to open the package ../media/") + name + ".pkg (" +
                                 scratch.path + "/media/" + name + ".pkg): the packages are read from ../media " +
                                 "relative to the working folder (" + folder + ")\n";
        EXPECT_EQ(Count(run.err, line), 1u) << run.err;
    }
    EXPECT_EQ(Count(run.err, "Failed to open the package"), 6u) << run.err;
    EXPECT_NE(run.out.find("OpenGL Shaders enabled\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Failed to open"), std::string::npos) << run.out;
}

// With no display, SDL would fall back to a driver that shows nothing: the
// game says it could not make its window and ends with 1. No video driver is
// named here on purpose: naming one is what keeps the offscreen one usable.
TEST(GameBinary, NoDisplayEndsWithTheReason) {
    const GameRun run =
        RunGameAs({"", {{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}}, {}, 0});
    ASSERT_TRUE(run.ended) << "still running after a minute\n" << run.out << run.err;
    ASSERT_TRUE(WIFEXITED(run.status)) << run.out << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_NE(run.out.find("Failed to create the window: no display was found"), std::string::npos) << run.out;
}

// A termination signal as `timeout` or Ctrl-C sends it while the logo fades
// ends the game as quitting does, with 0.
TEST(GameBinary, ATerminationSignalDuringTheLogoEndsWithZero) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const GameRun run = RunGameAs({"", {{"SDL_VIDEODRIVER", "offscreen"}}, ShadersReported, signal});
        ASSERT_TRUE(run.ended) << "still running a minute after the signal\n" << run.out << run.err;
        ASSERT_TRUE(WIFEXITED(run.status)) << run.out << run.err;
        EXPECT_EQ(WEXITSTATUS(run.status), 0);
    }
}

// Started with one of the two ignored, as a shell starts a background job or
// a script does under `trap '' INT`: that one stays ignored, so the kernel
// drops it, and the other still ends the game with 0.
TEST(GameBinary, ASignalStartedIgnoredStaysIgnored) {
    for (const auto& [ignored, other] : {std::pair{SIGINT, SIGTERM}, std::pair{SIGTERM, SIGINT}}) {
        SCOPED_TRACE("ignored " + std::to_string(ignored) + ", then " + std::to_string(other));
        Launch how{"", {{"SDL_VIDEODRIVER", "offscreen"}}, ShadersReported, other};
        how.ignored = ignored;
        const GameRun run = RunGameAs(how);
        EXPECT_TRUE(run.ignoredDropped) << "the game catches the signal it was started with ignored";
        ASSERT_TRUE(run.ended) << "still running a minute after the signal\n" << run.out << run.err;
        ASSERT_TRUE(WIFEXITED(run.status)) << EndOf(run.status) << "\n" << run.out << run.err;
        EXPECT_EQ(WEXITSTATUS(run.status), 0);
    }
}
