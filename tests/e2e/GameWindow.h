#pragma once
#include <SDL.h>

#include <X11/Xlib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// A surface in SDL_PIXELFORMAT_RGBA32 (null stays null); the likeness
// measures below read that format directly.
Surface AsRgba(SDL_Surface* picture);

class WindowWatch;

// The game's window on the test's X server, reached from outside the game:
// key events through xdotool (the XTEST extension), pictures read from the X
// server in this process, the close request as a window-manager message.
// An xdotool run that fails is a failure of the test that names it.
class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Looks for a window with this title on DISPLAY, up to the bound; false when none shows.
    bool Find(const char* title, int boundMs);
    // Gives the window the keyboard focus, as a window manager would on a click.
    void Focus();
    // A press and release of an X key name ("Return", "Escape", "Left", ...).
    void Tap(const char* key);
    // A key held down, and let go.
    void Press(const char* key);
    void Release(const char* key);
    // A picture of the window's contents now (null when the window cannot be read).
    Surface Grab();
    // A picture of the window's contents, also kept as <folder>/<name>.png.
    Surface Shot(const std::string& folder, const std::string& name);
    // Keeps a picture as <folder>/<name>.png.
    static void Save(SDL_Surface* picture, const std::string& folder, const std::string& name);
    // Pictures taken on a thread of their own until the watch ends; see WindowWatch.
    std::unique_ptr<WindowWatch> Watch(std::function<std::string(SDL_Surface*)> sort);
    // Asks the window to close (WM_DELETE_WINDOW), as a window manager's close button does.
    bool RequestClose();

private:
    std::string id_;
    Display* display_ = nullptr;
};

// Pictures of a window taken one after another, as fast as the X server hands
// them over, on a thread with its own connection, so that a screen shown for
// a fraction of a second is seen whatever the test's own thread is doing.
// Each picture is sorted; one whose sort differs from the picture before is kept.
class WindowWatch {
public:
    struct Seen {
        std::string state;
        Surface picture;
    };
    WindowWatch(Window window, std::function<std::string(SDL_Surface*)> sort);
    ~WindowWatch();
    // Waits until a picture sorted as `state` was kept, up to the bound.
    bool WaitFor(const std::string& state, int boundMs);
    // Ends the watch; the pictures kept, in the order they were taken.
    std::vector<Seen> Stop();

private:
    void Run(Window window);

    std::function<std::string(SDL_Surface*)> sort_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::thread thread_;
};

// The fraction of pixels, over the part of `shot` covered by `picture` placed
// at (x, y), whose colour differs by at most `tolerance` in every channel;
// with `step` above 1 only every step-th pixel of every step-th row is looked at.
double Likeness(SDL_Surface* shot, SDL_Surface* picture, int x = 0, int y = 0, int tolerance = 12, int step = 1);
// Where the part `frame` of `picture` looks most like `shot`, searched over
// the top-left positions in `area` every `step` pixels; the likeness found
// goes to *score.
SDL_Point FindPicture(SDL_Surface* shot, SDL_Surface* picture, SDL_Rect frame, SDL_Rect area, int step,
                      double* score);
