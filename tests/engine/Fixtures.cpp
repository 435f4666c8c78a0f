#include "Fixtures.h"

#include <cstdio>
#include <stdexcept>

#include "engine/CEngine.h"
#include "support/ScratchFolder.h"

namespace fixtures {

std::string TempPath(const std::string& name) { return testsupport::ScratchPath(name); }

void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string WriteZip(const std::string& name, const testsupport::ZipEntries& entries) {
    const std::string path = TempPath(name);
    testsupport::WriteZip(path, entries);
    return path;
}

CEngine& SharedEngine() {
    static CEngine* engine = new CEngine();
    return *engine;
}

}  // namespace fixtures
