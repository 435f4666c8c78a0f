#pragma once
#include <cstddef>
#include <string>

// The game's own small files (settings, save file) are read whole, but never
// more of them than a file of that kind can sensibly hold.
namespace smallfile {

// Longer than this, a settings or save file counts as damaged.
constexpr size_t kMaxBytes = 1u << 20;

enum class Result {
    kRead,        // bytes holds the whole file
    kNotOpened,   // no such file, or no right to it
    kReadFailed,  // it opened, but a read failed (a folder of that name); bytes holds what came before
    kTooLong,     // more than kMaxBytes; bytes holds no more than kMaxBytes + 1 of it
};

// Reads the file at path into bytes, stopping once it has read one byte past
// kMaxBytes.
Result Read(const char* path, std::string& bytes);

}  // namespace smallfile
