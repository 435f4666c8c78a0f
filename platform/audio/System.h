#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/AudioTypes.h"
#include "platform/audio/CreateSoundExInfo.h"

namespace FMOD {
class Channel;
class ChannelGroup;
class Sound;
class System;
}  // namespace FMOD

// Makes the audio system. The game makes one and keeps it for its lifetime.
FMOD_RESULT FMOD_System_Create(FMOD::System** system);

namespace FMOD {

// The audio system: a fixed set of channels mixed into stereo float frames,
// on SDL's audio device callback or, with the no-sound output, nowhere.
// Every call takes the system's lock, which the device callback also holds
// while it mixes, so calls from the main thread take effect between two
// mixed buffers.
class System {
public:
    // The number of SDL's playback devices; 0 when SDL's audio cannot start.
    FMOD_RESULT getNumDrivers(int* numdrivers);
    // Chooses the output; only before init.
    FMOD_RESULT setOutput(FMOD_OUTPUTTYPE output);
    // Opens the output with `maxchannels` channels (1 to 4096). If no device
    // opens, the system still runs on the no-sound output and the result is
    // FMOD_ERR_OUTPUT_INIT. Flags and driver data are not used.
    FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata);
    // A new channel group at volume 1; the name is not used.
    FMOD_RESULT createChannelGroup(const char* name, ChannelGroup** channelgroup);
    // Decodes a whole Ogg Vorbis file in memory (FMOD_OPENMEMORY, `exinfo->length`
    // bytes at `data`) into a new sound; the data is not used afterwards. Loop
    // bits in `mode` set the sound's first mode. On failure `*sound` is null.
    FMOD_RESULT createSound(const char* data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                            Sound** sound);
    // Starts the sound at once on the group (null: no group volume). When every
    // channel is busy, the oldest channel playing without loop is taken over;
    // when all of them loop, nothing starts and the result is
    // FMOD_ERR_CHANNEL_ALLOC. Starting paused is not offered. `channel` may be null.
    FMOD_RESULT playSound(Sound* sound, ChannelGroup* channelgroup, bool paused, Channel** channel);
    // Closes the output and frees the system with its groups and every sound
    // still alive; pointers to them are dead afterwards.
    FMOD_RESULT release();

private:
    friend FMOD_RESULT(::FMOD_System_Create)(System** system);
    friend class ChannelControl;
    friend class Sound;
    friend struct SystemInspector;
    System();
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // SDL's audio callback: mixes float stereo frames for the device.
    static void deviceCallback(void* userdata, uint8_t* stream, int len);
    // Mixes `frames` stereo frames into `out`; the lock must be held.
    void mixLocked(float* out, int frames);
    // Starts SDL's audio part once for this system.
    bool startSdlAudio();
    // Stops the channels playing `sound` and forgets it; called by Sound::release.
    void dropSound(Sound* sound);

    std::mutex lock_;
    FMOD_OUTPUTTYPE output_ = FMOD_OUTPUTTYPE_AUTODETECT;
    bool initialised_ = false;
    bool sdlAudio_ = false;
    uint32_t device_ = 0;  // SDL audio device id, 0: none
    int mixRate_ = 48000;
    Channel* channels_ = nullptr;  // channelCount_ of them, made by init
    int channelCount_ = 0;
    uint64_t starts_ = 0;
    std::vector<ChannelGroup*> groups_;
    std::vector<Sound*> sounds_;
};

}  // namespace FMOD
