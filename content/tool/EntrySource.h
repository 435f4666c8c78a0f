#pragma once
#include <map>
#include <optional>
#include <string>

// Read access to the six packages by entry name, whether they are still
// being built in memory or already written as archives. Names are compared
// without regard to letter case, as the game does.
class EntrySource {
public:
    virtual ~EntrySource() = default;
    // The entry's bytes, or nothing when the package lacks it.
    virtual std::optional<std::string> Read(const std::string& package, const std::string& name) const = 0;
    // True when the package holds the entry.
    bool Has(const std::string& package, const std::string& name) const { return Read(package, name).has_value(); }
};

// Entries held in memory: package name -> (lower-case entry name -> bytes).
class MemorySource : public EntrySource {
public:
    // Adds an entry under its package.
    void Add(const std::string& package, const std::string& name, const std::string& bytes);
    std::optional<std::string> Read(const std::string& package, const std::string& name) const override;

private:
    std::map<std::string, std::map<std::string, std::string>> packages;
};

// Reads every entry of the built archives "<media>/<package>.pkg" into memory.
MemorySource LoadPackages(const std::string& mediaDir);
