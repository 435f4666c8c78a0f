// The tone is made by testsupport::MakeOgg (support/FixtureFiles.cpp); this
// file stays because several test programs list it among their sources.
#include "MakeOgg.h"
