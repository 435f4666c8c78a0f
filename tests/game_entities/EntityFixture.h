#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

class CEngine;
class CEntity;
class CLevelManager;
class b2Body;
struct lua_State;

// Shared set-up of the entity tests: one real engine (offscreen GL, dummy
// audio, the game's physics world), fixture packages written per test, and
// the level screen in g_levelManager reading them.
namespace enttest {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Fixture entity kinds in the entity package, all 40x30 pixels with
// one-frame strips at 10 fps (100 ms), dynamic box bodies:
//   "fish"    all eight slots; the death strips have 60x50 frames;
//   "nohit"   no hit strips (slots 4 and 5 "NULL");
//   "wall"    static, for touching;
//   "coin", "lantern", "door": idle strips only;
//   "effect"  one strip, for the registry; and two kinds whose folder names
//   are longer than the name fields and share their first 25 characters.
extern const char* const kLongKind;
extern const char* const kOtherLongKind;

// A chunk that sets the five globals and logs every event into the global
// log: "C(<name>)", "D", "I", "H", "R"; extra is appended as it is.
std::string Chunk(const std::string& kind, double x, double y, const std::string& direction,
                  const std::string& status, const std::string& extra = "");

class Level : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the level package with the chunks as "level0/enemy/Enemy1.txt"
    // and on (an empty text leaves that entry out) and "level0/enemy/Enemies.txt"
    // holding enemies (null: the number of chunks; "": no such entry), then
    // loads the enemies.
    void Load(const std::vector<std::string>& chunks, const char* enemies = nullptr);
    // Runs Lua code in the entity's interpreter, as an event would; true on success.
    bool Run(CEntity& entity, const std::string& code);
    // A global of the entity's interpreter as text ("" when unset).
    std::string Global(CEntity& entity, const char* name);
    // The entities' body names in list order.
    std::vector<std::string> Names();
    // A static box named name at (x, y) metres, half size 1 m.
    b2Body* AddBody(const char* name, float x, float y, bool dynamic = false);
    // Lets every strip come to its end: the clock moves on, the layer draws.
    void EndStrips();

    testsupport::FakeClock clock{1000};
    CEngine* engine = nullptr;
    CLevelManager* level = nullptr;
};

}  // namespace enttest
