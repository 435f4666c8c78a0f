#pragma once
#include <string>

// Where a test process, or the benchmark, writes its files.
namespace testsupport {

// The process's own folder, made with mkdtemp (mode 0700, a fresh name) in
// TMPDIR (else /tmp) on first use and removed with everything in it when the
// process exits. A process that dies abnormally leaves it behind: fixtures
// that can unlink a file once it is open do so.
const std::string& ScratchFolder();
// The path of a file of that name in ScratchFolder().
std::string ScratchPath(const std::string& name);
// Removes the folder now, if it was made: for a process about to end with
// _exit, which skips the removal at exit. Nothing is written there afterwards.
void RemoveScratchFolder();

}  // namespace testsupport
