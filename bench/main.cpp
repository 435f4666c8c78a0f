// The benchmark program: runs every registered group (or those named on the
// command line), prints one table and writes the same figures as JSON.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "bench/Bench.h"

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

}  // namespace

BenchRegistrar::BenchRegistrar(const char* group, BenchFn fn) { Groups()[group] = fn; }

int main(int argc, char** argv) {
    // Headless by default, like the tests; a caller may choose another driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* jsonPath = "bench-results.json";
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0 && i + 1 < argc)
            jsonPath = argv[++i];
        else
            wanted.push_back(argv[i]);
    }
    std::vector<BenchResult> results;
    for (auto& [name, fn] : Groups()) {
        bool run = wanted.empty();
        for (auto& w : wanted) run = run || w == name;
        if (run) fn(results);
    }
    std::printf("%-14s %-44s %14s  %s\n", "group", "figure", "value", "unit");
    for (auto& r : results)
        std::printf("%-14s %-44s %14.3f  %s\n", r.group.c_str(), r.name.c_str(), r.value, r.unit.c_str());
    if (FILE* f = std::fopen(jsonPath, "w")) {
        std::fprintf(f, "[\n");
        for (size_t i = 0; i < results.size(); ++i) {
            auto& r = results[i];
            std::fprintf(f, "  {\"group\": \"%s\", \"name\": \"%s\", \"value\": %.6f, \"unit\": \"%s\"}%s\n",
                         JsonEscape(r.group).c_str(), JsonEscape(r.name).c_str(), r.value,
                         JsonEscape(r.unit).c_str(), i + 1 < results.size() ? "," : "");
        }
        std::fprintf(f, "]\n");
        std::fclose(f);
    }
    return 0;
}
