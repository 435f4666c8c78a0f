#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/EndWithParent.h"
#include "tests/support/ScratchFolder.h"

GameProcess::~GameProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

bool GameProcess::Start(const std::string& binary, const std::string& folder,
                        const std::vector<std::string>& env, const std::vector<std::string>& args) {
    // The output file is made without a name, so no end of the test can leave it.
    if (output_ >= 0) close(output_);
    output_ = open(testsupport::ScratchFolder().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (output_ < 0) return false;
    // The argument list is built before the fork: the child only execs.
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        testsupport::EndWithParent(parent, SIGKILL);
        if (chdir(folder.c_str()) != 0) _exit(126);
        dup2(output_, 1);
        dup2(output_, 2);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    return pid_ > 0;
}

bool GameProcess::WaitForExit(int boundMs, int* status) {
    // Checks before each sleep, so a bound of 0 still looks once. With a bound of 50 it looks at
    // 0, 20, 40 and 60, then gives up.
    for (int waited = 0; pid_ > 0; waited += 20) {
        if (waitpid(pid_, status, WNOHANG) == pid_) {
            // The pid is reaped and may be reused, so the destructor must not signal it.
            pid_ = -1;
            return true;
        }
        if (waited >= boundMs) return false;
        usleep(20000);
    }
    return false;
}

std::string GameProcess::Output() const {
    std::string text;
    char buf[4096];
    // Read by offset: the child writes through the same open file.
    for (ssize_t n; output_ >= 0 && (n = pread(output_, buf, sizeof buf, static_cast<off_t>(text.size()))) > 0;)
        text.append(buf, static_cast<size_t>(n));
    return text;
}
