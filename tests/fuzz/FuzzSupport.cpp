/*
 * Turns in-memory entries into an uncompressed ZIP archive, writes it to a scratch file and opens
 * that as a package, and builds the single engine the fuzz targets run on. The engine's time comes
 * from one shared counter, moved by Tick and by the delay hook, so it does not depend on real
 * time.
 */
#include "FuzzSupport.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/GameSettings.h"
#include "platform/Seams.h"
#include "platform/audio/AudioTestHooks.h"
#include "support/ScratchFolder.h"

namespace fuzz {
namespace {

uint32_t g_clock = 0;  // the fuzz engine's milliseconds since start

// Writes the low byte first whatever the host's byte order and drops bits above 16: 0x4b50 becomes
// the bytes 50 4b.
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

}  // namespace

// Local headers with their data gather in one string and the central directory in another, which
// is appended at the end. With no entries the result is just the 22-byte end record, a valid empty
// archive.
std::string StoredZip(const Entries& entries) {
    std::string out, central;
    for (const auto& [name, data] : entries) {
        const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
        // Taken before the local header is written, because the central record must point at that
        // header. After a first entry with a 1-byte name and 5 bytes of data, the next offset is
        // 30 + 1 + 5 = 36.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        Put32(out, 0x04034b50);
        Put16(out, 10);   // version needed
        Put16(out, 0);    // flags
        Put16(out, 0);    // stored
        Put32(out, 0);    // time and date
        Put32(out, crc);
        Put32(out, static_cast<uint32_t>(data.size()));
        Put32(out, static_cast<uint32_t>(data.size()));
        Put16(out, static_cast<uint32_t>(name.size()));
        Put16(out, 0);
        out += name;
        out += data;

        Put32(central, 0x02014b50);
        Put16(central, 20);
        Put16(central, 10);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0);
        Put32(central, crc);
        Put32(central, static_cast<uint32_t>(data.size()));
        Put32(central, static_cast<uint32_t>(data.size()));
        Put16(central, static_cast<uint32_t>(name.size()));
        Put16(central, 0);   // extra
        Put16(central, 0);   // comment
        Put16(central, 0);   // disk
        Put16(central, 0);   // internal attributes
        Put32(central, 0);   // external attributes
        Put32(central, offset);
        central += name;
    }
    // Must be read before the directory is appended, or it would point past the directory instead
    // of at its start.
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);
    return out;
}

// An existing file of the same name is overwritten. If the file cannot be opened, the path is
// still returned and nothing reports the failure.
std::string WriteScratch(const std::string& name, const std::string& bytes) {
    const std::string path = testsupport::ScratchPath(name);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// The slot may be null at first. The old package is deleted here, so pointers to it held elsewhere
// become invalid.
void OpenPackage(CPackage*& slot, const std::string& name, const Entries& entries) {
    delete slot;
    const std::string path = WriteScratch(name, StoredZip(entries));
    slot = new CPackage(path.c_str());
    std::remove(path.c_str());  // the package keeps its file open
}

// The static initializer runs once, on the first call. The drivers, settings and hooks are set
// before the constructor so that they are already in force while the engine is built.
CEngine* Engine() {
    static CEngine* engine = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        g_settings = GameSettings();
        // No audio device: its thread would mix at wall-clock times, so the same
        // inputs would reach different code from run to run.
        platform::audiotest::hooks().driverCount = 0;
        // Likewise the clock: only Tick and the game's own sleeps move it.
        platform::seams().ticks = [] { return g_clock; };
        // Returns at once instead of sleeping, yet code that waits for time to pass still sees the
        // clock advance.
        platform::seams().delay = [](uint32_t ms) { g_clock += ms; };
        return new CEngine();
    }();
    return engine;
}

void Tick(uint32_t ms) { g_clock += ms; }

}  // namespace fuzz
