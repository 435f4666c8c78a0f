// The real game binary, started headless from its working folder: it reports
// the GL extensions it found and keeps running until it is stopped.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/EndWithParent.h"

namespace {

// Runs the game until its output holds every one of `awaited` (with none
// given, until it ends) or it ends by itself, up to a minute; then, if it
// still runs, for `more` on, and stops it with SIGKILL; `*stopped` tells
// whether it was this stop that ended it. Returns its output.
std::string RunGame(const std::vector<std::string>& awaited, std::chrono::milliseconds more, int* status,
                    const char* videoDriver = "offscreen", bool* stopped = nullptr) {
    int out[2];
    if (pipe(out) != 0) return "";
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        testsupport::EndWithParent(parent, SIGKILL);
        dup2(out[1], 1);
        close(out[0]);
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(QV_GAME_BINARY, QV_GAME_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    bool open = true;
    // Reads what the game wrote, waiting for it up to the given time.
    auto readFor = [&](int ms) {
        pollfd p{out[0], POLLIN, 0};
        if (!open || poll(&p, 1, ms) <= 0) return;
        char buf[4096];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n > 0)
            text.append(buf, static_cast<size_t>(n));
        else
            open = false;   // the game closed its end: it ended
    };
    auto allThere = [&] {
        for (const std::string& a : awaited)
            if (text.find(a) == std::string::npos) return false;
        return true;
    };
    using clock = std::chrono::steady_clock;
    int exited = 0;
    for (auto end = clock::now() + std::chrono::minutes(1); exited == 0 && clock::now() < end;) {
        if (!awaited.empty() && allThere()) break;
        readFor(50);
        exited = waitpid(pid, status, WNOHANG);
    }
    for (auto end = clock::now() + more; exited == 0 && clock::now() < end;) {
        readFor(50);
        exited = waitpid(pid, status, WNOHANG);
    }
    if (stopped) *stopped = exited == 0;
    if (exited == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, status, 0);
    }
    while (open) readFor(1000);
    close(out[0]);
    return text;
}

// How a process ended, from its wait status.
std::string EndOf(int status) {
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

TEST(GameBinary, ReportsEveryExtensionAndKeepsRunning) {
    const std::vector<std::string> report = {"GL_ARB_texture_rectangle: ENABLED\nMax-Texture:<",
                                             "GL_ARB_multitexture: ENABLED\n", "OpenGL Shaders enabled\n",
                                             "GL_EXT_framebuffer_object: ENABLED\n"};
    int status = 0;
    bool stopped = false;
    // Six seconds more after the report, however long start-up took.
    std::string out = RunGame(report, std::chrono::milliseconds(6000), &status, "offscreen", &stopped);
    for (const std::string& line : report) EXPECT_NE(out.find(line), std::string::npos) << out;
    // Still running when stopped, and ended by that SIGKILL: not by an exit,
    // a crash or an abort of its own, before or after the report.
    EXPECT_TRUE(stopped) << "the game ended by itself, with " << EndOf(status) << "\n" << out;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "ended with " << EndOf(status) << "\n" << out;
}

TEST(GameBinary, NoWindowEndsWithTheReason) {
    int status = 0;
    std::string out = RunGame({}, std::chrono::milliseconds(0), &status, "no-such-video-driver");
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("Failed to create the window: "), std::string::npos) << out;
}
