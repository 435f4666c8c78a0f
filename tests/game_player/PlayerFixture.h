#pragma once
#include <string>
#include <utility>
#include <vector>

#include "../game/GameFixture.h"

class CPlayer;
struct b2Vec2;
namespace FMOD {
class Sound;
}

// Set-up of the player, bullet and hunt tests: the gameplay fixture's level
// screen with an entity package of small kinds, and the player's two sounds.
namespace playertest {

using gametest::Entries;

// Entity kinds besides the six piranhas (80x40 pixels, eighteen one-frame strips):
//   "piranha_ammo" the player's shot: dynamic circle 16x16, strips in slots 0 and 1;
//   "bolt"         a level bullet: dynamic circle 16x16, NORMAL kind;
//   "stone"        a level bullet with a static body;
//   "food"         the hunt target: slots 1, 2, 3 and 7, touches the player;
//   "door", "crab" static entities; the crab is DEADLY;
//   "shield"       a sensor;
//   "fish"         a static enemy with 1 life.
// "bolt", "food", "door" and "crab" have end animations for skin 1: a
// "player1.ini" of "4,96,64,10" and strips of 200x60 pixels.
constexpr int kDeathStripWidth = 200;
constexpr int kDeathStripHeight = 60;

// The entity package of the kinds above.
Entries EntityPackage();

// An enemy chunk setting the five globals; extra is appended as it is.
std::string Chunk(const std::string& kind, double x, double y, const std::string& status,
                  const std::string& extra = "");
// A Player element at pixel (x, y).
std::string PlayerAt(float x, float y);
// A Waypoints element with its points, in metres.
std::string Waypoints(const std::vector<std::pair<float, float>>& points);

class PlayerTest : public gametest::LevelTest {
protected:
    void SetUp() override;

    // Loads level number from a description body (GameConfig added, 2560 x
    // 1440 pixels) with the enemy chunks Enemy1, Enemy2, ... in order.
    void LoadLevel(const std::string& body, const std::vector<std::string>& chunks = {},
                   int number = 0, const Entries& extra = {});
    // Lets the player's current strip come to its end.
    void EndAnimation();
    // The slot of the player's current animation; -1 for none.
    int Slot();
    // The cached sound of that name, or null.
    FMOD::Sound* Cached(const char* name);
    // The sounds playing now, in channel order.
    std::vector<FMOD::Sound*> PlayingSounds();
    // Moves a body to (x, y) metres.
    static void Place(b2Body* body, float x, float y);

    CPlayer* player = nullptr;
};

}  // namespace playertest
