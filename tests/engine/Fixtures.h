#pragma once
#include <string>

#include "support/FixtureFiles.h"

// Fixture files the engine tests build for themselves, in the test's
// temporary folder.
namespace fixtures {

using Entries = testsupport::ZipEntries;
using testsupport::EncodePng;
using testsupport::PngSpec;

// A fresh path in the test's temporary folder.
std::string TempPath(const std::string& name);
// Writes a file of the given bytes.
void WriteFile(const std::string& path, const std::string& bytes);
// Writes a ZIP package of the entries (deflated) and returns its path.
std::string WriteZip(const std::string& name, const Entries& entries);
// The bytes of a short mono Ogg Vorbis tone.
std::string EncodeOgg();

}  // namespace fixtures

class CEngine;
namespace fixtures {
// The test program's one engine, made on first use with the game's own start-up.
CEngine& SharedEngine();
}  // namespace fixtures
