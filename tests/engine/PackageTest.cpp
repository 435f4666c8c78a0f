/*
 * Writes small zip archives and reads them back through CPackage, checking name lookup, the
 * returned bytes, and that missing or damaged input gives a null buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Fixtures.h"
#include "engine/CPackage.h"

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

}  // namespace
