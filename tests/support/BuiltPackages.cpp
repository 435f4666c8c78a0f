/*
 * Fills the game's package globals with archives from the built media folder, replacing whatever
 * each slot held before.
 */
#include "support/BuiltPackages.h"

#include <string>
#include <utility>

#include "engine/CPackage.h"
#include "support/TestSupport.h"

namespace testsupport {

bool OpenBuiltPackage(CPackage*& slot, const char* name) {
    delete slot;
    slot = new CPackage((MediaDir() + "/" + name + ".pkg").c_str());
    return slot->archive != nullptr;
}

bool OpenBuiltLevelPackages() {
    bool all = true;
    // The opening call stands left of && so that one failed package does not keep the later ones
    // from being opened.
    for (auto [slot, name] : {std::pair<CPackage**, const char*>{&g_entityPackage, "entity"},
                              {&g_levelPackage, "level"}, {&g_menuPackage, "menu"},
                              {&g_musicPackage, "music"}, {&g_uiPackage, "ui"}})
        all = OpenBuiltPackage(*slot, name) && all;
    return all;
}

}  // namespace testsupport
