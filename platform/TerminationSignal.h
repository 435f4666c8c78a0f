#pragma once

// SIGINT and SIGTERM as the game takes them: not as a window event, which a
// fade or a level build would drop, but as a request noted by a signal
// handler and taken at the next frame, where it ends the game as quitting does.
namespace platform {

// Installs the game's handler for SIGINT and SIGTERM, but for one that the
// process was started with ignored, and tells SDL to leave both alone. Only
// the game's entry calls it; programs that run the frame loop on their own
// keep their own handling of the signals.
void CatchTerminationSignals();
// A termination signal came and has not been taken yet.
bool TerminationRequested();
// Takes a pending termination request: ends the process with 0 through the exit seam.
void EndOnTermination();

}  // namespace platform
