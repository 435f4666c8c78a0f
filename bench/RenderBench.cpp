// Copies per second on the render module: small blended sprites and
// full-screen pictures, as the game draws them, on a 1280x720 window.
#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "bench/Bench.h"
#include "bench/StopSignal.h"

namespace {

// Returns null when the surface or the texture cannot be made. The texture belongs to the renderer
// and goes with it.
SDL_Texture* MakePicture(SDL_Renderer* renderer, int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes, so the row offset is added to a byte pointer before the cast to
        // pixels.
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        // Alpha is 0x80, about half, so each copy must really blend; red follows the column and
        // green the row, both wrapping at 256. At x = 300, y = 10 the pixel is 0x802C0A40.
        for (int x = 0; x < w; ++x) row[x] = 0x80000000u | Uint32(x & 0xFF) << 16 | Uint32(y & 0xFF) << 8 | 0x40;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// Runs the copies in rounds until at least half a second has passed; each
// round ends with a one-pixel read-back, so GL has finished the work counted.
double CopiesPerSecond(SDL_Renderer* renderer, SDL_Texture* t, int w, int h, int perRound)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    long copies = 0;
    double seconds = 0;
    Uint32 pixel;
    const SDL_Rect one = {0, 0, 1, 1};
    while (seconds < 0.5) {
        bench::CheckStop();
        SDL_RenderClear(renderer);
        for (int i = 0; i < perRound; ++i) {
            // The remainder keeps each copy inside the window, so w and h must not exceed 1280 and
            // 720. For 64x64, copy 33 lands at 1221 % 1217 = 4 and 759 % 657 = 102; a full-screen
            // picture always lands at 0, 0.
            const SDL_Rect dst = {(i * 37) % (1280 - w + 1), (i * 23) % (720 - h + 1), w, h};
            SDL_RenderCopy(renderer, t, nullptr, &dst);
        }
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        copies += perRound;
        // Read after the read-back, so the wait counts. The last round may overshoot half a
        // second, hence the division by the real time: 6000 copies in 0.6 s give 10000 a second.
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return copies / seconds;
}

}  // namespace

QV_BENCH(render)
{
    // SDL counts these calls per subsystem, so the matching quit at the end leaves video running
    // if an earlier group still holds it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "render bench: %s\n", SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("render bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
    // Without a window the renderer stays null too, so both failures reach the same message below.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer) {
        SDL_RenderSetLogicalSize(renderer, 1280, 720);
        SDL_SetRenderDrawColor(renderer, 64, 64, 64, 255);
        SDL_Texture* sprite = MakePicture(renderer, 64, 64);
        SDL_Texture* screen = MakePicture(renderer, 1280, 720);
        if (sprite && screen) {
            // A round is 2000 small copies or 20 large ones, about 8 and 18 million pixels, so its
            // single read-back weighs little.
            out.push_back({"render", "64x64 blended sprite copies", CopiesPerSecond(renderer, sprite, 64, 64, 2000), "1/s"});
            out.push_back({"render", "1280x720 full-screen copies", CopiesPerSecond(renderer, screen, 1280, 720, 20), "1/s"});
        } else {
            std::fprintf(stderr, "render bench: %s\n", SDL_GetError());
        }
        SDL_DestroyRenderer(renderer);
    } else {
        std::fprintf(stderr, "render bench: %s\n", SDL_GetError());
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
