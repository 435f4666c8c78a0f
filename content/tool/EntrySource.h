#pragma once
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
