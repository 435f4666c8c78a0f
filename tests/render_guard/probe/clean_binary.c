// Uses libSDL2 but none of its render names.
#include <SDL.h>

int main(int argc, char** argv) {
    (void)argv;
    return argc > 1 ? (int)SDL_GetTicks() : 0;
}
