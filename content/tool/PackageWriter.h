#pragma once
#include <map>
#include <string>

// Collects the entries of one package and writes them as a ZIP archive in
// name order with a fixed date, so a rebuild gives the same bytes.
class PackageWriter {
public:
    // Adds or replaces an entry; compressed entries are deflated, others stored.
    void Add(const std::string& name, const std::string& bytes, bool compress);
    // True when the package holds an entry of exactly this name.
    bool Has(const std::string& name) const { return entries.count(name) != 0; }
    // The entries by name, with their bytes.
    const std::map<std::string, std::pair<std::string, bool>>& Entries() const { return entries; }
    // Writes the archive; throws on failure.
    void Write(const std::string& path) const;

private:
    std::map<std::string, std::pair<std::string, bool>> entries;
};
