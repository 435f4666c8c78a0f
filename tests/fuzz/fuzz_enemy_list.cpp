// A level's "enemy/Enemies.txt" read by the level build, with two chunks to spawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LevelHarness.h"

namespace {

// A fixed, well-formed level with a player in it, so that the input is not spent on getting the
// level itself built.
const char kLevel[] =
    "<Level><GameConfig OffsetX=\"0\" OffsetY=\"0\" Width=\"1280\" Height=\"720\"/>"
    "<Player x=\"100\" y=\"100\"/></Level>";
const char kChunk[] = "coord_x = 10 coord_y = 10 enemy = \"coin\" direction = \"left\" status = \"idle\"";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Just Enemies.txt comes from the input; the other three files stay the same for every run.
    fuzz::PlayLevel({{"level0/Config.xml", kLevel},
                     {"level0/enemy/Enemies.txt", std::string(reinterpret_cast<const char*>(data), size)},
                     {"level0/enemy/Enemy1.txt", kChunk},
                     {"level0/enemy/Enemy2.txt", kChunk}});
    return 0;
}
