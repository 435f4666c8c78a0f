#pragma once
#include <cstdint>
#include <string>

#include "game/CGameObject.h"

// One effect entry of the entity registry: an animation without a body,
// shown at a place in the level while playing.
class EntityType : public CGameObject {
public:
    std::string name;       // the effect kind, its folder in the entity package; whole, so long kinds stay apart
    bool playing = false;   // being shown
    int32_t x = -1;         // where it plays, whole metres; -1 until played
    int32_t y = -1;
    int32_t screenX = -1;   // the entry's own drawing position
    int32_t screenY = -1;
};
