#include "game/CGameObject.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"

CGameObject::CGameObject() = default;

void CGameObject::FreeAnimations() {
    for (CAnimation*& slot : animations) {
        delete slot;
        slot = nullptr;
    }
    animation = nullptr;
}

namespace {

// Formatted scanning of one item of "config.ini" at *pos; on success the
// position moves past the item and its trailing white space.
template <typename... Out>
bool ScanItem(const char* text, int& pos, const char* format, Out*... out) {
    int used = -1;
    if (std::sscanf(text + pos, format, out..., &used) != static_cast<int>(sizeof...(Out)) ||
        used < 0)
        return false;
    pos += used;
    return true;
}

}  // namespace

void CGameObject::LoadConfig(const char* type, int startSlot) {
    // A new configuration replaces the old one: its animations go first.
    FreeAnimations();

    const std::string folder = type ? type : "";
    char* text = g_entityPackage ? g_entityPackage->Read((folder + "/config.ini").c_str()) : nullptr;
    if (text) {
        // Each item is read where the previous one ended; reading stops at
        // the first item that does not scan and keeps what came before.
        int pos = 0;
        int count = 0;
        bool ok = ScanItem(text, pos, "%d\n%n", &count) &&
                  ScanItem(text, pos, "life:%d\n%n", &life) &&
                  ScanItem(text, pos, "layer:%d\n%n", &layer) &&
                  ScanItem(text, pos, "physicType:%d\n%n", &physicType) &&
                  ScanItem(text, pos, "collision:%d\n%n", &collision) &&
                  ScanItem(text, pos, "shape:%d\n%n", &shape) &&
                  ScanItem(text, pos, "category:%d\n%n", &category) &&
                  ScanItem(text, pos, "status:%d\n%n", &status);
        int slot = 0;
        int real = 0;
        while (ok && real < count && slot < kSlots) {
            char word[256] = {};
            if (!ScanItem(text, pos, "%255s\n%n", word)) break;
            if (std::strncmp(word, "NULL", 4) == 0) {
                ++slot;
                continue;
            }
            int frames = 0, w = 0, h = 0, fps = 0;
            if (!ScanItem(text, pos, "%d,%d,%d,%d\n%n", &frames, &w, &h, &fps)) break;
            CAnimation* anim = new CAnimation();
            anim->engine = engine;
            SDL_Texture* strip =
                engine ? engine->LoadTexture(g_entityPackage, (folder + "/" + word).c_str(), true)
                       : nullptr;
            // Frames or a rate below 1 count as 1, so no division by zero.
            anim->SetStrip(strip, frames, fps, false);
            animations[slot] = anim;
            if (real == 0) {
                width = w;
                height = h;
            }
            ++slot;
            ++real;
        }
        delete[] text;
    }

    // The start slot, or the first filled one when the file left it empty.
    if (startSlot >= 0 && startSlot < kSlots) animation = animations[startSlot];
    for (int s = 0; !animation && s < kSlots; ++s) animation = animations[s];
    if (animation) animation->Restart(0, 0);
}
