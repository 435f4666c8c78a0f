#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/ChannelInfo.h"

// Test-only access to the audio layer: failures made on purpose, mixing
// without a device, and a look at what is playing. The game never uses it.
namespace platform {
namespace audiotest {

struct Hooks {
    FMOD_RESULT createResult = FMOD_OK;   // not OK: FMOD_System_Create fails with it
    FMOD_RESULT driversResult = FMOD_OK;  // not OK: getNumDrivers fails with it
    int driverCount = -1;                 // 0 or more: getNumDrivers reports it instead of SDL's count
};

// The hooks in force; tests assign single members.
Hooks& hooks();
// Puts every hook back to normal.
void ResetHooks();

// The busy channels in channel order.
std::vector<ChannelInfo> PlayingChannels(FMOD::System* system);
// Mixes `frames` stereo float frames (left, right) into `out`, as the device
// would. Deterministic with the no-sound output; with a device, both advance
// the same channels.
FMOD_RESULT Mix(FMOD::System* system, float* out, int frames);
// Frames per second of the mix.
int MixRate(FMOD::System* system);
// True when a real SDL audio device is open.
bool DeviceOpen(FMOD::System* system);
// A sound's length in mix frames.
uint32_t SoundFrames(FMOD::Sound* sound);

}  // namespace audiotest
}  // namespace platform
