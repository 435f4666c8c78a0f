#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

// A file name in the temporary folder (TMPDIR), made unique by this process's
// id; whatever is written there is removed when the object ends, also when a
// stop signal unwinds the benchmark.
class TempFile {
public:
    TempFile(const std::string& stem, const std::string& extension)
        : path_(std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(getpid()) + extension)) {}
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
