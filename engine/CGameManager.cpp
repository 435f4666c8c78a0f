/*
 * Turns SDL events into the flags of the engine's one InputState, which keys, buttons and stick
 * all write. PollInput takes one event and offers it to the controller handling while a controller
 * is open, then to the keyboard handling. Flags keep their value between events, so they tell what
 * is held down, not what was just pressed.
 */
#include "engine/CGameManager.h"

#include <cstdio>

#include "engine/CEngine.h"
#include "platform/Seams.h"

namespace {

// Null means the key drives no flag, so the result must be tested before writing.
uint8_t* KeyFlag(InputState& input, SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: case SDLK_a: return &input.left;
        case SDLK_RIGHT: case SDLK_d: return &input.right;
        case SDLK_UP: case SDLK_w: return &input.up;
        case SDLK_DOWN: case SDLK_s: return &input.down;
        case SDLK_ESCAPE: return &input.back;
        case SDLK_RETURN: case SDLK_SPACE: return &input.confirm;
        default: return nullptr;
    }
}

uint8_t* ButtonFlag(InputState& input, int button) {
    switch (button) {
        case 0: return &input.up;
        case 1: return &input.down;
        case 2: return &input.left;
        case 3: return &input.right;
        case 4: return &input.back;
        case 10: return &input.confirm;
        default: return nullptr;
    }
}

// Values from -8000 to 8000 count as centred.
constexpr int kDeadZone = 8000;

// One axis drives a pair of flags; leaving one side does not clear the other,
// only coming back to the centre clears both.
void DriveAxis(int value, uint8_t& low, uint8_t& high) {
    if (value < -kDeadZone)
        low = 1;
    else if (value > kDeadZone)
        high = 1;
    else
        low = high = 0;
}

}  // namespace

void CGameManager::HandleKeyboard(SDL_Event* event) {
    InputState& input = *engine->input;
    switch (event->type) {
        case SDL_QUIT:
            platform::Exit(0);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeated key-downs set the flag again; releasing either key of a pair clears it.
            if (uint8_t* flag = KeyFlag(input, event->key.keysym.sym))
                *flag = event->type == SDL_KEYDOWN ? 1 : 0;
            break;
        default:
            break;
    }
}

void CGameManager::PollInput() {
    if (SDL_PollEvent(&engine->event)) {
        if (engine->joystickOpen) HandleJoystick(&engine->event);
        // Runs for controller events too; without a controller this is the call that sees
        // SDL_QUIT.
        HandleKeyboard(&engine->event);
    }
}

void CGameManager::HandleJoystick(SDL_Event* event) {
    InputState& input = *engine->input;
    switch (event->type) {
        case SDL_QUIT:
            platform::Exit(0);
        case SDL_JOYAXISMOTION:
            if (event->jaxis.axis == 0) DriveAxis(event->jaxis.value, input.left, input.right);
            // SDL's vertical axis grows downwards, so the low side is up.
            if (event->jaxis.axis == 1) DriveAxis(event->jaxis.value, input.up, input.down);
            break;
        case SDL_JOYBUTTONDOWN:
            std::printf("%d\n", event->jbutton.button);
            if (uint8_t* flag = ButtonFlag(input, event->jbutton.button)) *flag = 1;
            break;
        case SDL_JOYBUTTONUP:
            if (uint8_t* flag = ButtonFlag(input, event->jbutton.button)) *flag = 0;
            break;
        case SDL_JOYDEVICEADDED:
            // Only one controller is held: the old handles must be closed before OpenJoystick
            // overwrites them.
            if (engine->joystickOpen) engine->CloseJoystick();
            engine->OpenJoystick(event->jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            // For a removal SDL gives the instance id, not the device index it gives for an
            // addition, hence the comparison with joystickId. Unplugging some other controller
            // changes nothing.
            if (engine->joystickOpen && engine->joystickId == event->jdevice.which) engine->CloseJoystick();
            break;
        default:
            break;
    }
}
