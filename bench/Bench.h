#pragma once
#include <string>
#include <utility>
#include <vector>

// The benchmark program's registry: each group adds its figures to the table.
struct BenchResult {
    std::string group;
    std::string name;
    double value;
    std::string unit;
};

using BenchFn = void (*)(std::vector<BenchResult>& out);

// Registers a group at static initialisation; groups run in name order.
struct BenchRegistrar {
    BenchRegistrar(const char* group, BenchFn fn);
};

// QV_BENCH(Name) { out.push_back({"Name", "copies/s", 1.0, "1/s"}); }
#define QV_BENCH(group)                                        \
    static void group##_Run(std::vector<BenchResult>& out);    \
    static BenchRegistrar group##_registrar(#group, group##_Run); \
    static void group##_Run(std::vector<BenchResult>& out)

// Runs one group of this program in a fresh process, with the given
// environment variables set there (standard output silenced), and returns
// its figures; none when the process wrote none. A stop signal ends the run
// and throws bench::Stopped.
std::vector<BenchResult> RunGroupInChild(const std::string& group,
                                         const std::vector<std::pair<std::string, std::string>>& env);
