#include <gtest/gtest.h>

#include <unzip.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Fixtures.h"
#include "engine/CPackage.h"
#include "support/BuiltPackages.h"
#include "support/TestSupport.h"

namespace {

// Read hands over an array that the caller must free with delete[]; the unique_ptr does so, and a
// null result is fine.
std::unique_ptr<char[]> ReadEntry(CPackage& package, const char* name) {
    return std::unique_ptr<char[]>(package.Read(name));
}

TEST(Package, FindsEntriesIgnoringCaseAndAddsAZeroByte) {
    const std::string path = fixtures::WriteZip(
        "case.pkg", {{"Enemy/Config.INI", "life:3\n"}, {"empty.txt", ""}, {"bin", std::string("a\0b", 3)}});
    CPackage package(path.c_str());
    ASSERT_NE(package.archive, nullptr);

    struct Case {
        const char* asked;
        std::string bytes;
    };
    const Case cases[] = {
        {"enemy/config.ini", "life:3\n"},
        {"ENEMY/CONFIG.INI", "life:3\n"},
        {"EMPTY.TXT", ""},
        {"bin", std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        auto buffer = ReadEntry(package, c.asked);
        ASSERT_NE(buffer, nullptr);
        // The length has to come from lastEntry, since "bin" holds a zero byte and strlen would
        // stop after one character.
        EXPECT_EQ(package.lastEntry.uncompressed_size, c.bytes.size());
        EXPECT_EQ(std::string(buffer.get(), c.bytes.size()), c.bytes);
        // For the empty entry this is buffer[0], so even zero bytes of content give a valid,
        // terminated buffer.
        EXPECT_EQ(buffer[c.bytes.size()], 0);
    }
}

TEST(Package, MissingEntriesAndArchivesReadAsNothing) {
    const std::string path = fixtures::WriteZip("missing.pkg", {{"a.txt", "a"}});
    CPackage package(path.c_str());
    EXPECT_EQ(ReadEntry(package, "b.txt"), nullptr);
    // A prefix of a stored name is not a match.
    EXPECT_EQ(ReadEntry(package, "a.tx"), nullptr);
    EXPECT_EQ(ReadEntry(package, std::string(300, 'a').c_str()), nullptr);

    CPackage absent((path + ".none").c_str());
    EXPECT_EQ(absent.archive, nullptr);
    EXPECT_EQ(ReadEntry(absent, "a.txt"), nullptr);
}

TEST(Package, GameStylePathsReachTheHostFile) {
    const std::string path = fixtures::WriteZip("host.pkg", {{"x", "y"}});
    const size_t slash = path.rfind('/');
    // Only the last separator becomes a backslash, so the path mixes both kinds.
    const std::string windowsStyle = path.substr(0, slash) + "\\" + path.substr(slash + 1);
    CPackage package(windowsStyle.c_str());
    EXPECT_NE(ReadEntry(package, "x"), nullptr);
}

// A central directory that claims a huge entry must not make the reader ask for it.
TEST(Package, RefusesEntriesWithAHugeDeclaredSize) {
    const std::string path = fixtures::WriteZip("huge.pkg", {{"big.bin", "1234"}});
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::string bytes(1 << 12, '\0');
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), f));
    // Finds the signature of the first central directory header; the uncompressed size lies 24
    // bytes into it.
    const size_t central = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    const unsigned char huge[4] = {0x00, 0x00, 0x00, 0x7F};  // 2 GiB, little-endian
    std::fseek(f, static_cast<long>(central + 24), SEEK_SET);
    std::fwrite(huge, 1, 4, f);
    // Closing flushes the patched bytes, so it must come before the package opens the file.
    std::fclose(f);

    CPackage package(path.c_str());
    EXPECT_EQ(ReadEntry(package, "big.bin"), nullptr);
}

// Rewrites the declared sizes, the checksum and the method of a one-entry
// ZIP's entry in both its local and its central header, as a damaged file
// would hold them; a method below zero is left as written.
void DamageHeaders(const std::string& path, uint32_t declared, uint32_t packed, uint32_t checksumFlip, int method) {
    std::string zip(1 << 16, '\0');
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    zip.resize(std::fread(&zip[0], 1, zip.size(), f));
    std::fclose(f);
    // The offsets of the method, the checksum, the compressed and the uncompressed size in each header.
    const struct {
        const char* magic;
        size_t method, checksum, packedSize, size;
    } headers[] = {{"PK\x03\x04", 8, 14, 18, 22}, {"PK\x01\x02", 10, 16, 20, 24}};
    for (const auto& h : headers) {
        const size_t at = zip.find(std::string(h.magic, 4));
        ASSERT_NE(at, std::string::npos) << path;
        auto field = [&](size_t offset) { return reinterpret_cast<unsigned char*>(&zip[at + offset]); };
        uint32_t checksum = 0;
        for (int i = 0; i < 4; ++i) checksum |= static_cast<uint32_t>(field(h.checksum)[i]) << (8 * i);
        checksum ^= checksumFlip;
        for (int i = 0; i < 4; ++i) {
            field(h.checksum)[i] = static_cast<unsigned char>(checksum >> (8 * i));
            if (declared) field(h.size)[i] = static_cast<unsigned char>(declared >> (8 * i));
            if (packed) field(h.packedSize)[i] = static_cast<unsigned char>(packed >> (8 * i));
        }
        if (method >= 0) {
            field(h.method)[0] = static_cast<unsigned char>(method);
            field(h.method)[1] = static_cast<unsigned char>(method >> 8);
        }
    }
    fixtures::WriteFile(path, zip);
}

// Entries whose headers promise more than their data holds, and entries of a
// method other than stored and deflate, are refused, the large promises
// without taking memory for them; an entry whose checksum alone is wrong is
// still handed out whole.
TEST(Package, EntriesThatCannotFillTheirDeclaredSizeAreRefused) {
    const uint32_t k256MiB = CPackage::kMaxEntrySize;
    const std::string aaaa(4096, 'a');  // deflates to a few bytes
    const std::string zeros(4u << 20, '\0');  // deflates about 1026 to 1, near the densest
    struct Case {
        const char* what;
        bool stored;
        std::string bytes;
        uint32_t declared;      // 0: as written
        uint32_t packed;        // the compressed size declared; 0: as written
        uint32_t checksumFlip;  // bits turned in the entry's checksum
        bool handedOut;
        int method = -1;        // the method declared; below zero: as written
    };
    const Case cases[] = {
        {"stored, declares 256 MiB", true, "1234", k256MiB, 0, 0, false},
        {"deflated, declares 256 MiB", false, aaaa, k256MiB, 0, 0, false},
        {"stored, declares one byte more", true, "1234", 5, 0, 0, false},
        {"deflated, reads short of its declared size", false, aaaa, 2 * 4096, 0, 0, false},
        // Compressed bytes that the file does not hold give nothing either.
        {"stored, declares 256 MiB held past the file's end", true, "1234", k256MiB, k256MiB, 0, false},
        {"deflated, declares 256 MiB from 1 MiB past the file's end", false, aaaa, k256MiB, 1u << 20, 0, false},
        {"stored, only the checksum wrong", true, "1234", 0, 0, 1, true},
        {"deflated, only the checksum wrong", false, aaaa, 0, 0, 0x80000000u, true},
        {"deflated near the densest ratio", false, zeros, 0, 0, 0, true},
        // Bzip2, which minizip would open as the raw bytes, and LZMA.
        {"method 12, declares 256 MiB", true, "1234", k256MiB, 0, 0, false, 12},
        {"method 12, sizes as written", true, "1234", 0, 0, 0, false, 12},
        {"method 14, declares 256 MiB", true, "1234", k256MiB, 0, 0, false, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = fixtures::WriteZip("damaged.pkg", {{"entry.bin", c.bytes}}, c.stored);
        DamageHeaders(path, c.declared, c.packed, c.checksumFlip, c.method);
        CPackage package(path.c_str());
        ASSERT_NE(package.archive, nullptr);
        std::unique_ptr<char[]> buffer;
        const size_t grown = fixtures::PeakMemoryGrowth([&] { buffer = ReadEntry(package, "entry.bin"); });
        EXPECT_LT(grown, size_t{32} << 20);
        if (!c.handedOut) {
            EXPECT_EQ(buffer, nullptr);
            continue;
        }
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(package.lastEntry.uncompressed_size, c.bytes.size());
        EXPECT_EQ(std::string(buffer.get(), c.bytes.size()), c.bytes);
        EXPECT_EQ(buffer[c.bytes.size()], 0);
    }
}

// The entry at the archive's cursor read by minizip alone, its checksum
// checked; false when it does not read whole with the right checksum.
bool ReadCheckedEntry(unzFile archive, std::string& bytes) {
    if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
    char chunk[1 << 16];
    int n = 0;
    while ((n = unzReadCurrentFile(archive, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
    return unzCloseCurrentFile(archive) == UNZ_OK && n == 0;
}

// Every entry of the content's own packages still reads whole: the same
// bytes as minizip gives with their checksums checked, at their size.
TEST(Package, EveryBuiltEntryReadsAsItWasPacked) {
    ASSERT_TRUE(testsupport::BuiltContent());
    for (const char* name : {"entity", "level", "menu", "music", "shader", "ui"}) {
        SCOPED_TRACE(name);
        CPackage* package = nullptr;
        ASSERT_TRUE(testsupport::OpenBuiltPackage(package, name));
        std::unique_ptr<CPackage> owned(package);
        unzFile archive = package->archive;
        int entries = 0;
        for (int rc = unzGoToFirstFile(archive); rc == UNZ_OK; rc = unzGoToNextFile(archive), ++entries) {
            char entry[512];
            unz_file_info info;
            ASSERT_EQ(unzGetCurrentFileInfo(archive, &info, entry, sizeof entry, nullptr, 0, nullptr, 0), UNZ_OK);
            SCOPED_TRACE(entry);
            std::string expected;
            ASSERT_TRUE(ReadCheckedEntry(archive, expected));
            // Read moves the archive's cursor: the walk goes on from here after it.
            unz_file_pos here;
            ASSERT_EQ(unzGetFilePos(archive, &here), UNZ_OK);
            auto buffer = ReadEntry(*package, entry);
            ASSERT_EQ(unzGoToFilePos(archive, &here), UNZ_OK);
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(package->lastEntry.uncompressed_size, expected.size());
            EXPECT_EQ(std::string(buffer.get(), expected.size()), expected);
            EXPECT_EQ(buffer[expected.size()], 0);
        }
        EXPECT_GT(entries, 0);
    }
}

}  // namespace
