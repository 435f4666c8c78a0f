#pragma once
#include <string>

#include "FuzzSupport.h"

// The level screen of the process on the fuzz engine, with empty packages
// besides the level package given per run.
namespace fuzz {

// Builds level 0 from a level package of these entries, plays a few frames
// and releases it whole.
void PlayLevel(const Entries& levelEntries);

}  // namespace fuzz
