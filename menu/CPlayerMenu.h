#pragma once
#include <SDL.h>

#include "engine/CGameManager.h"

// The character screen: steps through the six player characters; confirm
// keeps the one shown, back returns to the first.
class CPlayerMenu final : public CGameManager {
public:
    // Nothing loaded; the chosen character is the first.
    CPlayerMenu();

    // One frame of input: back, confirm, previous and next character.
    void Update() override;
    // Draws the background and the chosen character.
    void Render() override;
    // Destroys the seven pictures; the argument is not used.
    void Release(int full) override;

    // Loads the background and the six character pictures.
    void Load();

    static constexpr int kCharacterCount = 6;

    SDL_Texture* background = nullptr;
    SDL_Texture* characters[kCharacterCount] = {};
};
