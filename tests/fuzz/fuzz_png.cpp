// The PNG decoder over any bytes.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "engine/LoadPNG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // SDL refuses a memory stream of size 0, so an empty input ends here without reaching the
    // decoder.
    if (!rw) return 0;
    if (SDL_Surface* picture = LoadPNG(rw)) SDL_FreeSurface(picture);
    SDL_RWclose(rw);
    return 0;
}
