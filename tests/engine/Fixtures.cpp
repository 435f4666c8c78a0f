/*
 * Puts test files into the scratch folder and measures how much memory a piece of code takes at
 * its height. The file writers build on one another: each turns a name into a scratch path, writes
 * there and hands the path back. The measurement resets the kernel's peak counter, runs the code
 * and reads the counter again, so it covers the whole process.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "engine/CEngine.h"
#include "engine/SmallFile.h"
#include "support/ScratchFolder.h"

namespace fixtures {

std::string TempPath(const std::string& name) { return testsupport::ScratchPath(name); }

void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string WriteZip(const std::string& name, const testsupport::ZipEntries& entries, bool stored) {
    const std::string path = TempPath(name);
    testsupport::WriteZip(path, entries, stored);
    return path;
}

namespace {

// The process's peak resident memory in KiB ("VmHWM"), -1 when unknown.
long PeakKiB() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

// Sets the peak back to what is resident now and returns it, -1 when the
// system refuses.
long ResetPeakKiB() {
    FILE* reset = std::fopen("/proc/self/clear_refs", "w");
    if (!reset) return -1;
    const bool written = std::fputs("5", reset) >= 0;  // "5": reset the peak only
    // The text is buffered, so a refusal by the kernel may show only when fclose flushes it.
    // Closing comes first in the test so that the file is closed either way.
    if (std::fclose(reset) != 0 || !written) return -1;
    return PeakKiB();
}

}  // namespace

std::vector<LongFileCase> LongFileCases() {
    const off_t limit = static_cast<off_t>(smallfile::kMaxBytes);
    return {{"exactly the limit", limit, true},
            {"one byte past the limit", limit + 1, false},
            {"a sparse 256 MiB", off_t{256} << 20, false}};
}

std::string WriteLongFile(const std::string& name, const std::string& text, off_t length) {
    const std::string path = TempPath(name);
    std::string padded = text;
    // At most one byte past the limit is built in memory; truncate then stretches the 256 MiB case
    // without writing its bytes.
    padded.resize(static_cast<size_t>(std::min<off_t>(length, smallfile::kMaxBytes + 1)), ' ');
    WriteFile(path, padded);
    EXPECT_EQ(truncate(path.c_str(), length), 0) << path;
    return path;
}

size_t PeakMemoryGrowth(const std::function<void()>& run) {
    const long before = ResetPeakKiB();
    if (before < 0) {
        ADD_FAILURE() << "cannot reset the peak memory through /proc/self/clear_refs";
        return SIZE_MAX;
    }
    run();
    const long after = PeakKiB();
    if (after < 0) {
        ADD_FAILURE() << "cannot read the peak memory from /proc/self/status";
        return SIZE_MAX;
    }
    // A peak that did not rise counts as 0, since a negative difference would wrap to a huge
    // size_t. A rise from 50000 to 50300 KiB gives 307200 bytes.
    return static_cast<size_t>(after > before ? after - before : 0) * 1024;
}

CEngine& SharedEngine() {
    // Never deleted, so no engine destructor runs during static destruction at exit.
    static CEngine* engine = new CEngine();
    return *engine;
}

}  // namespace fixtures
