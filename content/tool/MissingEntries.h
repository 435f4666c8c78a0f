#pragma once
#include <string>
#include <vector>

#include "EntrySource.h"

// Walks what the game reads for its menus, for the demonstration levels 0, 1,
// 2, 6 and 12 and for the levels their doors lead to (running each enemy chunk
// to learn its kind, and reading the names that scripts pass to ShootBullet,
// LoadEntity, PlayerDeath and PlaySound), and returns "package: entry" for
// every entry that is missing.
std::vector<std::string> MissingEntries(const EntrySource& source);
