/*
 * Checks how keyboard and joystick events turn into the one-byte flags of InputState, and how
 * controllers are opened, replaced and closed. The first tests build SDL events by hand and pass
 * them straight to the handlers of a screen that does nothing else. The controller tests attach
 * SDL virtual joysticks and put recording fakes in the haptic seams. The tests share one engine,
 * so SetUp zeroes the flags, and the controller fixture also closes the joystick before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Fixtures.h"
#include "engine/CEngine.h"
#include "engine/CGameManager.h"
#include "platform/Seams.h"
#include "support/TestSupport.h"

namespace {

// Empty overrides leave only the inherited handlers and PollInput at work. The constructor sets
// the inherited engine pointer, through which Drain reaches the current event.
class TestScreen : public CGameManager {
public:
    explicit TestScreen(CEngine* e) { engine = e; }
    void Update() override {}
    void Render() override {}
    void Release(int) override {}
};

using Flag = uint8_t InputState::*;

// Sets the key symbol but no scancode, so the key table can only pass if the handler goes by the
// symbol.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}
SDL_Event ButtonEvent(Uint32 type, int button) {
    SDL_Event e{};
    e.type = type;
    e.jbutton.button = static_cast<Uint8>(button);
    return e;
}
// The value has to fit Sint16; the steps below use both ends, -32768 and 32767.
SDL_Event AxisEvent(int axis, int value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = static_cast<Uint8>(axis);
    e.jaxis.value = static_cast<Sint16>(value);
    return e;
}
// SDL gives which two meanings: a device index for SDL_JOYDEVICEADDED, an instance id for
// SDL_JOYDEVICEREMOVED. Callers must pass the right one.
SDL_Event DeviceEvent(Uint32 type, Sint32 which) {
    SDL_Event e{};
    e.type = type;
    e.jdevice.which = which;
    return e;
}

class Input : public testing::Test {
protected:
    // Overwrites the state inside the shared engine instead of replacing the object, so flags left
    // set by an earlier test cannot leak into this one.
    void SetUp() override {
        engine = &fixtures::SharedEngine();
        *engine->input = InputState{};
    }
    CEngine* engine = nullptr;
    InputState& input() { return *engine->input; }
};

TEST_F(Input, KeyTableSetsAndClearsFlags) {
    TestScreen screen(engine);
    // Pointers to members let one loop check different flags: input().*flag reads whichever field
    // the row names.
    const std::pair<SDL_Keycode, Flag> table[] = {
        {SDLK_LEFT, &InputState::left},  {SDLK_a, &InputState::left},        {SDLK_RIGHT, &InputState::right},
        {SDLK_d, &InputState::right},    {SDLK_UP, &InputState::up},         {SDLK_w, &InputState::up},
        {SDLK_DOWN, &InputState::down},  {SDLK_s, &InputState::down},        {SDLK_ESCAPE, &InputState::back},
        {SDLK_RETURN, &InputState::confirm}, {SDLK_SPACE, &InputState::confirm}};
    for (auto [key, flag] : table) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        SDL_Event down = KeyEvent(SDL_KEYDOWN, key), up = KeyEvent(SDL_KEYUP, key);
        screen.HandleKeyboard(&down);
        EXPECT_EQ(input().*flag, 1);
        screen.HandleKeyboard(&up);
        EXPECT_EQ(input().*flag, 0);
    }
    // Other keys and other events change nothing.
    SDL_Event other = KeyEvent(SDL_KEYDOWN, SDLK_q), motion{};
    motion.type = SDL_MOUSEMOTION;
    screen.HandleKeyboard(&other);
    screen.HandleKeyboard(&motion);
    // Reads six bytes starting at left as one array, so it depends on the flags lying next to each
    // other in InputState. They must be 0 here because the loop released each key it pressed.
    EXPECT_EQ(std::vector<uint8_t>(&input().left, &input().left + 6), std::vector<uint8_t>(6, 0));

    // Two keys of one flag: releasing either clears it; a repeat sets it again.
    SDL_Event arrow = KeyEvent(SDL_KEYDOWN, SDLK_LEFT), letter = KeyEvent(SDL_KEYDOWN, SDLK_a),
              letterUp = KeyEvent(SDL_KEYUP, SDLK_a);
    screen.HandleKeyboard(&arrow);
    screen.HandleKeyboard(&letter);
    // A flag is one byte, not a count of held keys: the two presses leave it at 1, and this single
    // release makes it 0 although the arrow is still down.
    screen.HandleKeyboard(&letterUp);
    EXPECT_EQ(input().left, 0);
    arrow.key.repeat = 1;
    screen.HandleKeyboard(&arrow);
    EXPECT_EQ(input().left, 1);
}

// The capture spans press and release, yet one line is expected, so the number is printed on the
// press only.
TEST_F(Input, ButtonTablePrintsEveryPressedButton) {
    TestScreen screen(engine);
    const std::pair<int, Flag> table[] = {{0, &InputState::up},   {1, &InputState::down},
                                          {2, &InputState::left}, {3, &InputState::right},
                                          {4, &InputState::back}, {10, &InputState::confirm}};
    for (auto [button, flag] : table) {
        SCOPED_TRACE(button);
        SDL_Event down = ButtonEvent(SDL_JOYBUTTONDOWN, button), up = ButtonEvent(SDL_JOYBUTTONUP, button);
        testing::internal::CaptureStdout();
        screen.HandleJoystick(&down);
        EXPECT_EQ(input().*flag, 1);
        screen.HandleJoystick(&up);
        EXPECT_EQ(input().*flag, 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::to_string(button) + "\n");
    }
    // Button 7 has no flag: its number is still printed, but no flag may change.
    SDL_Event seven = ButtonEvent(SDL_JOYBUTTONDOWN, 7);
    testing::internal::CaptureStdout();
    screen.HandleJoystick(&seven);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "7\n");
    EXPECT_EQ(std::vector<uint8_t>(&input().left, &input().left + 6), std::vector<uint8_t>(6, 0));
}

TEST_F(Input, AxesHaveADeadZoneWithBothEndsCentred) {
    TestScreen screen(engine);
    struct Step {
        int axis, value;
        uint8_t left, right, up, down;
    };
    // The steps build on each other, as the flags are not reset between them. The dead zone
    // includes -8000 and 8000; -8001 and 8001 are the first values outside it. Axis 2 changes
    // nothing, and centring axis 1 clears up and down but leaves the right flag that axis 0 set
    // four steps earlier.
    const Step steps[] = {
        {0, -9000, 1, 0, 0, 0}, {0, 9000, 1, 1, 0, 0},  // the other side is not cleared
        {0, 8000, 0, 0, 0, 0},  {0, -8001, 1, 0, 0, 0}, {0, -8000, 0, 0, 0, 0}, {0, 8001, 0, 1, 0, 0},
        {1, -8001, 0, 1, 1, 0}, {1, 32767, 0, 1, 1, 1}, {2, 0, 0, 1, 1, 1},     {1, 0, 0, 1, 0, 0},
        {0, -32768, 1, 1, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "axis " << s.axis << " value " << s.value);
        SDL_Event e = AxisEvent(s.axis, s.value);
        screen.HandleJoystick(&e);
        EXPECT_EQ(input().left, s.left);
        EXPECT_EQ(input().right, s.right);
        EXPECT_EQ(input().up, s.up);
        EXPECT_EQ(input().down, s.down);
    }
}

TEST_F(Input, QuitEndsTheProcessFromEitherHandler) {
    // While the trap is in place, a process exit is expected to arrive as an ExitCalled exception
    // carrying the exit code, so the test program survives it.
    testsupport::ExitTrap trap;
    TestScreen screen(engine);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (auto handler : {&CGameManager::HandleKeyboard, &CGameManager::HandleJoystick}) {
        try {
            (screen.*handler)(&quit);
            // Reached only when the handler returns normally. The failure is not fatal, so the
            // other handler is still tried.
            ADD_FAILURE() << "no exit";
        } catch (const testsupport::ExitCalled& e) {
            EXPECT_EQ(e.code, 0);
        }
    }
}

// Rumble through the seams, since virtual controllers have no haptic device.
struct RumbleLog {
    // Names of the haptic calls in the order they came. The members are static because the seams
    // take plain functions, with no object to log into.
    static inline std::vector<std::string> calls;
    // What Init reports; a negative value plays a device that cannot rumble.
    static inline int initResult = 0;
    static SDL_Haptic* Open(SDL_Joystick*) {
        calls.push_back("open");
        // Any non-null address will do as a handle, since the fakes ignore the pointer they are
        // given.
        return reinterpret_cast<SDL_Haptic*>(&initResult);
    }
    static void Close(SDL_Haptic*) { calls.push_back("close"); }
    static int Init(SDL_Haptic*) {
        calls.push_back("init");
        return initResult;
    }
    static int Play(SDL_Haptic*, float strength, uint32_t ms) {
        // std::to_string gives six decimals, so 0.35 becomes "0.350000" and is cut to "0.35".
        calls.push_back("play " + std::to_string(strength).substr(0, 4) + " " + std::to_string(ms));
        return 0;
    }
};

class Controllers : public Input {
protected:
    void SetUp() override {
        Input::SetUp();
        // The offscreen window never has focus; controller events must still come.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Comes before the fakes are installed, so a haptic device left open is closed by the
        // functions in place until now and leaves no entry in the log.
        engine->CloseJoystick();
        RumbleLog::calls.clear();
        RumbleLog::initResult = 0;
        platform::Seams& s = platform::seams();
        s.hapticOpen = &RumbleLog::Open;
        s.hapticClose = &RumbleLog::Close;
        s.rumbleInit = &RumbleLog::Init;
        s.rumblePlay = &RumbleLog::Play;
    }
    void TearDown() override {
        // Must run while the fakes are still installed: the open haptic handle may be the address
        // of an int, which the real close function could not take.
        engine->CloseJoystick();
        for (int index : attached) SDL_JoystickDetachVirtual(index);
        platform::ResetSeams();
    }
    int Attach() {
        // Two axes, 11 buttons and no hats, so button 10, the confirm button, is the last one that
        // exists.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 11, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        attached.insert(attached.begin(), index);  // detach the newest first, keeping indices valid
        return index;
    }
    // Device indices, newest first, so front() is the controller attached last. A test that
    // detaches one itself has to erase it here, or TearDown would detach it again.
    std::vector<int> attached;
};

TEST_F(Controllers, PluggingInAndOutFollowsTheOpenController) {
    TestScreen screen(engine);
    const int first = Attach();
    engine->OpenJoystick(first);
    ASSERT_TRUE(engine->joystickOpen);
    const SDL_JoystickID firstId = engine->joystickId;
    EXPECT_EQ(firstId, SDL_JoystickGetDeviceInstanceID(first));
    EXPECT_NE(engine->haptic, nullptr);
    // Opening a controller also starts a short rumble: strength 0.35 for 500 milliseconds.
    EXPECT_EQ(RumbleLog::calls, (std::vector<std::string>{"open", "init", "play 0.35 500"}));

    // Another one plugged in replaces the open one.
    RumbleLog::calls.clear();
    const int second = Attach();
    SDL_Event added = DeviceEvent(SDL_JOYDEVICEADDED, second);
    screen.HandleJoystick(&added);
    ASSERT_TRUE(engine->joystickOpen);
    const SDL_JoystickID secondId = engine->joystickId;
    EXPECT_NE(secondId, firstId);
    // The old haptic device is closed before the new one is opened.
    EXPECT_EQ(RumbleLog::calls, (std::vector<std::string>{"close", "open", "init", "play 0.35 500"}));

    // Unplugging one that is not open changes nothing; unplugging the open one closes it.
    SDL_Event removedOther = DeviceEvent(SDL_JOYDEVICEREMOVED, firstId);
    screen.HandleJoystick(&removedOther);
    EXPECT_TRUE(engine->joystickOpen);
    SDL_Event removed = DeviceEvent(SDL_JOYDEVICEREMOVED, secondId);
    screen.HandleJoystick(&removed);
    EXPECT_FALSE(engine->joystickOpen);
    EXPECT_EQ(engine->haptic, nullptr);
    EXPECT_EQ(engine->joystickId, secondId);  // kept after closing
    // The stored id still matches after closing, so a repeated removal event must also leave
    // everything closed.
    screen.HandleJoystick(&removed);
    EXPECT_FALSE(engine->joystickOpen);
}

// Hands every queued event to the screen as its updates do, one poll each;
// gives the types of the events polled.
std::vector<Uint32> Drain(CGameManager& screen) {
    std::vector<Uint32> polled;
    // The limit turns a queue that keeps refilling into a test failure instead of an endless loop.
    for (int i = 0; i < 1000; ++i) {
        // SDL_PeepEvents does not gather new events by itself, so the pump has to come first.
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) return polled;
        // Clearing the event lets a poll that took nothing show up as type 0, which is not
        // recorded.
        screen.engine->event = SDL_Event{};
        screen.PollInput();
        if (screen.engine->event.type) polled.push_back(screen.engine->event.type);
    }
    ADD_FAILURE() << "the queue does not drain";
    return polled;
}

bool Polled(const std::vector<Uint32>& polled, Uint32 type) {
    return std::find(polled.begin(), polled.end(), type) != polled.end();
}

// An added event given straight to HandleJoystick while a controller is open replaces that
// controller, as tested above. Here the events go through PollInput with nothing open, and the
// same event is taken from the queue without opening anything.
TEST_F(Controllers, OnceTheOpenOneIsUnpluggedNoPlugInIsNoticed) {
    TestScreen screen(engine);
    // Empties the queue first, so an added event seen later must come from the Attach below.
    Drain(screen);
    // Nothing open: a controller plugged in is not opened.
    Attach();
    std::vector<Uint32> polled = Drain(screen);
    EXPECT_TRUE(Polled(polled, SDL_JOYDEVICEADDED));
    EXPECT_FALSE(engine->joystickOpen);
    EXPECT_TRUE(RumbleLog::calls.empty());

    // One open and then unplugged: the next one plugged in is not opened either.
    engine->OpenJoystick(attached.front());
    ASSERT_TRUE(engine->joystickOpen);
    ASSERT_EQ(SDL_JoystickDetachVirtual(attached.front()), 0);
    attached.erase(attached.begin());
    polled = Drain(screen);
    EXPECT_TRUE(Polled(polled, SDL_JOYDEVICEREMOVED));
    EXPECT_FALSE(engine->joystickOpen);
    // Drops the entries made by opening and unplugging, so the log shows only what the next
    // plug-in causes.
    RumbleLog::calls.clear();
    Attach();
    polled = Drain(screen);
    EXPECT_TRUE(Polled(polled, SDL_JOYDEVICEADDED));
    EXPECT_FALSE(engine->joystickOpen);
    EXPECT_TRUE(RumbleLog::calls.empty());
}

// A failed rumble start closes the haptic device again but keeps the controller open, so input
// works without rumble.
TEST_F(Controllers, RumbleThatCannotStartIsClosedAndBadIndicesOpenNothing) {
    RumbleLog::initResult = -1;
    engine->OpenJoystick(Attach());
    EXPECT_TRUE(engine->joystickOpen);
    EXPECT_EQ(engine->haptic, nullptr);
    EXPECT_EQ(RumbleLog::calls, (std::vector<std::string>{"open", "init", "close"}));

    // Closed first, so joystickOpen can only become true again if the bad index opens something.
    engine->CloseJoystick();
    engine->OpenJoystick(99);
    EXPECT_FALSE(engine->joystickOpen);
}

TEST_F(Controllers, VirtualControllerEventsReachTheFlags) {
    TestScreen screen(engine);
    const int index = Attach();
    engine->OpenJoystick(index);
    ASSERT_TRUE(engine->joystickOpen);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the plug-in event is not under test here
    SDL_JoystickSetVirtualButton(engine->joystick, 10, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(engine->joystick, 1, 20000);
    // SDL turns the virtual button and axis states into queued events during this pump.
    SDL_PumpEvents();
    testing::internal::CaptureStdout();
    // Goes around PollInput: each event is polled into a local and handed to the joystick handler
    // directly. The axis value 20000 lies beyond 8000 and so sets down, and prints nothing.
    for (SDL_Event e; SDL_PollEvent(&e);) screen.HandleJoystick(&e);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "10\n");
    EXPECT_EQ(input().confirm, 1);
    EXPECT_EQ(input().down, 1);
}

}  // namespace
