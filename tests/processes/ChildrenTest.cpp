// A test process that dies (a crash, an abort, a sanitizer report, SIGKILL)
// takes its X server and its game with it: a starter process starts both the
// way the real-window tests do and is killed with SIGKILL, and both are seen
// to end. This process adopts them once the starter is gone, so their end is
// seen by reaping them, not guessed from the process list.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "OrphanWatch.h"
#include "e2e/GameProcess.h"
#include "e2e/XServer.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// How long any one wait lasts at most: a busy machine only makes it longer.
constexpr int kBoundMs = 60000;

// The starter: an X server and the game on it, then it waits to be killed.
// Reports "<server pid> <game pid>" once the game has started its renderer,
// or an empty line when either did not start.
[[noreturn]] void Starter(int report, const fs::path& run) {
    XServer server;
    GameProcess game;
    std::string line = "\n";
    if (server.Start(1280, 720) &&
        game.Start(QV_GAME_BINARY, run.string(),
                   {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"})) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
        while (game.Output().find("OpenGL Shaders") == std::string::npos && std::chrono::steady_clock::now() < end)
            usleep(20000);
        line = std::to_string(server.pid()) + " " + std::to_string(game.pid()) + "\n";
    }
    if (write(report, line.data(), line.size()) < 0) _exit(1);
    for (;;) pause();
}

}  // namespace

TEST(Children, EndWhenTheTestProcessIsKilled) {
    ASSERT_TRUE(testsupport::OnPath({"Xvfb"}));
    ASSERT_TRUE(testsupport::BuiltContent());
    OrphanWatch orphans;
    // The game's working folder beside the media folder, so "..\\media\\" finds the packages.
    const fs::path run = fs::path(testsupport::MediaDir()) / ".." / ("children-run-" + std::to_string(getpid()));
    fs::create_directories(run);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t starter = fork();
    if (starter == 0) {
        close(report[0]);
        Starter(report[1], run);
    }
    close(report[1]);
    ASSERT_GT(starter, 0);

    // What the starter started, once it runs.
    std::string line;
    pollfd p{report[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, kBoundMs) > 0) {
        char buf[64];
        const ssize_t n = read(report[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    close(report[0]);
    std::istringstream fields(line);
    pid_t server = 0, game = 0;
    fields >> server >> game;
    const bool started = server > 0 && game > 0 && kill(server, 0) == 0 && kill(game, 0) == 0;

    kill(starter, SIGKILL);
    waitpid(starter, nullptr, 0);
    // The server and the game are this process's now; both must end by themselves.
    const std::string left = orphans.WaitAllGone(kBoundMs);
    fs::remove_all(run);
    ASSERT_TRUE(started) << "the X server or the game did not start: \"" << line << "\"";
    EXPECT_EQ(left, "") << "still running after the test process was killed";
}
