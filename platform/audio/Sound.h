#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/AudioTypes.h"

namespace FMOD {

class System;

// A whole decoded sound, held in the layer's own buffer as signed 16-bit
// stereo at the system's mix rate. Made by System::createSound.
class Sound {
public:
    // FMOD_LOOP_NORMAL or FMOD_LOOP_OFF (no loop bit: off). The mode stays with
    // the sound and applies to every later playSound; plays already running
    // keep the mode they started with.
    FMOD_RESULT setMode(FMOD_MODE mode);
    // Stops every channel playing the sound and frees it; the pointer is dead
    // afterwards. Callers holding a possibly null sound use FMOD::ReleaseSound.
    FMOD_RESULT release();

private:
    friend class System;
    friend struct SystemInspector;
    Sound(System* system, std::vector<int16_t>&& pcm, bool loop);
    ~Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    System* system_;
    std::vector<int16_t> pcm_;  // interleaved left, right
    uint32_t frames_;
    bool loop_;
};

// Releases a sound that may be null; a null sound is left alone and gives
// FMOD_ERR_INVALID_PARAM.
FMOD_RESULT ReleaseSound(Sound* sound);

}  // namespace FMOD
