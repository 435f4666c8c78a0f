// A library over the render module, as the game's own libraries are.
#include <SDL.h>

SDL_Renderer* probe_game_renderer(SDL_Window* window) { return SDL_CreateRenderer(window, -1, 0); }
