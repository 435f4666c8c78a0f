#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "engine/SaveData.h"

namespace {

std::vector<int32_t> Coins(const SaveData& save) {
    return std::vector<int32_t>(save.levelCoin, save.levelCoin + SaveData::kLevels);
}

std::string SaveFile(const std::string& name, const std::string& text) {
    const std::string path = fixtures::TempPath(name);
    fixtures::WriteFile(path, text);
    return path;
}

TEST(SaveData, EncodedFilesReadBack) {
    std::vector<int32_t> values(SaveData::kLevels), coins(SaveData::kLevels);
    for (int i = 0; i < SaveData::kLevels; ++i) {
        values[i] = i * 100;
        coins[i] = i % 3 == 0;
    }
    SaveData save;
    save.ReadFile(SaveFile("full.sav", SaveData::Encode(12, values, coins)).c_str());
    EXPECT_EQ(save.unlockedCount, 12);
    for (int i = 0; i < SaveData::kLevels; ++i) EXPECT_EQ(save.levelCoin[i], i < 12 ? coins[i] : 0) << i;
}

TEST(SaveData, OddFilesDecodeAsTheFormatSays) {
    struct Case {
        const char* what;
        std::string text;  // empty name: no file at all
        int32_t count;
        int coinsSet;  // levels 0..coinsSet-1 have coin 1, the rest keep 0
    };
    const int32_t key = SaveData::kCountKey;
    const Case cases[] = {
        {"count only", std::to_string(3 ^ key), 3, 3},
        {"count zero", std::to_string(0 ^ key), 0, 0},
        {"count negative", std::to_string(-5 ^ key), -5, 0},
        {"unreadable count", "garbage", key, key < SaveData::kLevels ? key : SaveData::kLevels},
        {"huge count", std::to_string(0x7FFFFF00 ^ key), 0x7FFFFF00, SaveData::kLevels},
        {"out of range numbers", "99999999999999999999,-99999999999999999999,99999999999999999999",
         2147483647 ^ key, SaveData::kLevels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveData save;
        save.ReadFile(SaveFile(std::string("odd_") + c.what, c.text).c_str());
        EXPECT_EQ(save.unlockedCount, c.count);
        for (int i = 0; i < SaveData::kLevels; ++i) EXPECT_EQ(save.levelCoin[i], i < c.coinsSet ? 1 : 0) << i;
    }
}

// The save file read with the C library's formatted input, as the format
// is defined: "%d" for the count, then ",%d,%d" per level.
SaveData ReadWithScanf(const std::string& path) {
    SaveData save;
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return save;
    int count = 0;
    int got = std::fscanf(file, "%d", &count);
    save.unlockedCount = count ^ SaveData::kCountKey;
    for (int i = 0; i < save.unlockedCount && i < SaveData::kLevels; ++i) {
        int value = 0, coin = 0;
        got = std::fscanf(file, ",%d,%d", &value, &coin);
        save.levelCoin[i] = (coin ^ (i + SaveData::kCoinOffset)) > 0 ? 1 : 0;
    }
    (void)got;
    std::fclose(file);
    return save;
}

TEST(SaveData, NumbersThatFailAreConsumedAsTheFormattedInputConsumesThem) {
    // A number that cannot be read has still used up the white space and a
    // lone sign before it, so the pairs after it are read from there on.
    const auto count = [](int32_t n) { return std::to_string(n ^ SaveData::kCountKey); };
    const auto noCoin = [](int32_t level) { return std::to_string(level + SaveData::kCoinOffset); };
    const std::string pairs12 = ",5," + noCoin(1) + ",5," + noCoin(2);
    const struct {
        std::string text;
        std::vector<int32_t> firstCoins;  // empty: only compared with the C library
    } rows[] = {
        // Level 0's coin fails after a blank or a sign; levels 1 and 2 read on.
        {count(3) + ",88, " + pairs12, {1, 0, 0}},
        {count(3) + ",88,-" + pairs12, {1, 0, 0}},
        // An unreadable count after its sign: the pairs start right after it.
        {"-,5," + noCoin(0) + pairs12, {0, 0, 0}},
        {count(3) + ",-,5," + noCoin(0) + ",5," + noCoin(1), {}},
        {count(3) + ",+-5,7,--5,8,- 5,9", {}},
        {count(3) + ", 5,\n\t" + noCoin(0) + ",+5,+" + noCoin(1) + pairs12, {}},
        {count(3) + " ,5," + noCoin(0), {}},
        {count(3) + ",5," + noCoin(0) + ",-", {}},
        {"  \n" + count(2) + ",0x5,7,9", {}},
        {count(2) + std::string(",5,\0,5,7", 8), {}},
        {"+", {}},
        {"", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const std::string path = SaveFile("scan.sav", row.text);
        SaveData save;
        save.ReadFile(path.c_str());
        const SaveData expected = ReadWithScanf(path);
        EXPECT_EQ(save.unlockedCount, expected.unlockedCount);
        EXPECT_EQ(Coins(save), Coins(expected));
        for (size_t i = 0; i < row.firstCoins.size(); ++i) EXPECT_EQ(save.levelCoin[i], row.firstCoins[i]) << i;
    }
}

TEST(SaveData, MissingFileChangesNothingAndASmallerCountKeepsHigherLevels) {
    SaveData save;
    save.ReadFile(fixtures::TempPath("absent.sav").c_str());
    EXPECT_EQ(save.unlockedCount, 36);
    EXPECT_EQ(Coins(save), std::vector<int32_t>(36, 0));

    const std::vector<int32_t> values(6, 0);
    save.ReadFile(SaveFile("six.sav", SaveData::Encode(6, values, {1, 1, 1, 1, 1, 1})).c_str());
    save.ReadFile(SaveFile("two.sav", SaveData::Encode(2, {0, 0}, {0, 0})).c_str());
    EXPECT_EQ(save.unlockedCount, 2);
    EXPECT_EQ(std::vector<int32_t>(save.levelCoin, save.levelCoin + 7),
              (std::vector<int32_t>{0, 0, 1, 1, 1, 1, 0}));
}

// A save file longer than any real one is not read whole and counts as a
// missing one: the record keeps its values, and the memory taken stays small.
TEST(SaveData, AFileTooLongToBeASaveFileChangesNothing) {
    const std::string text = SaveData::Encode(3, {0, 0, 0}, {0, 1, 0});
    for (const fixtures::LongFileCase& c : fixtures::LongFileCases()) {
        SCOPED_TRACE(c.what);
        const std::string path = fixtures::WriteLongFile("long.sav", text, c.length);
        SaveData save;
        save.unlockedCount = 7;
        save.levelCoin[5] = 1;
        const size_t grown = fixtures::PeakMemoryGrowth([&] { save.ReadFile(path.c_str()); });
        std::remove(path.c_str());
        EXPECT_LT(grown, size_t{16} << 20);
        EXPECT_EQ(save.unlockedCount, c.read ? 3 : 7);
        std::vector<int32_t> coins(SaveData::kLevels, 0);
        coins[1] = c.read;
        coins[5] = 1;
        EXPECT_EQ(Coins(save), coins);
    }
}

}  // namespace
