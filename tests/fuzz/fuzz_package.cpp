// The package reader over damaged archives: opening, and reading every entry.
#include <unzip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "engine/CPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        fuzz::WriteScratch("fuzz.pkg", std::string(reinterpret_cast<const char*>(data), size));
    CPackage package(path.c_str());
    std::remove(path.c_str());  // the package keeps its file open
    if (!package.archive) return 0;
    int entries = 0;
    for (int r = unzGoToFirstFile(package.archive); r == UNZ_OK && entries < 32;
         r = unzGoToNextFile(package.archive), ++entries) {
        char name[512];
        unz_file_info info;
        if (unzGetCurrentFileInfo(package.archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        // Read looks the entry up again by name, so the walk starts over after it.
        delete[] package.Read(name);
        unzGoToFirstFile(package.archive);
        for (int k = 0; k < entries; ++k) unzGoToNextFile(package.archive);
    }
    delete[] package.Read("no such entry");
    return 0;
}
