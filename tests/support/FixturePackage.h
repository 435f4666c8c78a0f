#pragma once
#include <string>

#include "support/FixtureFiles.h"

class CPackage;

// Packages written for a test and opened into the game's package globals.
namespace testsupport {

// Replaces the package in a global slot with one holding the entries: the
// ZIP is written to the process's scratch folder as `name`, opened, and its
// file removed at once (the package keeps it open), so nothing is left even
// when the process is killed.
void OpenPackage(CPackage*& slot, const std::string& name, const ZipEntries& entries);

}  // namespace testsupport
