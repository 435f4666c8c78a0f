#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <initializer_list>
#include <string>

// Helpers shared by the tests.
namespace testsupport {

// Thrown by the exit seam in tests, so a test sees the code instead of dying.
struct ExitCalled {
    int code;
};

// Replaces the clock and the delay with a fake one for the life of the object:
// ticks return now(); a delay advances the clock by its length.
class FakeClock {
public:
    explicit FakeClock(uint32_t start = 0);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // The fake ticks.
    uint32_t now() const;
    // Sets the fake ticks.
    void set(uint32_t ms);
    // Moves the fake ticks on by ms.
    void advance(uint32_t ms);
    // Every read of the clock adds this many milliseconds after reading (0: none),
    // so busy waits over the clock end.
    void setAutoStep(uint32_t ms);
};

// Makes platform::Exit throw ExitCalled for the life of the object.
class ExitTrap {
public:
    ExitTrap();
    ~ExitTrap();
};

// The game's own handling of SIGINT and SIGTERM for the life of the object,
// as the game's entry installs it in a process started with both at their
// default; afterwards the handlers that were there come back and a request
// no frame took is dropped.
class TerminationSignalsCaught {
public:
    TerminationSignalsCaught();
    ~TerminationSignalsCaught();
    TerminationSignalsCaught(const TerminationSignalsCaught&) = delete;
    TerminationSignalsCaught& operator=(const TerminationSignalsCaught&) = delete;

private:
    struct sigaction savedInt {};
    struct sigaction savedTerm {};
    std::string savedHint;
    bool hadHint = false;
};

// Queues a key press or release where the game's next poll takes it: SDL
// ends each poll cycle with a sentinel that a poll reports as no event, so
// the sentinel is dropped first.
void PushKey(SDL_Keycode key, bool down);

// The folder of the built packages ("<build>/media").
std::string MediaDir();
// The source tree's top folder.
std::string SourceDir();

// Success when the content build has made every package and the save file in
// MediaDir(); otherwise a failure that names each missing file. Tests that
// read the built content assert it, so a missing build fails them.
::testing::AssertionResult BuiltContent();

// Success when each tool is an executable file in a folder of PATH;
// otherwise a failure that names each missing one. Tests that run outside
// programs assert it first, so a missing one fails them at once, by name.
::testing::AssertionResult OnPath(std::initializer_list<const char*> tools);

// The whole file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Sends `signal` to a process while it is held stopped, then lets it go on.
// Success when the process ignores it: the kernel dropped it as it was sent,
// or it waits only while a thread blocks it and its action is to ignore it.
// A failure when it waits for a handler, or the process did not stop. A
// signal that is ignored but waited for (sigwait) passes here: the caller's
// other checks must show what became of it.
::testing::AssertionResult IgnoredAsSent(pid_t pid, int signal);

}  // namespace testsupport
