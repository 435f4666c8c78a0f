#pragma once
#include <cstdint>
#include <vector>

class CEngine;
class EntityType;

// The level's effect entries. An entry's position in entries is its handle
// and stays valid until Clear.
class CEntityRegistry {
public:
    // The index of an idle entry of that kind, else of a new entry configured
    // from the kind's "config.ini"; kinds are told apart by their whole names.
    // An absent name gives -1.
    int32_t FindOrLoad(const char* name);
    // The entry at index, or null when no entry has it.
    EntityType* Entry(int64_t index) const;
    // Releases every entry with its animation records; the list becomes empty.
    void Clear();

    CEngine* engine = nullptr;
    std::vector<EntityType*> entries;
};
