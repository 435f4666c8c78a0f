#pragma once

// The game's audio layer: one system, channel groups, sounds decoded from
// Ogg Vorbis in memory, and channels mixed on SDL's audio device.
#include "platform/audio/AudioTypes.h"
#include "platform/audio/Channel.h"
#include "platform/audio/ChannelControl.h"
#include "platform/audio/ChannelGroup.h"
#include "platform/audio/CreateSoundExInfo.h"
#include "platform/audio/Sound.h"
#include "platform/audio/System.h"
