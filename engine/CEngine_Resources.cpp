// The engine's resource caches, picture and sound loading, fades and rain.
#include <cstdlib>
#include <cstring>

#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/LoadPNG.h"
#include "platform/Seams.h"
#include "platform/TerminationSignal.h"
#include "platform/audio/AudioEngine.h"

namespace {

// A cache entry for a name, or false when the name does not fit the entry
// (such a load is handed out but not cached).
bool MakeEntry(ResourceEntry& entry, const char* name, int32_t kind) {
    // The length must stay below the size of the name array, because the copy takes length + 1
    // bytes to bring the terminating zero along.
    const size_t length = std::strlen(name);
    if (length >= sizeof entry.name) return false;
    std::memcpy(entry.name, name, length + 1);
    entry.refCount = 1;
    entry.kind = kind;
    return true;
}

}  // namespace

// The pointer leads into the cache vector, so a later load that appends an entry, or a clear, can
// make it dangle. Package lookup ignores letter case but strcmp does not, so two spellings of one
// entry are cached as two.
ResourceEntry* CEngine::FindCached(const char* name, int32_t kind) {
    std::vector<ResourceEntry>* cache = kind == ResourceEntry::kSound     ? &soundCache
                                        : kind == ResourceEntry::kTexture ? &textureCache
                                                                          : nullptr;
    if (!cache) return nullptr;
    for (ResourceEntry& entry : *cache)
        if (std::strcmp(entry.name, name) == 0) return &entry;
    return nullptr;
}

// A cached load tries the cache first and only counts up on a hit. Otherwise the entry's bytes
// become a surface, then a texture, and each intermediate is freed here.
SDL_Texture* CEngine::LoadTexture(CPackage* package, const char* name, bool cached) {
    if (cached) {
        if (ResourceEntry* hit = FindCached(name, ResourceEntry::kTexture)) {
            ++hit->refCount;
            return hit->texture;
        }
    }
    char* buffer = package ? package->Read(name) : nullptr;
    SDL_Surface* surface = nullptr;
    if (buffer) {
        // The stream reads straight from the buffer without copying, so the buffer must outlive
        // the decoding. The size comes from lastEntry, which the Read just above filled in and the
        // next Read overwrites.
        SDL_RWops* stream = SDL_RWFromMem(buffer, static_cast<int>(package->lastEntry.uncompressed_size));
        if (stream) {
            surface = LoadPNG(stream);
            SDL_RWclose(stream);
        }
    }
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    SDL_FreeSurface(surface);
    delete[] buffer;

    ResourceEntry entry;
    // A failed load is cached as well: its null texture is returned on later hits without reading
    // the package again. A name too long for an entry leaves the texture with the caller, even
    // when cached was asked for.
    if (cached && MakeEntry(entry, name, ResourceEntry::kTexture)) {
        entry.texture = texture;
        textureCache.push_back(entry);
    }
    return texture;
}

FMOD::Sound* CEngine::LoadSound(const char* name, bool cached) {
    if (cached) {
        if (ResourceEntry* hit = FindCached(name, ResourceEntry::kSound)) {
            ++hit->refCount;
            return hit->sound;
        }
    }
    char* buffer = g_musicPackage ? g_musicPackage->Read(name) : nullptr;
    FMOD::Sound* sound = nullptr;
    if (buffer) {
        FMOD_CREATESOUNDEXINFO info;
        // Fields left at zero count as unset; raw memory carries no length of its own, so cbsize
        // and length must be filled in.
        std::memset(&info, 0, sizeof info);
        info.cbsize = sizeof info;
        info.length = static_cast<unsigned int>(g_musicPackage->lastEntry.uncompressed_size);
        if (fmodSystem->createSound(buffer, FMOD_OPENMEMORY, &info, &sound) != FMOD_OK) sound = nullptr;
    }
    delete[] buffer;  // the audio layer keeps its own copy

    ResourceEntry entry;
    if (cached && MakeEntry(entry, name, ResourceEntry::kSound)) {
        entry.sound = sound;
        soundCache.push_back(entry);
    }
    return sound;
}

void CEngine::StartSound(FMOD::Sound* sound, bool loop, int32_t effects) {
    if (!sound) return;
    // The mode is set before playing, so the new playback starts with it. It belongs to the sound,
    // which may be shared through the cache.
    sound->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF);
    fmodSystem->playSound(sound, effects ? effectsGroup : musicGroup, false, nullptr);
}

// Reference counts are not consulted: every cached texture goes, and pointers handed out earlier
// must not be used afterwards. Uncached textures are untouched.
void CEngine::ClearTextures() {
    for (ResourceEntry& entry : textureCache)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    textureCache.clear();
}

void CEngine::ClearSounds() {
    for (ResourceEntry& entry : soundCache)
        if (entry.sound) entry.sound->release();
    soundCache.clear();
}

void CEngine::DrawFullScreen(SDL_Texture* texture) {
    int width = 0, height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    const SDL_Rect src{0, 0, width, height};
    const SDL_Rect dst{0, 0, logicalWidth, logicalHeight};
    SDL_RenderCopy(renderer, texture, &src, &dst);
}

namespace {

// One frame of a fade: one queued event is taken and dropped (input is lost
// while the logo shows), the picture drawn with the alpha, then a sleep. A
// termination signal is no event: it ends the game at the next fade frame.
void FadeFrame(CEngine& engine, SDL_Texture* picture, float alpha) {
    platform::EndOnTermination();
    SDL_PollEvent(&engine.event);
    // Both fade loops keep alpha within 0 to 255, so the narrowing cast cannot wrap.
    SDL_SetTextureAlphaMod(picture, static_cast<Uint8>(static_cast<int>(alpha)));
    SDL_RenderClear(engine.renderer);
    engine.DrawFullScreen(picture);
    SDL_RenderPresent(engine.renderer);
    platform::Delay(16);
}

}  // namespace

void CEngine::FadeIn(SDL_Texture* picture, float step) {
    SDL_PollEvent(&event);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    // The step must be positive or the loop never ends. With step 5 the alpha runs 0, 5, ... 250,
    // which makes 51 frames; 255 itself is not drawn.
    for (float alpha = 0.0f; 255.0f > alpha; alpha += step) FadeFrame(*this, picture, alpha);
}

void CEngine::FadeOut(SDL_Texture* picture, float step) {
    SDL_PollEvent(&event);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    // With step 5 the last frame is drawn at alpha 5, not 0, so a faint picture is still on screen
    // when this returns.
    for (float alpha = 255.0f; alpha > 0.0f; alpha -= step) FadeFrame(*this, picture, alpha);
}

void CEngine::UpdateRain() {
    // At most one drop is added per update, so the rain thickens gradually: a limit of 150 takes
    // at least 150 updates to reach.
    if (rainDrops.size() < rainLimit) {
        const int kind = std::rand() % 3;
        const int x = std::rand() % logicalWidth;
        const int y = std::rand() % 10;
        static const RainDrop kKinds[] = {{0, 0, 4, 28, 4}, {0, 0, 3, 20, 3}, {0, 0, 2, 10, 2}};
        RainDrop drop = kKinds[kind];
        drop.x = x;
        drop.y = y;
        rainDrops.push_back(drop);
    }
    for (size_t i = 0; i < rainDrops.size(); ++i) {
        RainDrop& drop = rainDrops[i];
        drop.y += drop.speed;
        // y is the drop's top edge. With a height of 28 and a window height of 720, the drop is
        // removed once y exceeds 748.
        if (drop.y > drop.h + windowHeight) {
            // The drop moved into this place waits for the next update.
            drop = rainDrops.back();
            rainDrops.pop_back();
        }
    }
}

void CEngine::DrawRain() {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 50);
    for (const RainDrop& drop : rainDrops) {
        const SDL_Rect rect{drop.x, drop.y, drop.w, drop.h};
        SDL_RenderFillRect(renderer, &rect);
    }
    // SDL_RenderClear fills with the current draw colour, so the grey set in Init is put back;
    // otherwise the next clear would use the rain's white.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 64, 64, 64, 255);
}
