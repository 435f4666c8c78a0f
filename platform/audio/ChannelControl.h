#pragma once
#include "platform/audio/AudioTypes.h"

namespace FMOD {

class System;

// What a channel and a channel group have in common: a volume that the mixer
// applies at once, to the next frames it mixes.
class ChannelControl {
public:
    // Sets the volume, 0 (silent) to 1 (full); values outside are clamped, NaN is 0.
    FMOD_RESULT setVolume(float volume);
    // Reads the volume back.
    FMOD_RESULT getVolume(float* volume);

protected:
    ChannelControl() = default;
    ~ChannelControl() = default;
    ChannelControl(const ChannelControl&) = delete;
    ChannelControl& operator=(const ChannelControl&) = delete;

    friend class System;
    friend struct SystemInspector;
    System* system_ = nullptr;
    float volume_ = 1.0f;  // read by the mixer under the system's lock
};

}  // namespace FMOD
