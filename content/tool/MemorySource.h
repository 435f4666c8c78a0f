#pragma once
#include <map>
#include <optional>
#include <string>

#include "EntrySource.h"

// Entries held in memory: package name -> (lower-case entry name -> bytes).
class MemorySource : public EntrySource {
public:
    // Adds an entry under its package.
    void Add(const std::string& package, const std::string& name, const std::string& bytes);
    // The entry's bytes, or nothing when the package lacks it.
    std::optional<std::string> Read(const std::string& package, const std::string& name) const override;

private:
    std::map<std::string, std::map<std::string, std::string>> packages;
};

// Reads every entry of the built archives "<media>/<package>.pkg" into memory.
MemorySource LoadPackages(const std::string& mediaDir);
