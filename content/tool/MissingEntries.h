#pragma once
#include <string>
#include <vector>

#include "EntrySource.h"

// Walks what the game reads for its menus and for the demonstration levels
// 0, 1, 2, 6 and 12 (runs each enemy chunk to learn its kind, and reads the
// names that scripts pass to ShootBullet, LoadEntity, PlayerDeath and
// PlaySound) and returns "package: entry" for every entry that is missing.
std::vector<std::string> MissingEntries(const EntrySource& source);
