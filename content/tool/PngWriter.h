#pragma once
#include <string>

#include "Image.h"

// Encodes a picture as an 8-bit truecolour PNG: RGB when it is fully opaque,
// RGBA otherwise. No time chunk, so the bytes depend on the pixels alone.
std::string EncodePNG(const Image& img);
