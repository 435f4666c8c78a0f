/*
 * Makes a uniquely named folder, moves the process into it, and undoes both on destruction. The
 * working folder belongs to the whole process, so nested objects must end in reverse order.
 */
#include "ScratchDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace menutest {

ScratchDir::ScratchDir() {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) previous = cwd;
    // Beside the working folder, so "../media/" still finds the packages.
    std::string pattern = previous + "/../menu-scratch-XXXXXX";
    // mkdtemp replaces the X characters in pattern with the name it chose.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    dir = std::filesystem::canonical(pattern).string();
    if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir");
}

ScratchDir::~ScratchDir() {
    // Going on in the wrong folder would mislead later tests, so the process stops.
    if (!previous.empty() && chdir(previous.c_str()) != 0) std::abort();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace menutest
