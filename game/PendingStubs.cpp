// Operations whose bodies are still being written elsewhere. Each does
// nothing and returns a neutral value, so the game links meanwhile; every
// one goes away as its real body lands.
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"

// Level render, effects and heads-up display.
void CLevelManager::Render() {}
void CLevelManager::SetDarknessUniforms() {}
void CLevelManager::UpdateEffects() {}
void CLevelManager::DrawEffects() {}
void CLevelManager::DrawHud() {}
