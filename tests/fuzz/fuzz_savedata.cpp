// The save-file reader over any file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        fuzz::WriteScratch("memory.sav", std::string(reinterpret_cast<const char*>(data), size));
    // A new object for each input, so nothing read from one file carries over to the next.
    SaveData save;
    save.ReadFile(path.c_str());
    return 0;
}
