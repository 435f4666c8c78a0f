// The benchmark program: runs every registered group (or those named on the
// command line), prints one table and writes the same figures as JSON;
// SIGINT or SIGTERM stops it at once, with no figures (see StopSignal.h).
// --help, or a group it does not know, runs nothing and writes no figures.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "bench/Bench.h"
#include "bench/StopSignal.h"
#include "bench/TempFile.h"
#include "tests/support/EndWithParent.h"
#include "tests/support/ScratchFolder.h"

namespace {

std::map<std::string, BenchFn>& Groups() {
    static std::map<std::string, BenchFn> groups;
    return groups;
}

std::string JsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The text of a string field ("key": "...") in one line of our JSON.
std::string JsonField(const std::string& line, const char* key) {
    const std::string tag = std::string("\"") + key + "\": \"";
    size_t at = line.find(tag);
    if (at == std::string::npos) return {};
    std::string out;
    for (at += tag.size(); at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\' && at + 1 < line.size()) ++at;
        out += line[at];
    }
    return out;
}

// Writes the figures to path: over what is there when overwrite is set, else
// into a new file (see CreateNewFile). False, with the reason on standard
// error, when it cannot.
bool WriteJson(const char* path, bool overwrite, const std::vector<BenchResult>& results) {
    const int fd = overwrite ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) : CreateNewFile(path);
    FILE* f = fd < 0 ? nullptr : fdopen(fd, "w");
    if (!f) {
        std::fprintf(stderr, "bench: cannot write the figures to %s: %s\n", path, std::strerror(errno));
        if (fd >= 0) close(fd);
        return false;
    }
    std::fprintf(f, "[\n");
    for (size_t i = 0; i < results.size(); ++i) {
        auto& r = results[i];
        std::fprintf(f, "  {\"group\": \"%s\", \"name\": \"%s\", \"value\": %.6f, \"unit\": \"%s\"}%s\n",
                     JsonEscape(r.group).c_str(), JsonEscape(r.name).c_str(), r.value,
                     JsonEscape(r.unit).c_str(), i + 1 < results.size() ? "," : "");
    }
    std::fprintf(f, "]\n");
    return std::fclose(f) == 0;
}

// How to call the program, and its groups' names.
void PrintUsage(FILE* to) {
    std::fprintf(to,
                 "usage: quorvane_bench [--json FILE] [GROUP...]\n"
                 "Runs the named groups, or all of them, prints their figures and writes them as JSON to\n"
                 "bench-results.json in the working folder (over an earlier one), or to FILE, a new file.\n"
                 "groups:");
    for (auto& [name, fn] : Groups()) std::fprintf(to, " %s", name.c_str());
    std::fprintf(to, "\n(a *_probe group runs in a process of its own, started by the group it is named after)\n");
}

}  // namespace

std::vector<BenchResult> RunGroupInChild(const std::string& group,
                                         const std::vector<std::pair<std::string, std::string>>& env) {
    // The child makes the file itself, so that it writes into nothing older.
    const TempFile json(group + ".json", TempFile::Made::byAnother);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // A run never outlives the benchmark, however that one ends.
        testsupport::EndWithParent(parent, SIGKILL);
        for (auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        // The child's own table and the renderer's report stay out of this one.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, 1);
        execl("/proc/self/exe", "quorvane_bench", group.c_str(), "--json", json.path().c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid > 0) std::fprintf(stderr, "bench: %s runs in process %d\n", group.c_str(), static_cast<int>(pid));
    // Waits for the run, looking every 10 ms for a stop signal, which ends the run first.
    pid_t ended = 0;
    while (pid > 0 && (ended = waitpid(pid, nullptr, WNOHANG)) == 0) {
        if (bench::StopSignal()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            bench::CheckStop();
        }
        usleep(10000);
    }
    // The figures are written last, so a file means the run got through; its
    // exit status may still report what a leak checker thinks of the screens
    // that live until the process ends.
    std::vector<BenchResult> results;
    if (ended == pid && pid > 0) {
        std::ifstream in(json.path());
        for (std::string line; std::getline(in, line);) {
            const size_t value = line.find("\"value\": ");
            if (value == std::string::npos) continue;
            results.push_back({JsonField(line, "group"), JsonField(line, "name"),
                               std::atof(line.c_str() + value + 9), JsonField(line, "unit")});
        }
    }
    return results;
}

BenchRegistrar::BenchRegistrar(const char* group, BenchFn fn) { Groups()[group] = fn; }

int main(int argc, char** argv) {
    // First of all, before SDL and GL start threads of their own.
    bench::CatchStopSignals();
    // Headless by default, like the tests; a caller may choose another driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* jsonPath = "bench-results.json";
    bool overwrite = true;   // the default file is there to be written again
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--json") == 0 && i + 1 < argc) {
            jsonPath = argv[++i];
            overwrite = false;
        } else {
            wanted.push_back(argv[i]);
        }
    }
    // Every name is checked before any group runs.
    for (auto& w : wanted) {
        if (Groups().count(w)) continue;
        std::fprintf(stderr, "quorvane_bench: no group named \"%s\"\n", w.c_str());
        PrintUsage(stderr);
        return 2;
    }
    std::vector<BenchResult> results;
    try {
        for (auto& [name, fn] : Groups()) {
            bool run = wanted.empty();
            for (auto& w : wanted) run = run || w == name;
            bench::CheckStop();
            if (run) fn(results);
        }
        bench::CheckStop();
    } catch (const bench::Stopped& stop) {
        // The groups' X server, runs and temporary files are gone by now.
        std::fprintf(stderr, "bench: stopped by signal %d, no figures written\n", stop.signal);
        std::fflush(nullptr);
        // Its private folder too, which the end of the process no longer removes.
        testsupport::RemoveScratchFolder();
        // _exit: the status stays 128 + the signal, whatever a leak checker
        // would say of the game objects a group left half made.
        _exit(128 + stop.signal);
    }
    std::printf("%-14s %-44s %14s  %s\n", "group", "figure", "value", "unit");
    for (auto& r : results)
        std::printf("%-14s %-44s %14.3f  %s\n", r.group.c_str(), r.name.c_str(), r.value, r.unit.c_str());
    return WriteJson(jsonPath, overwrite, results) ? 0 : 1;
}
