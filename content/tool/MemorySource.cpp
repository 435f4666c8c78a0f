/*
 * Serves package entries from nested maps filled from the ".pkg" files, which are read as zip
 * archives. LoadPackages walks a fixed list of packages and hands each completely read entry to
 * Add; Read then looks it up by package and name. Both lower-case the entry name, so its case
 * doesn't matter in a lookup, while the package name must match exactly.
 */
#include "MemorySource.h"

#include <unzip.h>

#include <algorithm>
#include <cctype>

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
}  // namespace

void MemorySource::Add(const std::string& package, const std::string& name, const std::string& bytes) {
    packages[package][Lower(name)] = bytes;
}

std::optional<std::string> MemorySource::Read(const std::string& package, const std::string& name) const {
    auto p = packages.find(package);
    if (p == packages.end()) return std::nullopt;
    auto e = p->second.find(Lower(name));
    if (e == p->second.end()) return std::nullopt;
    return e->second;
}

MemorySource LoadPackages(const std::string& mediaDir) {
    MemorySource src;
    for (const char* package : {"entity", "level", "menu", "music", "shader", "ui"}) {
        std::string path = mediaDir + "/" + package + ".pkg";
        unzFile zf = unzOpen(path.c_str());
        // An archive that can't be opened is skipped, so its entries simply read as absent later.
        if (!zf) continue;
        for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
            char name[512];
            unz_file_info info;
            if (unzGetCurrentFileInfo(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) continue;
            std::string bytes(info.uncompressed_size, '\0');
            if (unzOpenCurrentFile(zf) != UNZ_OK) continue;
            int got = bytes.empty() ? 0 : unzReadCurrentFile(zf, bytes.data(), unsigned(bytes.size()));
            unzCloseCurrentFile(zf);
            // A negative count is a read error and a short one an incomplete entry; either leaves
            // the entry out. A zero-length entry has got = 0 and is kept as an empty string.
            if (got >= 0 && size_t(got) == bytes.size()) src.Add(package, name, bytes);
        }
        unzClose(zf);
    }
    return src;
}
