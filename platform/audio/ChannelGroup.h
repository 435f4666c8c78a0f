#pragma once
#include "platform/audio/ChannelControl.h"

namespace FMOD {

// A set of channels sharing one volume. Made by System::createChannelGroup,
// owned by the system and freed with it.
class ChannelGroup : public ChannelControl {
private:
    friend class System;
    ChannelGroup() = default;
    ~ChannelGroup() = default;
};

}  // namespace FMOD
