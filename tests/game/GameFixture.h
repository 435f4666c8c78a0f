#pragma once
#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SaveData.h"
#include "support/FixturePackage.h"
#include "support/TestSupport.h"

class CEngine;
class CLevelManager;
class CPackage;
class b2Body;

// Shared set-up of the gameplay tests: the game's own engine (offscreen GL,
// dummy audio, the physics world with the game's contact listener), the one
// level screen in g_levelManager, and small packages written per test.
namespace gametest {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A PNG strip of w x h pixels in one colour.
std::string Strip(int w, int h, SDL_Color colour = {127, 127, 127, 127});
// A "config.ini": the keyed numbers, then one entry per strip word
// ("NULL" words are written alone; others get "<frames>,<w>,<h>,<fps>").
struct Config {
    int life = 1, layer = 0, physicType = 0, collision = 100, shape = 0, category = 0, status = 0;
    int width = 40, height = 30, frames = 1, fps = 10;
    std::vector<std::string> words{"idle.png"};
    std::string Text() const;
};
// The entries of one entity kind: its config.ini and a 40x30 one-frame strip
// per word it names.
Entries Kind(const std::string& kind, const Config& config);
// The player's kinds "piranha1" to "piranha6": eighteen one-frame strips of
// 80x40 pixels at 10 fps, so the body's box is 2.8 by 1.4 metres.
Entries PlayerKinds();

// Replaces the package in a global slot with one holding the entries.
using testsupport::OpenPackage;

// A level description: a GameConfig element, then the given body text.
std::string LevelXml(int width, int height, const std::string& body, float offsetX = 0,
                     float offsetY = 0, int time = 0);
// An Object element of a closed box outline from (x0, y0) to (x1, y1) metres.
std::string Box(float x0, float y0, float x1, float y1, const char* property = "NORMAL");

// The colour of a pixel of the frame being drawn.
SDL_Color Pixel(SDL_Renderer* renderer, int x, int y);

// Queues a key press or release for the game's next poll.
void PushKey(SDL_Keycode key, bool down = true);

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "level<number>/Config.xml" (and the extra entries) into the
    // level package and loads the level with a full build.
    void Load(const std::string& configXml, int number = 0, const Entries& extra = {});
    // Runs n updates of the level screen.
    void Run(int n);
    // The bodies of the world, the player's included.
    int BodyCount();
    // The world's body whose contact record has that name, or null.
    b2Body* BodyNamed(const char* name);

    testsupport::FakeClock clock{1000};
    CEngine* engine = nullptr;
    CLevelManager* level = nullptr;
    SaveData save;
};

}  // namespace gametest
