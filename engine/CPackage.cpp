#include "engine/CPackage.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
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

// Deflate's densest code spends two bits (a one-bit length code and a one-bit
// distance code) on a 258-byte match, so one compressed byte gives at most
// 4 * 258 = 1032 bytes.
constexpr uLong kDeflateMostPerByte = 1032;
// One longest match of slack, for the partly used bytes at the stream's ends.
constexpr uLong kDeflateSlack = 258;

// Whether the entry is stored or deflated and its compressed bytes, as many as
// it declares and the file holds past their start, can give the size it
// declares. No other method is read: minizip, built without bzip2, opens a
// bzip2 entry (method 12) as its raw bytes rather than refusing it.
bool CanGiveDeclaredSize(const unz_file_info& info, uint64_t held) {
    // Capped first: no compressed size can make the product wrap.
    const uLong packed = static_cast<uLong>(
        std::min<uint64_t>({info.compressed_size, held, CPackage::kMaxEntrySize}));
    if (info.compression_method == 0) return info.uncompressed_size <= packed;
    if (info.compression_method != Z_DEFLATED) return false;
    return info.uncompressed_size <= packed * kDeflateMostPerByte + kDeflateSlack;
}

}  // namespace

CPackage::CPackage(const char* path) {
    const std::string host = platform::HostPath(path);
    archive = unzOpen(host.c_str());
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(host, error);
    if (!error) fileSize_ = size;
}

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
    // A size its data cannot fill is refused before any buffer is taken for it.
    const uint64_t start = unzGetCurrentFileZStreamPos64(archive);
    if (!CanGiveDeclaredSize(lastEntry, start < fileSize_ ? fileSize_ - start : 0)) {
        unzCloseCurrentFile(archive);
        return nullptr;
    }

    char* buffer = new char[size + 1]();
    // Asking for one byte more than the entry holds reads it whole.
    const int got = unzReadCurrentFile(archive, buffer, static_cast<unsigned>(size + 1));
    unzCloseCurrentFile(archive);  // a checksum mismatch still hands out what was read
    // A failed read, or one that ends short of the declared size, hands out nothing.
    if (got < 0 || static_cast<uLong>(got) != size) {
        delete[] buffer;
        return nullptr;
    }
    buffer[size] = 0;
    return buffer;
}
