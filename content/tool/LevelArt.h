#pragma once
#include <string>
#include <vector>

#include "Image.h"

// What the pictures of a level need from its description.
struct LevelShape {
    struct Outline {
        std::string property;     // "NORMAL", "DEADLY", "FROZEN"
        std::vector<float> xy;    // corners in pixels
    };
    int number = 0;
    int width = 0, height = 0;    // pixels
    std::vector<Outline> outlines;
    std::vector<float> waypoints; // pixels, x y pairs
};

namespace LevelArt {
// Reads the scenery, size and waypoints of a level's "Config.xml".
LevelShape Read(int number, const std::string& configXml);
// The opaque background picture of the level's world, 1280 x 720.
Image Background(const LevelShape& level);
// The whole scenery at level size, transparent where there is open water;
// the packer cuts it into the 1280 x 720 tiles.
Image Scenery(const LevelShape& level);
}  // namespace LevelArt
