#pragma once
#include <string>

namespace platform {

// The game names its files the Windows way ("..\\media\\level.pkg");
// this turns such a name into one for the host's file system.
std::string HostPath(const char* path);

}  // namespace platform
