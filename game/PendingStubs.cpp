// Operations whose bodies are still being written elsewhere. Each does
// nothing and returns a neutral value, so the game links meanwhile; every
// one goes away as its real body lands.
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"

// Level bullets.
void CLevelManager::SpawnBullet(const char*, float, float, float, float) {}
void CLevelManager::RemoveBullet(int) {}
void CLevelManager::UpdateBullets() {}
void CLevelManager::DrawBullets() {}

// Hunt along waypoints.
void CLevelManager::SpawnHuntTarget() {}
void CLevelManager::UpdateHunt() {}
void CLevelManager::DestroyHuntTarget() {}

// Level render, effects and heads-up display.
void CLevelManager::Render() {}
void CLevelManager::SetDarknessUniforms() {}
void CLevelManager::UpdateEffects() {}
void CLevelManager::DrawEffects() {}
void CLevelManager::DrawHud() {}

// Player animations and shooting.
void CPlayer::ChooseAnimation(InputState*) {}
void CPlayer::OnAnimationEnd(InputState*) {}
void CPlayer::UpdateIdle() {}
void CPlayer::PlayEndAnimation(const char*) {}
void CPlayer::AddAmmo(const char*, float) {}
void CPlayer::Shoot() {}
void CPlayer::UpdateBullets() {}
void CPlayer::DrawBullets() {}
