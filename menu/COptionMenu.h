#pragma once
#include <SDL.h>

#include "engine/CGameManager.h"

// The options screen: music volume, sound volume and full screen, changed in
// the global settings and written to "Config.xml" when the screen is left.
class COptionMenu final : public CGameManager {
public:
    // Nothing loaded, the music row current.
    COptionMenu();

    // One frame of input: rows, values, back.
    void Update() override;
    // Draws the background, the three rows, the volume markers and the check mark.
    void Render() override;
    // Destroys the nine pictures and goes back to the music row.
    void Release(int full) override;

    // Loads the nine pictures and highlights the current row.
    void Load();
    // Shows the highlighted label on the current row only.
    void UpdateHighlight();
    // Applies the two volumes to the channel groups and writes "Config.xml".
    void SaveConfig();

    // The x at which a volume's marker is drawn, kept on the logical screen's span.
    int BarX(int volume) const;

    SDL_Texture* background = nullptr;
    int row = 0;   // 0 music, 1 sound, 2 full screen
    SDL_Texture* checked = nullptr;
    SDL_Texture* bar = nullptr;
    // Per row, the first picture of the pair is drawn and the second is the spare.
    SDL_Texture* soundLabel = nullptr;
    SDL_Texture* soundLabelSelected = nullptr;
    SDL_Texture* musicLabel = nullptr;
    SDL_Texture* musicLabelSelected = nullptr;
    SDL_Texture* fullscreenLabel = nullptr;
    SDL_Texture* fullscreenLabelSelected = nullptr;
    // The row whose pair is exchanged to show its highlight; -1 for none.
    int highlightedRow = -1;

private:
    // The label pair of a row: the drawn picture and the spare.
    void PairOf(int r, SDL_Texture**& shown, SDL_Texture**& spare);
};
