/*
 * Gives tests a way into the audio layer's private state. The audiotest functions pass their calls
 * on to SystemInspector, which Channel names as a friend. Listing channels and mixing hold the
 * system's lock, so neither sees the channels halfway through a change made under it.
 */
#include "platform/audio/AudioTestHooks.h"

namespace FMOD {

// Reads the system's inner state for the test entry points below.
struct SystemInspector {
    static std::vector<platform::audiotest::ChannelInfo> playing(System* system) {
        std::lock_guard<std::mutex> hold(system->lock_);
        std::vector<platform::audiotest::ChannelInfo> found;
        for (int i = 0; i < system->channelCount_; ++i) {
            const Channel& c = system->channels_[i];
            // A channel without a sound is free and is left out, so an index in the result need
            // not be the channel's number.
            if (c.sound_) found.push_back({c.sound_, c.group_, c.loop_, c.position_});
        }
        return found;
    }
    static FMOD_RESULT mix(System* system, float* out, int frames) {
        if (!system->initialised_) return FMOD_ERR_UNINITIALIZED;
        std::lock_guard<std::mutex> hold(system->lock_);
        system->mixLocked(out, frames);
        return FMOD_OK;
    }
    static int rate(System* system) { return system->mixRate_; }
    static bool device(System* system) { return system->device_ != 0; }
    static uint32_t frames(Sound* sound) { return sound->frames_; }
};

}  // namespace FMOD

namespace platform {
namespace audiotest {

Hooks& hooks() {
    static Hooks current;
    return current;
}

// Assigns over the one static object, so references from hooks() stay valid.
void ResetHooks() { hooks() = Hooks(); }

std::vector<ChannelInfo> PlayingChannels(FMOD::System* system) { return FMOD::SystemInspector::playing(system); }

FMOD_RESULT Mix(FMOD::System* system, float* out, int frames) {
    // Zero frames are accepted; a null buffer is refused even then.
    if (!out || frames < 0) return FMOD_ERR_INVALID_PARAM;
    return FMOD::SystemInspector::mix(system, out, frames);
}

int MixRate(FMOD::System* system) { return FMOD::SystemInspector::rate(system); }

bool DeviceOpen(FMOD::System* system) { return FMOD::SystemInspector::device(system); }

uint32_t SoundFrames(FMOD::Sound* sound) { return FMOD::SystemInspector::frames(sound); }

}  // namespace audiotest
}  // namespace platform
