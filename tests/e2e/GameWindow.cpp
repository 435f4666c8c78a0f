// GoogleTest before the X headers: their macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "GameWindow.h"

#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/FixtureFiles.h"

namespace {

// Runs a command line and returns what it wrote, its error output included;
// its exit status goes to *status (-1 when it could not be run).
std::string Capture(const std::string& command, int* status) {
    std::string out;
    *status = -1;
    // The error output is merged into the same pipe, which lets Find tell a search that found
    // nothing (no text at all) from one that went wrong and said why.
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        const int wait = pclose(p);
        // A command ended by a signal is reported as a shell would: signal 9 gives 137. When
        // pclose itself fails, the status stays -1.
        if (wait != -1) *status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
    }
    return out;
}

// Runs a command line; one that fails is a failure of the test, named.
void Run(const std::string& command) {
    int status;
    const std::string out = Capture(command, &status);
    // ADD_FAILURE marks the test as failed but lets it run on, so a key that could not be sent
    // does not end the test at this point.
    if (status != 0) ADD_FAILURE() << "\"" << command << "\" ended with status " << status << ": " << out;
}

void FreeSurface(SDL_Surface* s) { SDL_FreeSurface(s); }

// A window that went away is no reason to end the test process: a read of it
// then just gives no picture.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The lowest bit of a channel mask.
int ShiftOf(unsigned long mask) {
    // A red mask of 0xFF0000 gives 16 and a blue mask of 0xFF gives 0. The loop's test for a zero
    // mask keeps it from running for ever.
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// The window's contents as the X server holds them, as RGBA32.
Surface GrabWindow(Display* display, Window window) {
    // The deleter is a function pointer, so even a null Surface has to be given one.
    Surface none(nullptr, FreeSurface);
    XWindowAttributes attributes;
    if (!display || !XGetWindowAttributes(display, window, &attributes)) return none;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return none;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, SDL_PIXELFORMAT_RGBA32);
    const int rs = ShiftOf(image->red_mask), gs = ShiftOf(image->green_mask), bs = ShiftOf(image->blue_mask);
    // When the surface could not be made, the loop is skipped but the X image is still freed, and
    // the caller gets null.
    for (int y = 0; out && y < image->height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // With a red mask of 0xFF0000, the pixel 0x336699 leaves 0x33 here after the shift by
            // 16.
            row[4 * x] = static_cast<uint8_t>((p & image->red_mask) >> rs);
            row[4 * x + 1] = static_cast<uint8_t>((p & image->green_mask) >> gs);
            row[4 * x + 2] = static_cast<uint8_t>((p & image->blue_mask) >> bs);
            // Every pixel is made opaque, so a grabbed picture can itself serve as the picture
            // searched for: the measures below skip pixels with an alpha under 250.
            row[4 * x + 3] = 255;
        }
    }
    XDestroyImage(image);
    return Surface(out, FreeSurface);
}

// The pixel at (x, y) of a surface as 8-bit RGBA.
void PixelAt(SDL_Surface* s, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, so they can be read
    // without SDL's help.
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) {
        const uint8_t* p = row + 4 * x;
        *r = p[0], *g = p[1], *b = p[2], *a = p[3];
        return;
    }
    const int bpp = s->format->BytesPerPixel;
    uint32_t value = 0;
    // The pixel's bytes are put together lowest first: 0x11, 0x22, 0x33 become 0x332211.
    // SDL_GetRGBA then splits the value by the surface's own format.
    for (int i = 0; i < bpp; ++i) value |= static_cast<uint32_t>(row[x * bpp + i]) << (8 * i);
    SDL_GetRGBA(value, s->format, r, g, b, a);
}

}  // namespace

Surface AsRgba(SDL_Surface* picture) {
    // The conversion makes a new surface, so the result is the caller's to own and the picture
    // passed in is neither changed nor freed.
    SDL_Surface* converted = picture ? SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    return Surface(converted, FreeSurface);
}

GameWindow::~GameWindow() {
    if (display_) XCloseDisplay(display_);
}

bool GameWindow::Find(const char* title, int boundMs) {
    // Xlib's own handler ends the process on an error. The handler is shared by the whole process,
    // so it also covers the connection a WindowWatch opens later.
    XSetErrorHandler(IgnoreXError);
    if (!display_) display_ = XOpenDisplay(nullptr);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    // The anchors ask for the whole title, not a part of it. xdotool reads the title as a regular
    // expression, and the shell sees it inside single quotes.
    const std::string command = std::string("xdotool search --name '^") + title + "$'";
    do {
        int status;
        std::string out = Capture(command, &status);
        if (status == 0 && !out.empty()) {
            // xdotool writes one window id per line; the first is kept when several windows match.
            id_ = out.substr(0, out.find('\n'));
            return display_ != nullptr;
        }
        // A search that finds nothing ends with 1 and says nothing; anything
        // else (no display, no xdotool) will not get better by waiting.
        if (status != 1 || !out.empty()) {
            ADD_FAILURE() << "\"" << command << "\" ended with status " << status << ": " << out;
            return false;
        }
        // The search is made before the time is checked, so even a bound of 0 looks once.
        usleep(50000);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

void GameWindow::Focus() { Run("xdotool windowfocus --sync " + id_); }

void GameWindow::Tap(const char* key) { Run(std::string("xdotool key --delay 120 ") + key); }

void GameWindow::Press(const char* key) { Run(std::string("xdotool keydown ") + key); }

void GameWindow::Release(const char* key) { Run(std::string("xdotool keyup ") + key); }

// The id is kept as xdotool's decimal text and turned into a number for Xlib on each use.
Surface GameWindow::Grab() { return GrabWindow(display_, std::strtoul(id_.c_str(), nullptr, 10)); }

Surface GameWindow::Shot(const std::string& folder, const std::string& name) {
    Surface picture = Grab();
    Save(picture.get(), folder, name);
    return picture;
}

void GameWindow::Save(SDL_Surface* picture, const std::string& folder, const std::string& name) {
    Surface rgba = AsRgba(picture);
    if (!rgba) return;
    // The encoder gets rows with no gap between them, while a surface's rows are pitch bytes
    // apart, which may be more than four times the width. Hence the copy row by row.
    std::vector<uint8_t> bytes(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                    bytes.begin() + static_cast<long>(y) * rgba->w * 4);
    const std::string png = testsupport::EncodeRgbaPng(rgba->w, rgba->h, bytes);
    if (FILE* file = std::fopen((folder + "/" + name + ".png").c_str(), "wb")) {
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
    }
}

std::unique_ptr<WindowWatch> GameWindow::Watch(std::function<std::string(SDL_Surface*)> sort) {
    return std::make_unique<WindowWatch>(std::strtoul(id_.c_str(), nullptr, 10), std::move(sort));
}

bool GameWindow::RequestClose() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window window = std::strtoul(id_.c_str(), nullptr, 10);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window, which is the game.
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    // A nonzero status says only that the event could be sent, not that the game has acted on it.
    return sent != 0;
}

// The thread starts running here, so thread_ has to stay the last member declared: the flag, the
// mutex and the list it uses are then already built.
WindowWatch::WindowWatch(Window window, std::function<std::string(SDL_Surface*)> sort)
    : sort_(std::move(sort)), thread_([this, window] { Run(window); }) {}

// A std::thread destroyed while joinable ends the process, so the watch is always stopped first;
// after an earlier Stop this does no harm.
WindowWatch::~WindowWatch() { Stop(); }

void WindowWatch::Run(Window window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    std::string last;
    while (!stop_) {
        Surface picture = GrabWindow(display, window);
        if (!picture) continue;
        // The sort function runs on the watch's thread, so whatever it shares with the test needs
        // its own guarding.
        std::string state = sort_(picture.get());
        // Sorts A, A, B, A keep three pictures: A, B, A. Since last starts empty, a first picture
        // sorted as the empty string is not kept.
        if (state == last) continue;
        last = state;
        // The lock is taken only to add to the list, so a slow grab or sort does not hold up
        // WaitFor.
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back({std::move(state), std::move(picture)});
    }
    XCloseDisplay(display);
}

bool WindowWatch::WaitFor(const std::string& state, int boundMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    do {
        {
            // The whole list is searched, so a state that came and went before the call counts
            // too. The inner block lets go of the lock before the sleep.
            std::lock_guard<std::mutex> lock(mutex_);
            for (const Seen& s : seen_)
                if (s.state == state) return true;
        }
        usleep(10000);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

std::vector<WindowWatch::Seen> WindowWatch::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    // The pictures pass to the caller, so a WaitFor after this finds none of them.
    return std::move(seen_);
}

double Likeness(SDL_Surface* shot, SDL_Surface* picture, int x, int y, int tolerance, int step) {
    if (!shot || !picture) return 0;
    long same = 0, total = 0;
    for (int py = 0; py < picture->h; py += step) {
        for (int px = 0; px < picture->w; px += step) {
            const int sx = x + px, sy = y + py;
            // Pixels that fall outside the shot are left out of the total, so a picture half off
            // the edge can still score 1.
            if (sx < 0 || sy < 0 || sx >= shot->w || sy >= shot->h) continue;
            uint8_t r1, g1, b1, a1, r2, g2, b2, a2;
            PixelAt(picture, px, py, &r2, &g2, &b2, &a2);
            if (a2 < 250) continue;   // only the picture's opaque pixels say what must be there
            PixelAt(shot, sx, sy, &r1, &g1, &b1, &a1);
            ++total;
            same += std::abs(r1 - r2) <= tolerance && std::abs(g1 - g2) <= tolerance &&
                    std::abs(b1 - b2) <= tolerance;
        }
    }
    return total ? static_cast<double>(same) / total : 0;
}

SDL_Point FindPicture(SDL_Surface* shot, SDL_Surface* picture, SDL_Rect frame, SDL_Rect area, int step,
                      double* score) {
    // The frame's opaque pixels, read once.
    struct Texel {
        int x, y;
        uint8_t r, g, b;
    };
    std::vector<Texel> texels;
    for (int y = 0; y < frame.h; ++y)
        for (int x = 0; x < frame.w; ++x) {
            uint8_t r, g, b, a;
            // The frame must lie inside the picture, as PixelAt checks no bounds.
            PixelAt(picture, frame.x + x, frame.y + y, &r, &g, &b, &a);
            if (a >= 250) texels.push_back({x, y, r, g, b});
        }
    SDL_Point best{area.x, area.y};
    *score = 0;
    if (texels.empty()) return best;
    for (int y = area.y; y < area.y + area.h; y += step) {
        // The far edge is not included: an area from 10, 20 wide, with a step of 8 tries 10, 18
        // and 26.
        for (int x = area.x; x < area.x + area.w; x += step) {
            long same = 0;
            for (const Texel& t : texels) {
                const int sx = x + t.x, sy = y + t.y;
                // Unlike in Likeness, a pixel outside the shot counts as a miss, because the
                // division below is by all texels: with 100 of them, 40 outside and the rest
                // alike, the score is 0.6.
                if (sx < 0 || sy < 0 || sx >= shot->w || sy >= shot->h) continue;
                uint8_t r, g, b, a;
                PixelAt(shot, sx, sy, &r, &g, &b, &a);
                same += std::abs(r - t.r) <= 40 && std::abs(g - t.g) <= 40 && std::abs(b - t.b) <= 40;
            }
            const double s = static_cast<double>(same) / texels.size();
            // Only a strictly better score replaces the best, so among equals the topmost, then
            // leftmost, position wins. If nothing matches, the area's corner is returned with a
            // score of 0.
            if (s > *score) {
                *score = s;
                best = {x, y};
            }
        }
    }
    return best;
}
