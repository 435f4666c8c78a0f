#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioTypes.h"

namespace audio {

// Decodes a whole Ogg Vorbis file held in memory into interleaved signed
// 16-bit stereo at `rate` frames per second, appended to `pcm`. Mono and
// stereo streams are played; other channel counts, a source rate more than
// 1024 times below `rate`, and a sound that would decode to more than
// 256 MiB give FMOD_ERR_FORMAT, found before that much is ever held.
FMOD_RESULT DecodeOgg(const unsigned char* data, size_t size, int rate, std::vector<int16_t>& pcm);

}  // namespace audio
