/*
 * Turns backslashes into slashes except on Windows; a null path becomes empty.
 */
#include "platform/HostPath.h"

namespace platform {

std::string HostPath(const char* path) {
    std::string out = path ? path : "";
#ifndef _WIN32
    for (char& c : out)
        if (c == '\\') c = '/';
#endif
    return out;
}

}  // namespace platform
