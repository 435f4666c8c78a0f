#include <gtest/gtest.h>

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

}  // namespace
