/*
 * Runs the options screen: input edits the global settings, and drawing reads them back on each
 * frame. A highlight is shown by swapping the two pictures of a label pair, so Render draws the
 * same members whichever row is current. That makes highlightedRow part of the texture state: it
 * must name the pair that is swapped at the moment. Update only changes settings and sets done;
 * SaveConfig is the step that passes the volumes to the audio groups and writes the file.
 */
#include "menu/COptionMenu.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/GameSettings.h"
#include "menu/ConfigFileWrite.h"
#include "platform/audio/AudioEngine.h"

namespace {

const char kConfigFile[] = "Config.xml";

void Destroy(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

// Draws a picture at its own size with its top-left corner at (x, y).
void DrawAt(CEngine* engine, SDL_Texture* texture, int x, int y) {
    if (!texture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Rect src = {0, 0, w, h};
    SDL_Rect dst = {x, y, w, h};
    SDL_RenderCopy(engine->renderer, texture, &src, &dst);
}

// Turns a percentage into a gain, so 50 gives 0.5. The clamp matters for settings read from a
// file: 150 gives 1.0 and -20 gives 0.0.
float GroupVolume(int32_t percent) {
    return std::clamp(static_cast<float>(percent) / 100.0f, 0.0f, 1.0f);
}

// Volumes move in steps of 2 within 0 to 100; a value from the file beyond
// that range only moves back towards it.
void StepDown(int32_t& volume) {
    if (volume > 0) volume = std::max(volume - 2, 0);
}
void StepUp(int32_t& volume) {
    if (volume < 100) volume = std::min(volume + 2, 100);
}

}  // namespace

COptionMenu::COptionMenu() { done = false; }

// Hands out the addresses of the members, not the textures, so the caller can swap them in place.
// A row outside 0 to 2, such as -1, gives two nulls.
void COptionMenu::PairOf(int r, SDL_Texture**& shown, SDL_Texture**& spare) {
    shown = spare = nullptr;
    if (r == 0) {
        shown = &musicLabel;
        spare = &musicLabelSelected;
    } else if (r == 1) {
        shown = &soundLabel;
        spare = &soundLabelSelected;
    } else if (r == 2) {
        shown = &fullscreenLabel;
        spare = &fullscreenLabelSelected;
    }
}

void COptionMenu::Load() {
    auto load = [this](const char* name) {
        return engine->LoadTexture(g_menuPackage, name, false);
    };
    background = load("option_menu/background.png");
    checked = load("option_menu/checked.png");
    bar = load("option_menu/bar.png");
    soundLabel = load("option_menu/sound.png");
    musicLabel = load("option_menu/music.png");
    fullscreenLabel = load("option_menu/fullscreen.png");
    soundLabelSelected = load("option_menu/sound_selected.png");
    musicLabelSelected = load("option_menu/music_selected.png");
    fullscreenLabelSelected = load("option_menu/fullscreen_selected.png");
    // Freshly loaded pictures are all in their plain places, so no pair counts as swapped; an old
    // row number here would make UpdateHighlight swap one the wrong way.
    highlightedRow = -1;
    UpdateHighlight();
}

void COptionMenu::UpdateHighlight() {
    // The exchanged row is remembered by number, so missing (null) pictures
    // cannot make two rows look highlighted or none.
    SDL_Texture** shown;
    SDL_Texture** spare;
    PairOf(highlightedRow, shown, spare);
    // The old pair is put back before the new one is swapped. Going from row 0 to row 1 restores
    // music, then exchanges sound; with the row unchanged, the two swaps cancel out and the
    // highlight stays.
    if (shown) std::swap(*shown, *spare);
    highlightedRow = -1;
    PairOf(row, shown, spare);
    if (shown) {
        std::swap(*shown, *spare);
        highlightedRow = row;
    }
}

void COptionMenu::Update() {
    InputState* in = engine->input;
    PollInput();
    if (in->back) {
        in->back = 0;
        done = true;
    }
    // Each flag is cleared as it is handled, so one press is not acted on twice. Rows stop at the
    // ends instead of wrapping, and they move before the values change, so a left or right in the
    // same frame acts on the new row.
    if (in->down) {
        in->down = 0;
        row = std::min(row + 1, 2);
        UpdateHighlight();
    }
    if (in->up) {
        in->up = 0;
        row = std::max(row - 1, 0);
        UpdateHighlight();
    }
    if (in->confirm) {
        in->confirm = 0;
        if (row == 2) g_settings.fullscreen = !g_settings.fullscreen;
    }
    if (in->left) {
        in->left = 0;
        if (row == 0) StepDown(g_settings.musicVolume);
        if (row == 1) StepDown(g_settings.soundVolume);
    }
    if (in->right) {
        in->right = 0;
        if (row == 0) StepUp(g_settings.musicVolume);
        if (row == 1) StepUp(g_settings.soundVolume);
    }
}

int COptionMenu::BarX(int volume) const {
    // Wide arithmetic: a volume from the file may be anywhere in int's range.
    // Positions off the logical screen are kept just off it.
    int w = 0;
    if (bar) SDL_QueryTexture(bar, nullptr, nullptr, &w, nullptr);
    // The marker moves two units per percent: volume 0 gives 600, 50 gives 700 and 100 gives 800.
    // The cast comes before the multiplication, as doubling a large int would overflow.
    int64_t x = 600 + 2 * static_cast<int64_t>(volume);
    return static_cast<int>(std::clamp<int64_t>(x, -w, engine->logicalWidth));
}

void COptionMenu::Render() {
    engine->DrawFullScreen(background);
    DrawAt(engine, musicLabel, 330, 240);
    DrawAt(engine, bar, BarX(g_settings.musicVolume), 240);
    DrawAt(engine, soundLabel, 330, 297);
    DrawAt(engine, bar, BarX(g_settings.soundVolume), 297);
    DrawAt(engine, fullscreenLabel, 330, 405);
    if (g_settings.fullscreen) DrawAt(engine, checked, 600, 405);
}

void COptionMenu::Release(int) {
    // The pictures are about to go, so the row and the swap state are reset with them, ready for a
    // later Load.
    row = 0;
    highlightedRow = -1;
    Destroy(background);
    Destroy(checked);
    Destroy(bar);
    Destroy(soundLabel);
    Destroy(soundLabelSelected);
    Destroy(musicLabel);
    Destroy(musicLabelSelected);
    Destroy(fullscreenLabel);
    Destroy(fullscreenLabelSelected);
}

void COptionMenu::SaveConfig() {
    if (engine->musicGroup) engine->musicGroup->setVolume(GroupVolume(g_settings.musicVolume));
    if (engine->effectsGroup) engine->effectsGroup->setVolume(GroupVolume(g_settings.soundVolume));

    // The fixed text and two ints of full width take just over 100 characters, so the buffer holds
    // any settings. The volumes are written as stored, without the clamp used for the groups.
    char text[160];
    std::snprintf(text, sizeof text,
                  "<?xml version=\"1.0\"?>\n<GameConfig Music=\"%d\" Sound=\"%d\" "
                  "Fullscreen=\"%d\">\n</GameConfig>\n",
                  g_settings.musicVolume, g_settings.soundVolume, g_settings.fullscreen ? 1 : 0);
    WriteConfigFile(kConfigFile, text);
}
