#pragma once
#include <SDL.h>

#include <memory>
#include <string>

// The game's window on the test's X server, reached from outside the game:
// key events through xdotool (the XTEST extension), pictures through
// ImageMagick's import, the close request as a window-manager message.
class GameWindow {
public:
    using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

    // Looks for a window with this title on DISPLAY, up to the bound; false when none shows.
    bool Find(const char* title, int boundMs);
    // Gives the window the keyboard focus, as a window manager would on a click.
    void Focus();
    // A press and release of an X key name ("Return", "Escape", "Left", ...).
    void Tap(const char* key);
    // Holds a key down for about the given time.
    void Hold(const char* key, int ms);
    // A picture of the window's contents, also kept as <folder>/<name>.png.
    Surface Shot(const std::string& folder, const std::string& name);
    // Asks the window to close (WM_DELETE_WINDOW), as a window manager's close button does.
    bool RequestClose();

private:
    std::string id_;
};

// The fraction of pixels, over the part of `shot` covered by `picture` placed
// at (x, y), whose colour differs by at most `tolerance` in every channel.
double Likeness(SDL_Surface* shot, SDL_Surface* picture, int x = 0, int y = 0, int tolerance = 12);
// Where the part `frame` of `picture` looks most like `shot`, searched over
// the top-left positions in `area` every `step` pixels; the likeness found
// goes to *score.
SDL_Point FindPicture(SDL_Surface* shot, SDL_Surface* picture, SDL_Rect frame, SDL_Rect area, int step,
                      double* score);
