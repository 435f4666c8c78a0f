#pragma once

// The game's entry: builds everything that lives for the whole process and
// runs the frame loop, which never returns.
int WinMain();
