#include "GameWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/LoadPNG.h"

namespace {

// Runs a command line and returns its standard output.
std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

void FreeSurface(SDL_Surface* s) { SDL_FreeSurface(s); }

// The pixel at (x, y) of a surface as 8-bit RGB.
void PixelAt(SDL_Surface* s, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    const int bpp = s->format->BytesPerPixel;
    uint32_t value = 0;
    for (int i = 0; i < bpp; ++i) value |= static_cast<uint32_t>(row[x * bpp + i]) << (8 * i);
    SDL_GetRGBA(value, s->format, r, g, b, a);
}

}  // namespace

bool GameWindow::Find(const char* title, int boundMs) {
    for (int waited = 0; waited <= boundMs; waited += 50) {
        std::string out = Capture(std::string("xdotool search --name '^") + title + "$' 2>/dev/null");
        if (!out.empty()) {
            id_ = out.substr(0, out.find('\n'));
            return true;
        }
        usleep(50000);
    }
    return false;
}

void GameWindow::Focus() { Capture("xdotool windowfocus --sync " + id_ + " 2>&1"); }

void GameWindow::Tap(const char* key) { Capture(std::string("xdotool key --delay 120 ") + key); }

void GameWindow::Hold(const char* key, int ms) {
    Capture(std::string("xdotool keydown ") + key);
    usleep(static_cast<useconds_t>(ms) * 1000);
    Capture(std::string("xdotool keyup ") + key);
}

GameWindow::Surface GameWindow::Shot(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name + ".png";
    Capture("import -window " + id_ + " " + path + " 2>&1");
    SDL_Surface* picture = nullptr;
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
        picture = LoadPNG(file);
        SDL_RWclose(file);
    }
    return Surface(picture, FreeSurface);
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
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return sent != 0;
}

double Likeness(SDL_Surface* shot, SDL_Surface* picture, int x, int y, int tolerance) {
    if (!shot || !picture) return 0;
    long same = 0, total = 0;
    for (int py = 0; py < picture->h; ++py) {
        for (int px = 0; px < picture->w; ++px) {
            const int sx = x + px, sy = y + py;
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
            PixelAt(picture, frame.x + x, frame.y + y, &r, &g, &b, &a);
            if (a >= 250) texels.push_back({x, y, r, g, b});
        }
    SDL_Point best{area.x, area.y};
    *score = 0;
    if (texels.empty()) return best;
    for (int y = area.y; y < area.y + area.h; y += step) {
        for (int x = area.x; x < area.x + area.w; x += step) {
            long same = 0;
            for (const Texel& t : texels) {
                const int sx = x + t.x, sy = y + t.y;
                if (sx < 0 || sy < 0 || sx >= shot->w || sy >= shot->h) continue;
                uint8_t r, g, b, a;
                PixelAt(shot, sx, sy, &r, &g, &b, &a);
                same += std::abs(r - t.r) <= 40 && std::abs(g - t.g) <= 40 && std::abs(b - t.b) <= 40;
            }
            const double s = static_cast<double>(same) / texels.size();
            if (s > *score) {
                *score = s;
                best = {x, y};
            }
        }
    }
    return best;
}
