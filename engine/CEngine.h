#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/InputState.h"
#include "engine/RainDrop.h"
#include "engine/ResourceEntry.h"

class b2World;
class CPackage;
namespace FMOD {
class System;
class ChannelGroup;
class Sound;
}  // namespace FMOD

// The one engine context: window, renderer, audio, physics, input and the
// resource caches. Made once at start-up, never destroyed; every screen and
// game object holds a pointer to it.
class CEngine {
public:
    // Empties the caches and the rain, then runs Init.
    CEngine();

    // The engine's start-up: window, hints, renderer, audio, input,
    // controller, physics world, draw colour and cursor.
    void Init();

    // Cache lookup by whole, case-sensitive name and kind; null if absent.
    ResourceEntry* FindCached(const char* name, int32_t kind);
    // A texture from a PNG entry of the package; through the cache or owned by the caller.
    SDL_Texture* LoadTexture(CPackage* package, const char* name, bool cached);
    // A sound from the music package; through the cache or owned by the caller.
    FMOD::Sound* LoadSound(const char* name, bool cached);
    // Plays a sound once or looped on the music group (effects 0) or the effects group.
    void StartSound(FMOD::Sound* sound, bool loop, int32_t effects);
    // Empties the picture cache, destroying every texture in it.
    void ClearTextures();
    // Empties the sound cache, releasing every sound in it.
    void ClearSounds();

    // Copies a whole picture over the whole logical screen.
    void DrawFullScreen(SDL_Texture* texture);
    // Blocks while the picture fades in, its alpha rising by step a frame.
    void FadeIn(SDL_Texture* picture, float step);
    // Blocks while the picture fades out, its alpha falling by step a frame.
    void FadeOut(SDL_Texture* picture, float step);
    // Moves the rain of the rain levels; once per frame, before the draw.
    void UpdateRain();
    // Draws the rain drops over the frame.
    void DrawRain();

    // Opens the one controller and its rumble device.
    void OpenJoystick(int32_t deviceIndex);
    // Closes the controller and its rumble device.
    void CloseJoystick();

    SDL_Joystick* joystick = nullptr;
    SDL_Haptic* haptic = nullptr;
    int32_t joystickId = 0;
    bool joystickOpen = false;
    InputState* input = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Event event{};                 // every poll of the program writes here
    char mediaPath[256] = {};          // "..\\media\\"
    std::vector<ResourceEntry> textureCache;
    std::vector<ResourceEntry> soundCache;
    uint32_t rainLimit = 0;
    std::vector<RainDrop> rainDrops;
    FMOD::System* fmodSystem = nullptr;
    FMOD::ChannelGroup* musicGroup = nullptr;
    FMOD::ChannelGroup* effectsGroup = nullptr;
    b2World* world = nullptr;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t logicalWidth = 0;
    int32_t logicalHeight = 0;
};
