#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CEngine;

// Progress: how many levels are unlocked and which levels' coins were taken.
// The save file "savedata\\memory.sav" in the media folder holds
// "c" then ",v,k" per level, each number scrambled by XOR with the keys below.
struct SaveData {
    static constexpr int32_t kLevels = 36;
    // The save file's scrambling keys; the content tool writes with the same.
    static constexpr int32_t kCountKey = 0x5A;    // count = c ^ kCountKey
    static constexpr int32_t kValueOffset = 17;   // value of level i = v ^ (i + kValueOffset)
    static constexpr int32_t kCoinOffset = 29;    // coin of level i = (k ^ (i + kCoinOffset)) > 0

    // Reads the save file at a host path; a missing file, or one longer than
    // smallfile::kMaxBytes, changes nothing.
    // Pairs past kLevels are neither read nor stored.
    void ReadFile(const char* hostPath);

    // The text of a save file for a count and per-level values and coin flags
    // (as many pairs as both vectors hold).
    static std::string Encode(int32_t count, const std::vector<int32_t>& values,
                              const std::vector<int32_t>& coins);

    CEngine* engine = nullptr;  // for the media folder
    int32_t unlockedCount = kLevels;
    int32_t levelCoin[kLevels] = {};
};

extern SaveData* g_saveData;

// Fills g_saveData from "savedata\\memory.sav" under its engine's media folder.
void ReadSaveData();
