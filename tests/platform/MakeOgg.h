#pragma once
#include "support/FixtureFiles.h"

// The audio tests' tones come from the shared fixture files.
using testsupport::MakeOgg;
