#pragma once
#include <cstdint>

#include "platform/audio/AudioEngine.h"

namespace platform {
namespace audiotest {

// One busy channel, as the audio tests see it.
struct ChannelInfo {
    FMOD::Sound* sound;
    FMOD::ChannelGroup* group;
    bool loop;
    uint32_t position;  // frames mixed so far (within the current loop)
};

}  // namespace audiotest
}  // namespace platform
