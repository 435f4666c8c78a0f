#pragma once
#include <sys/types.h>

#include <string>

// One private X server (Xvfb) for the life of the object. The server picks a
// free display number itself and reports it through a pipe (-displayfd), so
// several of these can run side by side. The server ends with the process
// that started it, also when that one is killed.
class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts the server with one screen of the given size; false when it did
    // not report a display within a few seconds.
    bool Start(int width, int height);
    // ":<n>", the value for DISPLAY.
    const std::string& display() const { return display_; }
    // The server's process.
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};
