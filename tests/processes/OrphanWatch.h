#pragma once
#include <sys/types.h>

#include <string>

// For the life of the object this process is a child subreaper: a process
// below it whose parent ends is handed to this one instead of to init, so a
// test can wait for the descendants of a process it killed and see them end.
class OrphanWatch {
public:
    OrphanWatch();
    ~OrphanWatch();
    OrphanWatch(const OrphanWatch&) = delete;
    OrphanWatch& operator=(const OrphanWatch&) = delete;

    // Reaps this process's children as they end, until none is left or the
    // bound has passed. Returns those still running then ("<pid> <name>"
    // each), after killing and reaping them; empty when all had ended.
    std::string WaitAllGone(int boundMs);
};
