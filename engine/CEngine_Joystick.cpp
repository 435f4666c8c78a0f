// The one open game controller and its rumble device.
#include "engine/CEngine.h"
#include "platform/Seams.h"

void CEngine::OpenJoystick(int32_t deviceIndex) {
    joystick = SDL_JoystickOpen(deviceIndex);
    joystickId = SDL_JoystickInstanceID(joystick);
    joystickOpen = true;
    if (!joystick) {
        joystickOpen = false;
        return;
    }
    // A controller without a rumble device gives no haptic handle here.
    platform::Seams& seams = platform::seams();
    SDL_Haptic* device = seams.hapticOpen(joystick);
    if (!device) return;
    haptic = device;
    if (seams.rumbleInit(haptic) != 0) {
        seams.hapticClose(haptic);
        haptic = nullptr;
        return;
    }
    seams.rumblePlay(haptic, 0.35f, 500);
}

void CEngine::CloseJoystick() {
    if (!joystickOpen) return;
    joystickOpen = false;
    if (haptic) {
        platform::seams().hapticClose(haptic);
        haptic = nullptr;
    }
    SDL_JoystickClose(joystick);
}
