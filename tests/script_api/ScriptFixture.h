#pragma once
#include <string>
#include <vector>

#include "../game_player/PlayerFixture.h"

class CEntity;
class b2Body;

// Set-up of the script API tests: the player fixture's level screen with a
// few more entity kinds and a sound, levels built from a player position and
// a list of enemies, and Lua run in an enemy's interpreter as its events do.
namespace scripttest {

// Kinds besides the player fixture's (sizes in pixels, 20 to the metre):
//   "imp"     static 10x10, the caller of most tests;
//   "shark"   dynamic 40x40 box;  "rock" static 40x40;  "drifter" kinematic 40x40;
//   "whale"   dynamic 100x60 box; "jelly" dynamic sensor 40x40;
//   "ball"    dynamic circle of radius 1 m;
//   "gunner"  static 100x60, for bullets.
// "still" is only an end animation for skin 1, of 0 frames a second.
// The music package adds "sfx/bubble.ogg".
struct Enemy {
    const char* kind;
    float x, y;  // metres
};

class ScriptTest : public playertest::PlayerTest {
protected:
    void SetUp() override;

    // Builds level 0 (2560x1440 pixels) with the player at (px, py) metres and
    // the enemies Enemy1, Enemy2, ... in list order.
    void Build(float px, float py, const std::vector<Enemy>& enemies);
    // Runs Lua code in the interpreter of the enemy at that position, as an
    // event would; a script error fails the test.
    void Run(size_t position, const std::string& code);
    // A global of that enemy's interpreter as text ("" when unset).
    std::string Global(size_t position, const char* name);
    // Lua's text of each value the code returns, "nil" for nil, joined with ",".
    std::string Eval(size_t position, const std::string& expressions);
    // The body of the enemy at that position.
    b2Body* Body(size_t position);
};

}  // namespace scripttest
