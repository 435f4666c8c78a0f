#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// The real game binary run as a child process in a working folder of its
// own, with its standard output kept in a file there. The game ends with
// the process that started it, also when that one is killed.
class GameProcess {
public:
    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Starts the binary in the folder with extra NAME=value environment entries.
    bool Start(const std::string& binary, const std::string& folder, const std::vector<std::string>& env);
    // Waits up to the bound for the process to end; true with its wait status
    // when it ended, false when it is still running.
    bool WaitForExit(int boundMs, int* status);
    pid_t pid() const { return pid_; }
    // What the game wrote to its standard output so far.
    std::string Output() const;

private:
    pid_t pid_ = -1;
    std::string outputPath_;
};
