#pragma once
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

// Called in a child between fork and exec, with the pid of the process that
// forked it (its getpid() before the fork): the child gets `signal` when that
// process ends, however it ends (a crash, an abort, a sanitizer report,
// SIGKILL), and ends at once if the parent is already gone by the time the
// request is made. The kernel sends the signal when the forking *thread*
// ends, so fork from the thread that lives as long as the process (the main
// thread). The signal mask is emptied too: a parent that blocks signals for
// its own reasons hands that on through fork and exec otherwise.
inline void EndWithParent(pid_t parent, int signal) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    prctl(PR_SET_PDEATHSIG, signal);
    if (getppid() != parent) _exit(127);
}

}  // namespace testsupport
