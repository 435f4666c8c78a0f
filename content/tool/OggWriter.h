#pragma once
#include <string>
#include <vector>

// Encodes mono samples (-1..1) as Ogg Vorbis at a low quality setting. The
// stream serial number is fixed, so equal samples give equal bytes.
std::string EncodeOgg(const std::vector<float>& samples, int rate);
