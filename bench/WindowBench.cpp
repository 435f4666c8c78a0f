// What a player gets: the real game's screens in a real X window (a private
// Xvfb). For each screen: the frames a second that the real frame loop shows
// with its pacing; then, frame by frame as the loop runs them but without its
// pacing wait, the whole frame (clear, update, render, present), the present
// alone, and the processor time the frame cost the game's process (its own
// thread, the GL rasterizer's threads and the audio mixer).
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/StopSignal.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/FrameLoop.h"
#include "engine/InputState.h"
#include "engine/ScreenSwitch.h"
#include "engine/StartUp.h"
#include "game/CLevelManager.h"
#include "menu/CMenuManager.h"
#include "menu/CMenuPage.h"
#include "tests/e2e/XServer.h"

namespace {

constexpr const char* kProbeEnv = "QV_BENCH_WINDOW_PROBE";
constexpr int kWarmFrames = 30;     // first frames of a screen: programs and pictures settle
constexpr int kLevelFrames = 300;   // five seconds of play at 60 frames a second
constexpr int kMenuFrames = 240;
constexpr int kMapFrames = 120;
constexpr double kPacedMillis = 3000;  // wall time of each screen's paced run

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time of the whole process so far, all threads, in ms.
double ProcessCpuMillis() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// The real frame loop on the real clock, its pacing wait included: each
// RunFrame presents once, so frames counted over the wall time are the
// presents a player sees each second.
double PacedFramesPerSecond(FrameLoop& loop) {
    // The loop's last frame ended before the unpaced frames, so the first
    // two frames here would not wait.
    for (int i = 0; i < 2; ++i) loop.RunFrame();
    const auto t0 = Clock::now();
    int presents = 0;
    double elapsed = 0;
    while (elapsed < kPacedMillis) {
        bench::CheckStop();
        loop.RunFrame();
        ++presents;
        elapsed = Millis(Clock::now() - t0);
    }
    return presents * 1000 / elapsed;
}

// One screen's frames (clear, update, render and present, as the frame loop
// does them) with no wait between them, then its paced frame rate.
void MeasureScreen(FrameLoop& loop, const std::string& screen, int frames, std::vector<BenchResult>& out) {
    SDL_Renderer* renderer = loop.engine->renderer;
    auto frame = [&](double* whole, double* present) {
        const auto t0 = Clock::now();
        SDL_RenderClear(renderer);
        loop.current->Update();
        loop.current->Render();
        const auto t1 = Clock::now();
        SDL_RenderPresent(renderer);
        const auto t2 = Clock::now();
        if (whole) *whole = Millis(t2 - t0);
        if (present) *present = Millis(t2 - t1);
    };
    for (int i = 0; i < kWarmFrames; ++i) frame(nullptr, nullptr);
    bench::CheckStop();
    std::vector<double> whole(frames), present(frames);
    const double cpu0 = ProcessCpuMillis();
    for (int i = 0; i < frames; ++i) {
        bench::CheckStop();
        frame(&whole[i], &present[i]);
    }
    const double cpu = (ProcessCpuMillis() - cpu0) / frames;
    out.push_back({"window", screen + ": frames per second, paced", PacedFramesPerSecond(loop), "1/s"});
    out.push_back({"window", screen + ": whole frame, median", Percentile(whole, 0.5), "ms"});
    out.push_back({"window", screen + ": whole frame, 95th percentile", Percentile(whole, 0.95), "ms"});
    out.push_back({"window", screen + ": present, median", Percentile(present, 0.5), "ms"});
    out.push_back({"window", screen + ": processor time per frame", cpu, "ms"});
}

// One frame of the real loop with its wait skipped, so that a raised done
// flag goes through the game's own screen switch.
void SwitchFrame(FrameLoop& loop) {
    loop.t = 16;
    loop.RunFrame();
}

// From the menu to a level through its world map, as a player picks it.
void StartLevel(FrameLoop& loop, int page, int node) {
    CMenuManager* menu = g_screenSwitch.menu;
    menu->page = page;
    menu->pages[page]->selectedNode = node;
    loop.engine->input->confirm = 1;
    SwitchFrame(loop);
}

}  // namespace

// The probe: only in the child process that the window group starts.
QV_BENCH(window_probe) {
    if (!std::getenv(kProbeEnv)) return;
    FrameLoop* loop = StartUp(false);
    InputState* input = loop->engine->input;

    // The logo's fade, which sleeps 16 ms after each of its 213 frames.
    SDL_Texture* logo = loop->engine->LoadTexture(g_menuPackage, "pelloxa_logo.png", false);
    const auto fade0 = Clock::now();
    loop->engine->FadeIn(logo, 1.2f);
    out.push_back({"window", "logo fade-in: frame with its 16 ms sleep, mean", Millis(Clock::now() - fade0) / 213, "ms"});
    SDL_DestroyTexture(logo);

    MeasureScreen(*loop, "main menu", kMenuFrames, out);
    for (int page = 2; page <= 7; ++page) {
        g_screenSwitch.menu->page = page;
        MeasureScreen(*loop, "world map " + std::to_string(page - 1), kMapFrames, out);
    }
    // The demonstration levels by world map and node; the player swims right.
    const struct {
        int level, page, node;
    } levels[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {6, 3, 0}, {12, 4, 0}};
    for (auto& l : levels) {
        StartLevel(*loop, l.page, l.node);
        input->right = 1;
        MeasureScreen(*loop, "level " + std::to_string(l.level), kLevelFrames, out);
        input->right = 0;
        g_levelManager->done = true;
        SwitchFrame(*loop);
    }
    std::fflush(stdout);
}

QV_BENCH(window) {
    if (std::getenv(kProbeEnv)) return;
    if (!std::filesystem::exists("../media/level.pkg")) {
        std::fprintf(stderr, "window bench: the content has not been built\n");
        return;
    }
    XServer server;
    if (!server.Start(1280, 720)) {
        std::fprintf(stderr, "window bench: no X server (Xvfb) could be started\n");
        return;
    }
    std::fprintf(stderr, "window bench: X server on %s\n", server.display().c_str());
    const std::vector<BenchResult> figures = RunGroupInChild(
        "window_probe", {{kProbeEnv, "1"}, {"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}});
    if (figures.empty()) std::fprintf(stderr, "window bench: the game's window did not run\n");
    out.insert(out.end(), figures.begin(), figures.end());
}
