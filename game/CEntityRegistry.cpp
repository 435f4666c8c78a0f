#include "game/CEntityRegistry.h"

#include "game/EntityType.h"

int32_t CEntityRegistry::FindOrLoad(const char* name) {
    if (!name) return -1;
    // Whole names: two kinds that share a long beginning are two kinds.
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i]->playing && entries[i]->name == name) return static_cast<int32_t>(i);

    EntityType* entry = new EntityType();
    entry->engine = engine;
    entry->LoadConfig(name, 0);
    entry->name = name;
    entries.push_back(entry);
    return static_cast<int32_t>(entries.size()) - 1;
}

EntityType* CEntityRegistry::Entry(int64_t index) const {
    if (index < 0 || index >= static_cast<int64_t>(entries.size())) return nullptr;
    return entries[static_cast<size_t>(index)];
}

void CEntityRegistry::Clear() {
    // The strips' textures stay with the texture cache.
    for (EntityType* entry : entries) {
        entry->FreeAnimations();
        delete entry;
    }
    entries.clear();
}
