#include "engine/SaveData.h"

#include <cctype>
#include <string>

#include "engine/CEngine.h"
#include "engine/SmallFile.h"
#include "platform/HostPath.h"

SaveData* g_saveData = nullptr;

namespace {

// Reads a decimal integer as "%d" does (leading white space, optional sign),
// saturating at the 32-bit limits instead of overflowing. Like "%d", a failed
// read has still consumed the white space and a sign before the first
// character that is not a digit.
bool ScanInt(const char*& p, int32_t& out) {
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        if (value <= INT32_MAX) value = value * 10 + (*p - '0');
    if (negative) value = -value;
    out = static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
    return true;
}

// A literal character of the format must come next, white space included.
bool ScanLiteral(const char*& p, char c) {
    if (*p != c) return false;
    ++p;
    return true;
}

}  // namespace

void SaveData::ReadFile(const char* hostPath) {
    std::string text;
    // A file too long to be a save file counts as a missing one; a failed
    // read leaves what came before it.
    const smallfile::Result read = smallfile::Read(hostPath, text);
    if (read == smallfile::Result::kNotOpened || read == smallfile::Result::kTooLong) return;

    const char* p = text.c_str();
    int32_t stored = 0;
    ScanInt(p, stored);
    unlockedCount = stored ^ kCountKey;
    // Nothing past the last kept level is stored, so nothing past it is read.
    for (int32_t i = 0; i < unlockedCount && i < kLevels; ++i) {
        // Each level's value is read past and not kept.
        int32_t value = 0, coin = 0;
        if (ScanLiteral(p, ',') && ScanInt(p, value) && ScanLiteral(p, ',')) ScanInt(p, coin);
        levelCoin[i] = (coin ^ (i + kCoinOffset)) > 0 ? 1 : 0;
    }
}

std::string SaveData::Encode(int32_t count, const std::vector<int32_t>& values,
                             const std::vector<int32_t>& coins) {
    std::string text = std::to_string(count ^ kCountKey);
    for (size_t i = 0; i < values.size() && i < coins.size(); ++i) {
        const int32_t level = static_cast<int32_t>(i);
        text += ',' + std::to_string(values[i] ^ (level + kValueOffset));
        text += ',' + std::to_string((coins[i] ? 1 : 0) ^ (level + kCoinOffset));
    }
    return text;
}

void ReadSaveData() {
    if (!g_saveData || !g_saveData->engine) return;
    const std::string path = std::string(g_saveData->engine->mediaPath) + "savedata\\memory.sav";
    g_saveData->ReadFile(platform::HostPath(path.c_str()).c_str());
}
