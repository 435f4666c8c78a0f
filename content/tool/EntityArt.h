#pragma once
#include <string>

#include "Image.h"

// The pictures of the entity package: animation strips of every kind and the
// player's end animations.
namespace EntityArt {
// One strip of a kind: frames of w x h side by side. The file stem names the
// animation ("idle_l", "rage_r", "death", "wait", ...); "_l" faces left.
Image Strip(const std::string& kind, const std::string& stem, int frames, int w, int h);
// The end animation of skin 1..6 for a kind that ends the player ("food":
// eating, "door": passing through, anything else: a death).
Image PlayerEnd(const std::string& kind, int skin, bool left, int frames, int w, int h);
// One still picture of a skin facing right, for the character screen.
Image Portrait(int skin, int w, int h);
}  // namespace EntityArt
