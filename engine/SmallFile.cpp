#include "engine/SmallFile.h"

#include <algorithm>
#include <cstdio>

namespace smallfile {

Result Read(const char* path, std::string& bytes) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return Result::kNotOpened;
    char chunk[4096];
    // One byte past the limit is enough to know the file is too long.
    size_t left = kMaxBytes + 1;
    size_t n = 0;
    while (left > 0 && (n = std::fread(chunk, 1, std::min(left, sizeof chunk), file)) > 0) {
        bytes.append(chunk, n);
        left -= n;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (bytes.size() > kMaxBytes) return Result::kTooLong;
    return failed ? Result::kReadFailed : Result::kRead;
}

}  // namespace smallfile
