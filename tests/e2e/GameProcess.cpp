#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/EndWithParent.h"

GameProcess::~GameProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool GameProcess::Start(const std::string& binary, const std::string& folder,
                        const std::vector<std::string>& env) {
    outputPath_ = folder + "/stdout.txt";
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        testsupport::EndWithParent(parent, SIGKILL);
        if (chdir(folder.c_str()) != 0) _exit(126);
        const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid_ > 0;
}

bool GameProcess::WaitForExit(int boundMs, int* status) {
    for (int waited = 0; pid_ > 0; waited += 20) {
        if (waitpid(pid_, status, WNOHANG) == pid_) {
            pid_ = -1;
            return true;
        }
        if (waited >= boundMs) return false;
        usleep(20000);
    }
    return false;
}

std::string GameProcess::Output() const {
    std::ifstream in(outputPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
