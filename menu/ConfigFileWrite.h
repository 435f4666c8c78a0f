#pragma once
#include <string>

// Writes text to the settings file name, as a plain write reaches it (links
// followed). Where it can, the file is replaced whole by a synced scratch file
// renamed over it; otherwise it is rewritten in place, keeping its old bytes
// where the write fails. A file the game may not write is left as it is.
void WriteConfigFile(const char* name, const std::string& text);
