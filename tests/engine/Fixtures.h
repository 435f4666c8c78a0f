#pragma once
#include <cstddef>
#include <functional>
#include <string>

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

// The test program's one engine, made on first use with the game's own start-up.
CEngine& SharedEngine();

}  // namespace fixtures
