#pragma once
#include <cstdint>

// The player's options. Only the volumes and full screen come from the file.
struct GameSettings {
    // Defaults, then every element whose name begins with "GameConfig" of the
    // settings file (in the working folder unless told otherwise); an
    // unreadable file, or one longer than smallfile::kMaxBytes, leaves the defaults.
    void Load(const char* path = "Config.xml");

    bool fullscreen = false;
    bool vsync = false;
    int32_t windowWidth = 1280;
    int32_t windowHeight = 720;
    int32_t soundVolume = 100;  // 0 to 100, not limited on load
    int32_t musicVolume = 100;
};

extern GameSettings g_settings;
