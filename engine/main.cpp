#include "engine/WinMain.h"

// The host's process entry hands over to the game's own entry.
int main() { return WinMain(); }
