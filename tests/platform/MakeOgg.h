#pragma once
#include <string>

// An Ogg Vorbis file in memory holding a sine tone of `seconds` at `rate`
// frames per second on every one of `channels` channels.
std::string MakeOgg(int channels, int rate, double seconds, float amplitude = 0.5f, double hertz = 440.0);
