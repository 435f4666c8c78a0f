#pragma once
#include "engine/CGameManager.h"
#include "menu/MenuPageInfo.h"

class CAnimation;
struct CFont;
class CMenuPage;
namespace FMOD {
class Sound;
}

// The menu screen: the main page with its four signboards and the six world
// maps on which the player picks a level. Page 0 stands for the options screen.
class CMenuManager final : public CGameManager {
public:
    // Sets the eight page descriptors; nothing is loaded.
    CMenuManager();

    // One frame of input and navigation.
    void Update() override;
    // Draws the current page.
    void Render() override;
    // Frees everything Load made; the argument is not used.
    void Release(int full) override;

    // Makes the pages, loads pictures, sprites, font and music, starts the music.
    void Load();
    // The level of node 0 on the current page; 0 off the world maps.
    int FirstLevelOfPage();
    // The level chosen on the current map; -1 on the options and character pages.
    int GetChosenLevel();

    static constexpr int kPageCount = 8;

    FMOD::Sound* music = nullptr;
    int page = 1;   // 0 options, 1 main page, 2 to 7 worlds 1 to 6, -3 character screen
    CFont* font = nullptr;
    CAnimation* coinSprite = nullptr;
    CAnimation* arrowUp = nullptr;
    CAnimation* arrowDown = nullptr;
    MenuPageInfo pageInfo[kPageCount];
    CMenuPage* pages[kPageCount] = {};

private:
    // The current page when it is one of the eight and loaded, else null.
    CMenuPage* CurrentPage();
    // The current page's descriptor, or null off the eight pages.
    const MenuPageInfo* CurrentInfo();
    // A strip from the ui package, looping from frame 0.
    CAnimation* LoadStrip(const char* name, int frames, int fps);
    // Destroys a strip's texture, its timer and the strip.
    static void FreeStrip(CAnimation*& strip);
};
