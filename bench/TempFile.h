#pragma once
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "tests/support/ScratchFolder.h"

// Makes a new file at path, mode 0600, and returns it open for writing; -1
// (errno set) when anything is there already: a file, or a link, which is
// not followed.
inline int CreateNewFile(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// A file of the given name in this process's private folder (see
// ScratchFolder.h), which nobody else can write in; the file is removed when
// the object ends, also when a stop signal unwinds the benchmark. Made here,
// empty, unless another process is to make it with CreateNewFile.
class TempFile {
public:
    enum class Made { here, byAnother };

    explicit TempFile(const std::string& name, Made made = Made::here) : path_(testsupport::ScratchPath(name)) {
        if (made == Made::byAnother) return;
        const int fd = CreateNewFile(path_);
        if (fd < 0) throw std::system_error(errno, std::generic_category(), "bench: cannot make " + path_);
        close(fd);
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
