#include "engine/CPackage.h"

#include <string>

#include "platform/HostPath.h"

CPackage* g_entityPackage = nullptr;
CPackage* g_levelPackage = nullptr;
CPackage* g_menuPackage = nullptr;
CPackage* g_musicPackage = nullptr;
CPackage* g_shaderPackage = nullptr;
CPackage* g_uiPackage = nullptr;

namespace {
// minizip's "case-insensitive everywhere" comparison mode.
constexpr int kIgnoreCase = 2;
}  // namespace

CPackage::CPackage(const char* path) { archive = unzOpen(platform::HostPath(path).c_str()); }

CPackage::~CPackage() {
    if (archive) unzClose(archive);
}

char* CPackage::Read(const char* name) {
    if (!archive || unzLocateFile(archive, name, kIgnoreCase) != UNZ_OK) return nullptr;
    if (unzGetCurrentFileInfo(archive, &lastEntry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return nullptr;
    const uLong size = lastEntry.uncompressed_size;
    if (size > kMaxEntrySize) return nullptr;
    if (unzOpenCurrentFile(archive) != UNZ_OK) return nullptr;

    char* buffer = new char[size + 1]();
    // Asking for one byte more than the entry holds reads it whole.
    if (unzReadCurrentFile(archive, buffer, static_cast<unsigned>(size + 1)) < 0) {
        delete[] buffer;
        unzCloseCurrentFile(archive);
        return nullptr;
    }
    buffer[size] = 0;
    unzCloseCurrentFile(archive);  // a checksum mismatch still hands out what was read
    return buffer;
}
