#pragma once
#include <string>
#include <vector>

// Sounds and music made from oscillators, envelopes and seeded noise.
namespace Synth {
constexpr int kRate = 22050;

// The sound effect of a name ("shoot", "empty", "coin", ...); empty when unknown.
std::vector<float> Effect(const std::string& name);
// A short seamless music loop in the mood of a name ("menu", "world1", "boss1", ...).
std::vector<float> Music(const std::string& name);
}  // namespace Synth
