// The benchmark program, started as a user starts it, stopped with SIGINT
// (Ctrl-C) or SIGTERM while it runs: it ends at once with 128 + the signal,
// writes no figures and leaves no X server, run or temporary file behind.
// Each case waits for a line that the benchmark writes once what is to be
// cleaned up exists; every wait is bounded, none is a fixed sleep.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

#include "OrphanWatch.h"
#include "support/EndWithParent.h"
#include "support/ScratchFolder.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// How long any one wait lasts at most: a busy machine only makes it longer.
constexpr int kBoundMs = 120000;

struct Case {
    const char* name;
    int signal;
    const char* group;    // the benchmark group run
    const char* awaited;  // its line once the things to clean up exist
};

const Case kCases[] = {
    // Its X server and the run in a child process that uses it.
    {"WindowInt", SIGINT, "window", "bench: window_probe runs in process"},
    {"WindowTerm", SIGTERM, "window", "bench: window_probe runs in process"},
    // Its two packages in the temporary folder, and the game in this process.
    {"EntitiesInt", SIGINT, "entities", "entities bench: 100 scripted entities"},
    {"EntitiesTerm", SIGTERM, "entities", "entities bench: 100 scripted entities"},
};

// A case is named in failure messages by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BenchStop : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string pattern = testsupport::ScratchPath("bench-stop-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        fs::create_directories(scratch / "tmp");
    }
    void TearDown() override {
        if (!scratch.empty()) fs::remove_all(scratch);
    }
    fs::path scratch;
};

TEST_P(BenchStop, EndsAtOnceWithNothingLeft) {
    const Case c = GetParam();
    ASSERT_TRUE(testsupport::OnPath({"Xvfb"}));
    ASSERT_TRUE(testsupport::BuiltContent());
    OrphanWatch orphans;
    const fs::path results = scratch / "bench-results.json";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t parent = getpid();
    const pid_t bench = fork();
    if (bench == 0) {
        testsupport::EndWithParent(parent, SIGKILL);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        // Its temporary files go where this test looks for them.
        setenv("TMPDIR", (scratch / "tmp").c_str(), 1);
        execl(QV_BENCH_BINARY, "quorvane_bench", c.group, "--json", results.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    ASSERT_GT(bench, 0);

    // Reads what the benchmark and its children write, up to the given time.
    std::string text;
    auto readFor = [&](int ms) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return;
        char buf[4096];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n > 0) text.append(buf, static_cast<size_t>(n));
        if (n == 0) usleep(10000);   // every writer is gone: poll reports that at once
    };
    using clock = std::chrono::steady_clock;
    int status = 0;
    pid_t ended = 0;
    for (auto end = clock::now() + std::chrono::milliseconds(kBoundMs);
         ended == 0 && text.find(c.awaited) == std::string::npos && clock::now() < end;) {
        readFor(50);
        ended = waitpid(bench, &status, WNOHANG);
    }
    const bool reached = ended == 0 && text.find(c.awaited) != std::string::npos;
    if (reached) kill(bench, c.signal);
    // It ends by itself; the output is read meanwhile, so it never waits on a full pipe.
    for (auto end = clock::now() + std::chrono::milliseconds(kBoundMs); ended == 0 && clock::now() < end;) {
        readFor(50);
        ended = waitpid(bench, &status, WNOHANG);
    }
    const bool endedItself = ended == bench;
    if (ended == 0) {
        kill(bench, SIGKILL);
        waitpid(bench, &status, 0);
    }
    const std::string left = orphans.WaitAllGone(kBoundMs);
    close(out[0]);

    ASSERT_TRUE(reached) << "no \"" << c.awaited << "\" from the benchmark, wait status " << status << ":\n" << text;
    ASSERT_TRUE(endedItself) << "still running after the signal:\n" << text;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal) << "wait status " << status << ":\n"
                                                                            << text;
    EXPECT_FALSE(fs::exists(results)) << "figures written after the signal";
    std::string files;
    for (const auto& entry : fs::directory_iterator(scratch / "tmp")) files += " " + entry.path().filename().string();
    EXPECT_EQ(files, "") << "temporary files left";
    EXPECT_EQ(left, "") << "children left";
}

INSTANTIATE_TEST_SUITE_P(Signals, BenchStop, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
