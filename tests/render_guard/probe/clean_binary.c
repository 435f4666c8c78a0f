// Draws with render names that the game's render module defines.
#include <SDL.h>

int main(int argc, char** argv) {
    (void)argv;
    if (argc > 1) SDL_RenderPresent(SDL_CreateRenderer(NULL, -1, 0));
    return 0;
}
