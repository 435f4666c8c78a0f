#pragma once
#include <SDL.h>

// One entry of the driver list: its create function and its info.
struct SDL_RenderDriver {
    SDL_Renderer* (*CreateRenderer)(SDL_Window* window, Uint32 flags);
    SDL_RendererInfo info;
};
