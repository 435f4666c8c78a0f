// Takes a render name that the game's render module does not define.
#include <SDL.h>

int main(int argc, char** argv) {
    (void)argv;
    return argc > 1 && SDL_RenderGetWindow(NULL) != NULL;
}
