#pragma once
#include <cstddef>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/FixtureFiles.h"

class CEngine;

// Files the engine tests write in the test's temporary folder, and the test
// program's one engine.
namespace fixtures {

// A path in the test process's scratch folder, which goes when the process ends.
std::string TempPath(const std::string& name);
// Writes a file of the given bytes.
void WriteFile(const std::string& path, const std::string& bytes);
// Writes a ZIP package of the entries (deflated unless stored) and returns its path.
std::string WriteZip(const std::string& name, const testsupport::ZipEntries& entries, bool stored = false);
// How far the process's peak resident memory rose, in bytes, while run() ran.
// A failure (and the largest size) when the system cannot tell.
size_t PeakMemoryGrowth(const std::function<void()>& run);

// A length for one of the game's small files (settings, save file), and
// whether a file that long is still read.
struct LongFileCase {
    const char* what;
    off_t length;
    bool read;
};
// Exactly the small-file limit, one byte past it, and far past it.
std::vector<LongFileCase> LongFileCases();
// Writes text padded with blanks to length bytes in the scratch folder (past
// the limit as a hole of zeros, which takes no disk) and returns its path.
std::string WriteLongFile(const std::string& name, const std::string& text, off_t length);

// The test program's one engine, made on first use with the game's own start-up.
CEngine& SharedEngine();

}  // namespace fixtures
