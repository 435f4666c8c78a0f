// The benchmark program, started as a user starts it. Stopped with SIGINT
// (Ctrl-C) or SIGTERM while it runs, it ends at once with 128 + the signal,
// writes no figures and leaves no X server, run or temporary file behind;
// one of the two that it was started with ignored stays ignored. Asked for
// help, or for a group it does not know, it runs nothing and leaves the
// results file alone; it writes into nothing that was at a path before it.
// Each stop case waits for a line that the benchmark writes once what is to
// be cleaned up exists; every wait is bounded, none is a fixed sleep.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "OrphanWatch.h"
#include "support/EndWithParent.h"
#include "support/ScratchFolder.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// How long any one wait lasts at most: a busy machine only makes it longer.
constexpr int kBoundMs = 120000;

// How the benchmark is started.
struct Start {
    std::vector<std::string> args;
    fs::path tmp;                       // its TMPDIR
    fs::path folder;                    // its working folder; empty: this test's
    int ignored = 0;                    // SIGINT or SIGTERM, started ignored; 0: neither
    std::function<void()> inChild;      // runs in its process just before the exec; may be null
};

// The benchmark running, what it and its children write read through a pipe.
class BenchRun {
public:
    explicit BenchRun(const Start& how) {
        int out[2];
        if (pipe(out) != 0) return;
        const pid_t parent = getpid();
        pid = fork();
        if (pid == 0) {
            testsupport::EndWithParent(parent, SIGKILL);
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(out[0]);
            if (!how.folder.empty() && chdir(how.folder.c_str()) != 0) _exit(126);
            // Its temporary files go where this test looks for them.
            setenv("TMPDIR", how.tmp.c_str(), 1);
            for (int signal : {SIGINT, SIGTERM}) std::signal(signal, signal == how.ignored ? SIG_IGN : SIG_DFL);
            if (how.inChild) how.inChild();
            std::vector<char*> argv{const_cast<char*>("quorvane_bench")};
            for (const std::string& arg : how.args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(QV_BENCH_BINARY, argv.data());
            _exit(127);
        }
        close(out[1]);
        fd = out[0];
    }
    ~BenchRun() {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        if (fd >= 0) close(fd);
    }
    BenchRun(const BenchRun&) = delete;
    BenchRun& operator=(const BenchRun&) = delete;

    // Reads until the line has come or the benchmark has ended, up to the
    // bound: true when the line came and the benchmark still runs.
    bool Await(const std::string& line) {
        ReadUntil([&] { return text.find(line) != std::string::npos; });
        return !ended && text.find(line) != std::string::npos;
    }
    // Reads until the benchmark has ended by itself, up to the bound, and
    // kills it then: true when it ended by itself. The output is read
    // meanwhile, so it never waits on a full pipe.
    bool End() {
        ReadUntil([] { return false; });
        return ended;
    }

    pid_t pid = -1;
    int status = 0;       // its wait status once ended
    bool ended = false;
    std::string text;     // its standard output and error so far

private:
    void ReadUntil(const std::function<bool()>& done) {
        using clock = std::chrono::steady_clock;
        for (auto end = clock::now() + std::chrono::milliseconds(kBoundMs);
             pid > 0 && !ended && !done() && clock::now() < end;) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) {
                char buf[4096];
                const ssize_t n = read(fd, buf, sizeof buf);
                if (n > 0) text.append(buf, static_cast<size_t>(n));
                if (n == 0) usleep(10000);   // every writer is gone: poll reports that at once
            }
            ended = waitpid(pid, &status, WNOHANG) == pid;
        }
        // What it wrote just before it ended.
        for (char buf[4096]; ended;) {
            pollfd p{fd, POLLIN, 0};
            const ssize_t n = poll(&p, 1, 0) > 0 ? read(fd, buf, sizeof buf) : 0;
            if (n <= 0) break;
            text.append(buf, static_cast<size_t>(n));
        }
    }
    int fd = -1;
};

// The names in a folder, each after a space.
std::string Listing(const fs::path& folder) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder)) names += " " + entry.path().filename().string();
    return names;
}

// Success when the file holds what the test wrote there; otherwise what
// was written over it, in short (it may be a whole package).
::testing::AssertionResult StillPrecious(const fs::path& path) {
    const std::string now = testsupport::ReadFile(path);
    if (now == "precious\n") return ::testing::AssertionSuccess();
    std::string start = now.substr(0, 16);
    for (char& c : start) c = std::isprint(static_cast<unsigned char>(c)) ? c : '.';
    return ::testing::AssertionFailure() << path << " now holds " << now.size() << " bytes, beginning \"" << start
                                         << "\"";
}

// A fresh folder in the process's scratch folder, with "tmp" and "run" in it.
class BenchScratch : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testsupport::ScratchPath("bench-stop-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        fs::create_directories(scratch / "tmp");
        fs::create_directories(scratch / "run");
    }
    void TearDown() override {
        if (!scratch.empty()) fs::remove_all(scratch);
    }
    fs::path scratch;
};

struct Case {
    const char* name;
    int signal;
    const char* group;    // the benchmark group run
    const char* awaited;  // its line once the things to clean up exist
    int ignored;          // started ignored and sent first (0: none); it changes nothing
};

const Case kCases[] = {
    // Its X server and the run in a child process that uses it.
    {"WindowInt", SIGINT, "window", "bench: window_probe runs in process", 0},
    {"WindowTerm", SIGTERM, "window", "bench: window_probe runs in process", 0},
    // Its two packages in the temporary folder, and the game in this process.
    {"EntitiesInt", SIGINT, "entities", "entities bench: 100 scripted entities", 0},
    {"EntitiesTerm", SIGTERM, "entities", "entities bench: 100 scripted entities", 0},
    // Started as a background job of a script, or under `trap '' INT`.
    {"EntitiesIntIgnoredTerm", SIGTERM, "entities", "entities bench: 100 scripted entities", SIGINT},
    {"EntitiesTermIgnoredInt", SIGINT, "entities", "entities bench: 100 scripted entities", SIGTERM},
};

// A case is named in failure messages by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BenchStop : public BenchScratch, public ::testing::WithParamInterface<Case> {};

TEST_P(BenchStop, EndsAtOnceWithNothingLeft) {
    const Case c = GetParam();
    ASSERT_TRUE(testsupport::OnPath({"Xvfb"}));
    ASSERT_TRUE(testsupport::BuiltContent());
    OrphanWatch orphans;
    const fs::path results = scratch / "bench-results.json";
    BenchRun bench({{c.group, "--json", results}, scratch / "tmp", {}, c.ignored, {}});
    ASSERT_GT(bench.pid, 0);
    const bool reached = bench.Await(c.awaited);
    ::testing::AssertionResult ignoredDropped(true);
    if (reached && c.ignored) ignoredDropped = testsupport::IgnoredAsSent(bench.pid, c.ignored);
    if (reached) kill(bench.pid, c.signal);
    const bool endedItself = bench.End();
    const std::string left = orphans.WaitAllGone(kBoundMs);
    const std::string& text = bench.text;
    const int status = bench.status;

    ASSERT_TRUE(reached) << "no \"" << c.awaited << "\" from the benchmark, wait status " << status << ":\n" << text;
    EXPECT_TRUE(ignoredDropped) << "the benchmark takes the signal it was started with ignored";
    ASSERT_TRUE(endedItself) << "still running after the signal:\n" << text;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal) << "wait status " << status << ":\n"
                                                                            << text;
    EXPECT_FALSE(fs::exists(results)) << "figures written after the signal";
    EXPECT_EQ(Listing(scratch / "tmp"), "") << "temporary files left";
    EXPECT_EQ(left, "") << "children left";
}

INSTANTIATE_TEST_SUITE_P(Signals, BenchStop, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

using BenchCall = BenchScratch;

// The file's bytes and the time it was last written, to the nanosecond.
std::pair<std::string, std::string> Stamp(const fs::path& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return {testsupport::ReadFile(path),
            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec)};
}

// --help tells how to call it and names the groups; a group it does not
// know is an error that names them. Neither runs a group or writes figures
// over an earlier results file.
TEST_F(BenchCall, HelpAndUnknownGroupsRunNothingAndLeaveTheResults) {
    const struct {
        std::vector<std::string> args;
        bool fails;
        const char* says;
    } cases[] = {
        {{"--help"}, false, "usage: quorvane_bench [--json FILE] [GROUP...]"},
        {{"no_such_group"}, true, "no group named \"no_such_group\""},
        // Checked before any group runs.
        {{"entities", "no_such_group"}, true, "no group named \"no_such_group\""},
    };
    const fs::path results = scratch / "run" / "bench-results.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        { std::ofstream(results) << "[{\"earlier\": 1}]\n"; }
        const auto before = Stamp(results);
        BenchRun bench({c.args, scratch / "tmp", scratch / "run", 0, {}});
        ASSERT_TRUE(bench.End()) << bench.text;
        ASSERT_TRUE(WIFEXITED(bench.status)) << bench.status << "\n" << bench.text;
        EXPECT_EQ(WEXITSTATUS(bench.status) != 0, c.fails) << bench.text;
        EXPECT_NE(bench.text.find(c.says), std::string::npos) << bench.text;
        for (const char* group : {"entities", "level", "render", "startup", "window"})
            EXPECT_NE(bench.text.find(std::string(" ") + group), std::string::npos) << group << "\n" << bench.text;
        EXPECT_EQ(bench.text.find("entities bench:"), std::string::npos) << "a group ran\n" << bench.text;
        EXPECT_EQ(Stamp(results), before) << "the results file was written";
        EXPECT_EQ(Listing(scratch / "tmp"), "") << "temporary files left";
    }
}

// What is already at a path the benchmark writes to stays as it was: links
// planted where its temporary files used to be (named after its process id,
// which a script knows before its `exec`), and a link or a file at the path
// a group run's process is told to write its figures to. The default
// results file is there to be written again, and is.
TEST_F(BenchCall, WritesIntoNothingThatWasThere) {
    const fs::path victim = scratch / "victim.txt", figures = scratch / "run" / "figures.json";
    const fs::path tmp = scratch / "tmp";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::function<void()> plant;   // in the benchmark's process, before its exec
        size_t links;                  // how many it plants in TMPDIR
        bool fails;
    } cases[] = {
        {"links at the old temporary names",
         {"entities"},
         [&] {
             for (const char* stem : {"qv_bench_entity_", "qv_bench_level_"})
                 symlink(victim.c_str(), (tmp / (stem + std::to_string(getpid()) + ".pkg")).c_str());
         },
         2, false},
        // As a group run's process is called; without its variable the probe adds no figure.
        {"a link at the figures' path",
         {"startup_probe", "--json", figures},
         [&] { symlink(victim.c_str(), figures.c_str()); },
         0, true},
        {"a file at the figures' path",
         {"startup_probe", "--json", figures},
         [&] { fs::copy_file(victim, figures); },
         0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(victim) << "precious\n"; }
        BenchRun bench({c.args, tmp, scratch / "run", 0, c.plant});
        ASSERT_TRUE(bench.End()) << bench.text;
        ASSERT_TRUE(WIFEXITED(bench.status)) << bench.status << "\n" << bench.text;
        EXPECT_EQ(WEXITSTATUS(bench.status) != 0, c.fails) << bench.text;
        EXPECT_TRUE(StillPrecious(victim));
        // The planted links are still there, as they were; no temporary file is left beside them.
        size_t links = 0;
        for (const auto& entry : fs::directory_iterator(tmp)) {
            links += fs::is_symlink(entry.symlink_status()) && fs::read_symlink(entry.path()) == victim;
            EXPECT_TRUE(fs::is_symlink(entry.symlink_status())) << "left: " << entry.path();
        }
        EXPECT_EQ(links, c.links) << Listing(tmp);
        if (c.fails) {
            EXPECT_TRUE(StillPrecious(figures));
            EXPECT_NE(bench.text.find("cannot write the figures to " + figures.string()), std::string::npos)
                << bench.text;
        } else {
            EXPECT_NE(testsupport::ReadFile(scratch / "run" / "bench-results.json").find("\"group\": \"entities\""),
                      std::string::npos);
        }
        for (const fs::path& folder : {tmp, scratch / "run"})
            for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    }
}

}  // namespace
