// A test process that dies (a crash, an abort, a sanitizer report, SIGKILL)
// takes its X server and its game with it: a starter process starts both the
// way the real-window tests do and is killed with SIGKILL, and both are seen
// to end. This process adopts them once the starter is gone, so their end is
// seen by reaping them, not guessed from the process list.
#include <gtest/gtest.h>

#include <fcntl.h>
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
#include "support/EndWithParent.h"
#include "support/ScratchFolder.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// How long any one wait lasts at most: a busy machine only makes it longer.
constexpr int kBoundMs = 60000;

// How a child of this process ended, without reaping it, so its pid stays
// its own; empty while it runs (a zombie has ended).
std::string EndOf(pid_t child) {
    siginfo_t info{};
    if (waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return "not a child";
    if (info.si_pid != child) return "";
    return info.si_code == CLD_EXITED ? "exit status " + std::to_string(info.si_status)
                                      : "signal " + std::to_string(info.si_status);
}

// The starter: an X server and the game on it, then it waits to be killed; it
// ends with the test process. Reports "<server pid> <game pid>" once the game
// has started its renderer and both still run, or else why not, with what the
// game wrote; then it closes the report.
[[noreturn]] void Starter(int report, const std::string& run) {
    XServer server;
    GameProcess game;
    std::string line;
    if (!server.Start(1280, 720)) {
        line = "the X server did not start";
    } else if (!game.Start(QV_GAME_BINARY, run, {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
                                                 "SDL_AUDIODRIVER=dummy"})) {
        line = "the game could not be started";
    } else {
        // Until the report, the game's end or the bound, whichever comes first.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
        while (game.Output().find("OpenGL Shaders") == std::string::npos && EndOf(game.pid()).empty() &&
               std::chrono::steady_clock::now() < end)
            usleep(20000);
        const bool reported = game.Output().find("OpenGL Shaders") != std::string::npos;
        const std::string gameEnd = EndOf(game.pid()), serverEnd = EndOf(server.pid());
        if (reported && gameEnd.empty() && serverEnd.empty()) {
            line = std::to_string(server.pid()) + " " + std::to_string(game.pid());
        } else {
            if (!serverEnd.empty())
                line = "the X server ended (" + serverEnd + ")";
            else if (!gameEnd.empty())
                line = "the game ended (" + gameEnd + ")" + (reported ? "" : " before it started its renderer");
            else
                line = "the game did not start its renderer within " + std::to_string(kBoundMs / 1000) + " s";
            line += "; its output:\n" + game.Output();
        }
    }
    line += "\n";
    if (write(report, line.data(), line.size()) < 0) _exit(1);
    close(report);
    for (;;) pause();
}

}  // namespace

TEST(Children, EndWhenTheTestProcessIsKilled) {
    ASSERT_TRUE(testsupport::OnPath({"Xvfb"}));
    ASSERT_TRUE(testsupport::BuiltContent());
    OrphanWatch orphans;
    // The starter's game keeps its output in this process's scratch folder,
    // so the folder is made before the fork.
    testsupport::ScratchFolder();
    // The game runs in this test's working folder, beside the media folder, so
    // "..\\media\\" finds the packages; it writes nothing there before its options screen.
    const std::string run = fs::current_path().string();
    // Closed on exec, so the report ends when the starter closes it, not when
    // the programs it started end too.
    int report[2];
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    const pid_t parent = getpid();
    const pid_t starter = fork();
    if (starter == 0) {
        testsupport::EndWithParent(parent, SIGKILL);
        close(report[0]);
        Starter(report[1], run);
    }
    close(report[1]);
    ASSERT_GT(starter, 0);

    // What the starter started, or why it did not, once it has said so.
    std::string text;
    pollfd p{report[0], POLLIN, 0};
    for (ssize_t n = 1; n > 0 && poll(&p, 1, kBoundMs) > 0;) {
        char buf[4096];
        n = read(report[0], buf, sizeof buf);
        if (n > 0) text.append(buf, static_cast<size_t>(n));
    }
    close(report[0]);
    std::istringstream fields(text);
    pid_t server = 0, game = 0;
    fields >> server >> game;
    const bool started = server > 0 && game > 0;

    kill(starter, SIGKILL);
    waitpid(starter, nullptr, 0);
    // The server and the game are this process's now; both must end by themselves.
    const std::string left = orphans.WaitAllGone(kBoundMs);
    ASSERT_TRUE(started) << text;
    EXPECT_EQ(left, "") << "still running after the test process was killed";
}
