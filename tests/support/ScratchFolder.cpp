#include "support/ScratchFolder.h"

#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace testsupport {
namespace {

struct Folder {
    std::string path;
    pid_t owner = getpid();

    Folder() {
        const char* tmp = std::getenv("TMPDIR");
        // Named after the program, so a folder left by a crash says whose it is.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-" +
                              program_invocation_short_name + "-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror(pattern.c_str());
            std::abort();
        }
        path = pattern;
    }
    ~Folder() { Remove(); }
    void Remove() const {
        // A forked child that exits leaves its parent's files alone.
        if (getpid() != owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The folder once made.
const Folder* g_made = nullptr;

}  // namespace

const std::string& ScratchFolder() {
    static Folder folder;
    g_made = &folder;
    return folder.path;
}

std::string ScratchPath(const std::string& name) { return ScratchFolder() + "/" + name; }

void RemoveScratchFolder() {
    if (g_made) g_made->Remove();
}

}  // namespace testsupport
