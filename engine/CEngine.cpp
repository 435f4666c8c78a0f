#include "engine/CEngine.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>

#include "engine/GameSettings.h"
#include "game/CCollisionCallback.h"
#include "platform/Seams.h"
#include "platform/VideoDriver.h"
#include "platform/audio/AudioEngine.h"

namespace {

// Start-up cannot go on without a window or a renderer: say why and stop.
[[noreturn]] void StartupFailed(const char* what, const char* why) {
    std::printf("%s: %s\n", what, why);
    std::fflush(stdout);
    platform::Exit(1);
}

float VolumeOf(int32_t percent) {
    return std::clamp(static_cast<float>(percent) / 100.0f, 0.0f, 1.0f);
}

}  // namespace

CEngine::CEngine() {
    textureCache.clear();
    soundCache.clear();
    rainDrops.clear();
    Init();
}

void CEngine::Init() {
    logicalWidth = 1280;
    logicalHeight = 720;
    windowWidth = g_settings.windowWidth;
    windowHeight = g_settings.windowHeight;

    SDL_Init(SDL_INIT_TIMER | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC);

    // The 2D renderer never tests depth: a window without a depth buffer
    // lets a software rasterizer drop whatever a full-screen opaque copy
    // covers, instead of drawing it. The attribute needs the video part,
    // which the window would start anyway.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // Without a display SDL runs on a driver that shows nothing: a window
    // there would be one no one can see, so it counts as one not made.
    if (platform::FellBackToInvisibleVideo())
        StartupFailed("Failed to create the window",
                      "no display was found (DISPLAY or WAYLAND_DISPLAY names the one to use, "
                      "SDL_VIDEODRIVER a video driver)");

    if (g_settings.fullscreen)
        window = SDL_CreateWindow("Quorvane Game", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  logicalWidth, logicalHeight,
                                  SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_OPENGL);
    else
        window = SDL_CreateWindow("Quorvane Game", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  windowWidth, windowHeight, SDL_WINDOW_OPENGL);
    if (!window) StartupFailed("Failed to create the window", SDL_GetError());

    SDL_SetHint("SDL_RENDER_SCALE_QUALITY", "1");
    SDL_SetHint("SDL_RENDER_OPENGL_SHADERS", "1");
    SDL_SetHint("SDL_RENDER_DRIVER", "opengl");

    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (g_settings.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) StartupFailed("Failed to create the renderer", SDL_GetError());
    SDL_RenderSetLogicalSize(renderer, 1280, 720);

    if (FMOD_System_Create(&fmodSystem) != FMOD_OK) platform::Exit(-1);
    int drivers = 0;
    if (fmodSystem->getNumDrivers(&drivers) != FMOD_OK) platform::Exit(-1);
    if (drivers == 0) fmodSystem->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
    fmodSystem->init(100, FMOD_INIT_NORMAL, nullptr);
    fmodSystem->createChannelGroup(nullptr, &musicGroup);
    fmodSystem->createChannelGroup(nullptr, &effectsGroup);
    if (musicGroup) musicGroup->setVolume(VolumeOf(g_settings.musicVolume));
    if (effectsGroup) effectsGroup->setVolume(VolumeOf(g_settings.soundVolume));

    input = new InputState();
    joystickOpen = false;
    joystick = nullptr;
    haptic = nullptr;
    joystickId = 0;

    // SDL queues one device-added event per controller present at start;
    // the first one names the controller to open.
    if (SDL_NumJoysticks() >= 1) {
        int deviceIndex = 0;
        if (SDL_PollEvent(&event) && event.type == SDL_JOYDEVICEADDED) deviceIndex = event.jdevice.which;
        OpenJoystick(deviceIndex);
    }

    rainLimit = 150;

    world = new b2World(b2Vec2(0.0f, 0.0f));
    world->SetContactListener(new CCollisionCallback());

    SDL_SetRenderDrawColor(renderer, 64, 64, 64, 255);
    SDL_ShowCursor(SDL_DISABLE);
}
