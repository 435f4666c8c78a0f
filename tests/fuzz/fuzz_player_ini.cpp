// A player end animation's ".ini" read by the player, then advanced and drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "game/CPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CEngine* engine = fuzz::Engine();
    fuzz::OpenPackage(g_entityPackage, "entity.pkg",
                      {{"fuzz/player1.ini", std::string(reinterpret_cast<const char*>(data), size)}});
    {
        CPlayer player;
        player.engine = engine;
        CAnimation* end = player.MakeEndAnimation("fuzz", false);
        end->Advance();
        end->Draw(0, 0);
        // The animation belongs to the caller, so it is freed for each input.
        delete end;
    }
    // The engine outlives this input, so textures loaded for it would otherwise pile up from run
    // to run.
    engine->ClearTextures();
    return 0;
}
