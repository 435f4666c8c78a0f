#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CEngine;
class CPackage;

// Helpers shared by the fuzz targets.
namespace fuzz {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The bytes of a ZIP archive holding the entries uncompressed.
std::string StoredZip(const Entries& entries);
// Writes the bytes to a file of that name in this process's scratch folder
// (removed when the process exits); returns its path.
std::string WriteScratch(const std::string& name, const std::string& bytes);
// Replaces the package in a global slot with one holding the entries.
void OpenPackage(CPackage*& slot, const std::string& name, const Entries& entries);
// The one engine of the process: offscreen GL, the game's physics world, sound
// without an audio device, and a clock of its own that stands still but for
// Tick and the game's sleeps, so a run of the same inputs times the same.
CEngine* Engine();
// Moves the engine's clock on by ms milliseconds.
void Tick(uint32_t ms);

}  // namespace fuzz
