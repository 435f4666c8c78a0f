#pragma once

class CPackage;

// The packages the content build made, opened into the game's package globals.
namespace testsupport {

// Opens "<media>/<name>.pkg" into the slot, closing what it held; true when
// its archive opened.
bool OpenBuiltPackage(CPackage*& slot, const char* name);
// Opens the five built packages a level plays from (entity, level, menu,
// music, ui); the shader package is left as it is. True when all opened.
bool OpenBuiltLevelPackages();

}  // namespace testsupport
