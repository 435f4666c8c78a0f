#pragma once
#include <cstdint>

struct SDL_Texture;
namespace FMOD {
class Sound;
}

// One cached texture or sound, held by value in the engine's caches.
struct ResourceEntry {
    static constexpr int32_t kSound = 100;
    static constexpr int32_t kTexture = 101;

    int32_t refCount = 0;        // 1 when made, +1 per cache hit
    char name[256] = {};         // entry name as asked, at most 255 characters
    SDL_Texture* texture = nullptr;
    FMOD::Sound* sound = nullptr;
    int32_t kind = 0;            // kSound or kTexture
};
