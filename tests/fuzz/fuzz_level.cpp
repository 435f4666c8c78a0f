// A level description ("Config.xml" of a level folder) built and played.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LevelHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PlayLevel({{"level0/Config.xml", std::string(reinterpret_cast<const char*>(data), size)}});
    return 0;
}
