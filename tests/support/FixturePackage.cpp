/*
 * Replaces a slot's package through a temporary ZIP, written before the old package is deleted, so
 * a failed write keeps it.
 */
#include "support/FixturePackage.h"

#include <cstdio>

#include "engine/CPackage.h"
#include "support/ScratchFolder.h"

namespace testsupport {

void OpenPackage(CPackage*& slot, const std::string& name, const ZipEntries& entries) {
    const std::string path = ScratchPath(name);
    WriteZip(path, entries);
    delete slot;
    slot = new CPackage(path.c_str());
    std::remove(path.c_str());
}

}  // namespace testsupport
