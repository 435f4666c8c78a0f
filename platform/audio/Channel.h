#pragma once
#include <cstdint>

#include "platform/audio/ChannelControl.h"

namespace FMOD {

class ChannelGroup;
class Sound;

// One voice of the mixer: a sound, its group and how far it has played.
// The system owns a fixed set of them; a channel handed out by playSound
// stands for that play only until the sound ends or is released, after
// which the same channel may carry another play.
class Channel : public ChannelControl {
private:
    friend class System;
    friend struct SystemInspector;
    Channel() = default;
    ~Channel() = default;

    Sound* sound_ = nullptr;          // null: the channel is free
    ChannelGroup* group_ = nullptr;   // null: full volume
    uint32_t position_ = 0;           // next frame of the sound to mix
    bool loop_ = false;               // the sound's mode when it was started
    uint64_t started_ = 0;            // order of starts, to find the oldest
};

}  // namespace FMOD
