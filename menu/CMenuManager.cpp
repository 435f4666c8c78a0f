/*
 * Keeps the menu as a page number plus a selected node and signboard on each page. The constructor
 * describes the pages, Load builds them from those descriptions and needs the engine set, Update
 * turns input flags into a new page or selection, and Render draws whatever page is current.
 * Leaving is signalled by setting done while page and selection stay readable, so the level can be
 * worked out afterwards. Release undoes Load and must come before another Load, which overwrites
 * the pointers.
 */
#include "menu/CMenuManager.h"

#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CFont.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "engine/SaveData.h"
#include "game/CopyText.h"
#include "menu/CMenuPage.h"
#include "platform/Seams.h"
#include "platform/audio/AudioEngine.h"

namespace {

void SetPage(MenuPageInfo& info, const char* dir, int layers, int signboards, bool hasMap) {
    CopyText(info.dir, dir);
    info.layerCount = layers;
    info.signboardCount = signboards;
    info.hasMap = hasMap;
}

}  // namespace

CMenuManager::CMenuManager() {
    SetPage(pageInfo[0], "options", 0, 0, false);
    SetPage(pageInfo[1], "main", 2, 4, false);
    // World 1's map, the main page itself, the options screen, quit.
    pageInfo[1].targets[0] = 2;
    pageInfo[1].targets[1] = 1;
    pageInfo[1].targets[2] = 0;
    pageInfo[1].targets[3] = -1;
    const char* worlds[6] = {"world1", "world2", "world3", "world4", "world5", "world6"};
    // World n sits at page n + 1, so the six worlds fill pages 2 to 7; FirstLevelOfPage relies on
    // this.
    for (int i = 0; i < 6; ++i) SetPage(pageInfo[2 + i], worlds[i], 2, 0, true);
    done = false;
}

// The page number can be negative, as after choosing quit, so it is checked before it indexes the
// array; the entries are also null before Load and after Release.
CMenuPage* CMenuManager::CurrentPage() {
    return page >= 0 && page < kPageCount ? pages[page] : nullptr;
}

const MenuPageInfo* CMenuManager::CurrentInfo() {
    return page >= 0 && page < kPageCount ? &pageInfo[page] : nullptr;
}

int CMenuManager::FirstLevelOfPage() {
    // Each world starts six levels after the one before: page 4 gives 12.
    return page >= 2 && page <= 7 ? (page - 2) * 6 : 0;
}

int CMenuManager::GetChosenLevel() {
    CMenuPage* current = CurrentPage();
    if (page == 0 || page == -3 || !current) return -1;
    // Node 2 on page 3 is level 6 + 2 = 8.
    return FirstLevelOfPage() + current->selectedNode;
}

// The strip and its texture belong to the caller, who hands both back through FreeStrip.
CAnimation* CMenuManager::LoadStrip(const char* name, int frames, int fps) {
    CAnimation* strip = new CAnimation();
    strip->engine = engine;
    strip->SetStrip(engine->LoadTexture(g_uiPackage, name, false), frames, fps, true);
    strip->Restart(0, 0);
    return strip;
}

void CMenuManager::Load() {
    page = 1;
    for (int i = 0; i < kPageCount; ++i) {
        pages[i] = new CMenuPage(pageInfo[i].layerCount, pageInfo[i].signboardCount,
                                 pageInfo[i].hasMap);
        pages[i]->engine = engine;
        pages[i]->Load(pageInfo[i].dir);
        pages[i]->selectedNode = 0;
    }
    coinSprite = LoadStrip("coin_picked.png", 35, 25);
    arrowUp = LoadStrip("arrow_up.png", 2, 2);
    arrowDown = LoadStrip("arrow_down.png", 2, 2);

    music = engine->LoadSound("menu.ogg", false);
    engine->StartSound(music, true, 0);

    font = new CFont();
    font->engine = engine;
    font->atlas = engine->LoadTexture(g_uiPackage, "font.png", false);
    font->glyphSet = 0;
    font->cellWidth = 50;
    font->cellHeight = 60;
}

void CMenuManager::Update() {
    InputState* in = engine->input;
    PollInput();

    // Read once from the page current now; every rule below uses these two.
    int sig = 0;
    // Stays -1 when there is no current page, which keeps confirm from starting a level.
    int node = -1;
    if (CMenuPage* start = CurrentPage()) {
        sig = start->selectedSignboard;
        node = start->selectedNode;
    }
    // Without save data nothing counts as unlocked, so left and right change no selection.
    int unlocked = g_saveData ? g_saveData->unlockedCount : 0;

    if (in->back) {
        in->back = 0;
        page = 1;
    }
    if (in->confirm) {
        in->confirm = 0;
        int first = FirstLevelOfPage();
        // Left and right can select node 6, but only nodes 0 to 5 start a level, since first + 6
        // already belongs to the next world's range.
        if (node != -1 && page != 1 && node < 6 && CMenuPage::IsDemoLevel(first + node)) {
            done = true;
            return;
        }
        const MenuPageInfo* info = CurrentInfo();
        // Only the main page is set up with signboards, so on a world map a confirm that starts no
        // level does nothing.
        if (info && info->signboardCount > 0 && sig >= 0 && sig < 4) {
            int target = info->targets[sig];
            // A target of -2 leaves the page as it is, and -1 quits the program.
            if (target != -2) {
                page = target;
                if (target == -1) platform::Exit(0);
                // These screens are not drawn by this manager, so it finishes with page already
                // set; GetChosenLevel then answers -1 rather than a level.
                if (target == 0 || target == -3) {
                    done = true;
                    return;
                }
            }
        }
    }
    if (in->up) {
        in->up = 0;
        const MenuPageInfo* info = CurrentInfo();
        if (info && info->signboardCount > 0) {
            if (CMenuPage* current = CurrentPage()) {
                current->selectedNode = -1;
                // Wraps from the first signboard to the last: with four of them, 0 goes to 3.
                current->selectedSignboard = sig - 1 < 0 ? info->signboardCount - 1 : sig - 1;
            }
        } else if (page - 1 > 1) {
            // Stops at page 2, so going up through the worlds never lands on the main page; back
            // does that.
            page = page - 1;
        }
    }
    if (in->down) {
        in->down = 0;
        const MenuPageInfo* info = CurrentInfo();
        if (info && info->signboardCount > 0) {
            if (CMenuPage* current = CurrentPage()) {
                current->selectedNode = -1;
                current->selectedSignboard = sig + 1 < info->signboardCount ? sig + 1 : 0;
            }
        } else if (page + 1 <= 7) {
            page = page + 1;
        }
    }
    if (in->left) {
        in->left = 0;
        int first = FirstLevelOfPage();
        if (CMenuPage* current = CurrentPage()) {
            int n = node - 1;
            if (n >= 0 && first + n < unlocked) {
                current->selectedNode = n;
            } else if (first < unlocked) {
                // Wraps to the last unlocked node: on page 3, where first is 6, with 8 unlocked, n
                // falls from 6 to 1. The test that first is below unlocked guarantees that the
                // loop stops at 0 or above.
                n = 6;
                while (first + n >= unlocked) --n;
                current->selectedNode = n;
            }
        }
    }
    if (in->right) {
        in->right = 0;
        int first = FirstLevelOfPage();
        if (CMenuPage* current = CurrentPage()) {
            int n = node + 1;
            // Past node 6 or the last unlocked level the selection returns to 0: with 4 unlocked
            // on page 2, node 3 is followed by 0.
            if (n < 7 && first + n < unlocked)
                current->selectedNode = n;
            else if (first < unlocked)
                current->selectedNode = 0;
        }
    }
}

void CMenuManager::Render() {
    CMenuPage* current = CurrentPage();
    if (!current) return;
    // The arrows vanish at the first and last world, matching the limits Update puts on up and
    // down.
    current->Render(FirstLevelOfPage(), font, coinSprite, page == 2 ? nullptr : arrowUp,
                    page == 7 ? nullptr : arrowDown);
}

// Takes the pointer by reference so that the member itself becomes null and a second call does
// nothing.
void CMenuManager::FreeStrip(CAnimation*& strip) {
    if (!strip) return;
    if (strip->texture) SDL_DestroyTexture(strip->texture);
    strip->texture = nullptr;
    delete strip;  // its timer goes with it
    strip = nullptr;
}

void CMenuManager::Release(int) {
    // Iterating by reference clears the array entries themselves, so CurrentPage returns null
    // afterwards and Render draws nothing.
    for (CMenuPage*& p : pages) {
        if (!p) continue;
        p->Release();
        delete p;
        p = nullptr;
    }
    if (font) {
        if (font->atlas) SDL_DestroyTexture(font->atlas);
        delete font;
        font = nullptr;
    }
    FreeStrip(coinSprite);
    FreeStrip(arrowDown);
    FreeStrip(arrowUp);
    if (music) music->release();
    music = nullptr;
}
