#pragma once
#include <string>

// Where a test process writes its files.
namespace testsupport {

// The process's own folder, made in TMPDIR (else /tmp) on first use and
// removed with everything in it when the process exits. A process that dies
// abnormally leaves it behind: fixtures that can unlink a file once it is
// open do so.
const std::string& ScratchFolder();
// The path of a file of that name in ScratchFolder().
std::string ScratchPath(const std::string& name);

}  // namespace testsupport
