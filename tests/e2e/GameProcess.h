#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// A program (the real game binary, a tool) run as a child process in a
// working folder, with its output kept in a file that has no name in the
// process's scratch folder, so nothing of it is left however the test ends.
// The program ends with the process that started it, also when that one is
// killed.
class GameProcess {
public:
    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Starts the binary in the folder with extra NAME=value environment
    // entries and the given arguments.
    bool Start(const std::string& binary, const std::string& folder, const std::vector<std::string>& env,
               const std::vector<std::string>& args = {});
    // Waits up to the bound for the process to end; true with its wait status
    // when it ended, false when it is still running.
    bool WaitForExit(int boundMs, int* status);
    pid_t pid() const { return pid_; }
    // What the program wrote to its standard output and error so far.
    std::string Output() const;

private:
    pid_t pid_ = -1;
    int output_ = -1;
};
