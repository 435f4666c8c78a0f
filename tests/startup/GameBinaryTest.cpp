// The real game binary, started headless from its working folder: it reports
// the GL extensions it found and keeps running until it is stopped.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Runs the game for a while (or until it ends by itself), then stops it; returns its output.
std::string RunGameFor(std::chrono::milliseconds howLong, int* status,
                       const char* videoDriver = "offscreen") {
    int out[2];
    if (pipe(out) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(QV_GAME_BINARY, QV_GAME_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    int exited = 0;
    for (auto waited = std::chrono::milliseconds(0); exited == 0 && waited < howLong;
         waited += std::chrono::milliseconds(50)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        exited = waitpid(pid, status, WNOHANG);
    }
    if (exited == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, status, 0);
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    return text;
}

}  // namespace

TEST(GameBinary, ReportsEveryExtensionAndKeepsRunning) {
    int status = 0;
    std::string out = RunGameFor(std::chrono::milliseconds(6000), &status);
    EXPECT_NE(out.find("GL_ARB_texture_rectangle: ENABLED\nMax-Texture:<"), std::string::npos) << out;
    EXPECT_NE(out.find("GL_ARB_multitexture: ENABLED\n"), std::string::npos) << out;
    EXPECT_NE(out.find("OpenGL Shaders enabled\n"), std::string::npos) << out;
    EXPECT_NE(out.find("GL_EXT_framebuffer_object: ENABLED\n"), std::string::npos) << out;
    // Still running when stopped: ended by our signal, not by itself.
    EXPECT_TRUE(WIFSIGNALED(status)) << out;
}

TEST(GameBinary, NoWindowEndsWithTheReason) {
    int status = 0;
    std::string out = RunGameFor(std::chrono::milliseconds(3000), &status, "no-such-video-driver");
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("Failed to create the window: "), std::string::npos) << out;
}
