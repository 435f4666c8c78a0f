// The settings reader over any "Config.xml".
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        fuzz::WriteScratch("Config.xml", std::string(reinterpret_cast<const char*>(data), size));
    // Load takes a path, hence the scratch file; fresh settings keep one input from affecting the
    // next.
    GameSettings settings;
    settings.Load(path.c_str());
    return 0;
}
