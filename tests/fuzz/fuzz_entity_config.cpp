// An entity kind's "config.ini" read into a game object, whose animations
// are then advanced and drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "game/CGameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CEngine* engine = fuzz::Engine();
    fuzz::OpenPackage(g_entityPackage, "entity.pkg",
                      {{"fuzz/config.ini", std::string(reinterpret_cast<const char*>(data), size)}});
    {
        CGameObject object;
        object.engine = engine;
        object.LoadConfig("fuzz", 0);
        for (CAnimation* animation : object.animations) {
            if (!animation) continue;
            animation->Advance();
            animation->Draw(0, 0);
        }
        object.FreeAnimations();   // records by value free their animations by hand
    }
    engine->ClearTextures();
    return 0;
}
