/*
 * Supplies the packages, level descriptions and enemy scripts that the player tests run on, plus
 * helpers that step the player's animation and look at what is sounding. SetUp opens the entity
 * and music packages on top of the base fixture's own set-up, so it has to run before a level is
 * loaded. LoadLevel then takes text made by PlayerAt, Waypoints and Chunk, packs it as one
 * numbered level folder and loads that. The remaining helpers read or push the state of the loaded
 * level.
 */
#include "PlayerFixture.h"

#include <box2d/box2d.h>

#include <sstream>

#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "platform/audio/AudioTestHooks.h"
#include "support/FixtureFiles.h"

namespace playertest {

namespace {

void Add(Entries& to, const Entries& from) { to.insert(to.end(), from.begin(), from.end()); }

// One size serves as width and height, so these kinds are square. Shape and life keep the defaults
// of Config unless the caller sets them afterwards. As used below, physicType 0 is a dynamic body,
// 1 a static one and 3 a sensor; status 1 is DEADLY.
gametest::Config Kind(int physicType, int status, int size, std::vector<std::string> words) {
    gametest::Config config;
    config.physicType = physicType;
    config.status = status;
    config.width = size;
    config.height = size;
    config.words = std::move(words);
    return config;
}

// The end animation of a kind for skin 1: its ".ini" and both strips.
Entries EndAnimationOf(const std::string& kind) {
    // The left and right files share the same picture, so only the file name tells the directions
    // apart.
    const std::string strip = gametest::Strip(kDeathStripWidth, kDeathStripHeight);
    return {{kind + "/player1.ini", "4,96,64,10\n"},
            {kind + "/l_player1_death.png", strip},
            {kind + "/r_player1_death.png", strip}};
}

}  // namespace

Entries EntityPackage() {
    Entries e = gametest::PlayerKinds();
    gametest::Config ammo = Kind(0, 0, 16, {"ammo_l.png", "ammo_r.png"});
    ammo.shape = 1;
    Add(e, gametest::Kind("piranha_ammo", ammo));
    gametest::Config bolt = Kind(0, 0, 16, {"bolt.png"});
    bolt.shape = 1;
    Add(e, gametest::Kind("bolt", bolt));
    Add(e, gametest::Kind("stone", Kind(1, 0, 16, {"stone.png"})));
    // A word's position is its slot number, and "NULL" holds a slot open: wait.png lands in slot
    // 1, the two flee strips in 2 and 3, eaten.png in 7.
    Add(e, gametest::Kind("food", Kind(0, 0, 40, {"NULL", "wait.png", "flee_l.png", "flee_r.png",
                                                  "NULL", "NULL", "NULL", "eaten.png"})));
    Add(e, gametest::Kind("door", Kind(1, 0, 40, {"idle_l.png", "idle_r.png"})));
    Add(e, gametest::Kind("shield", Kind(3, 0, 40, {"idle_l.png", "idle_r.png"})));
    Add(e, gametest::Kind("crab", Kind(1, 1, 40, {"idle_l.png", "idle_r.png"})));
    gametest::Config fish = Kind(1, 0, 40, {"idle_l.png", "idle_r.png"});
    fish.life = 1;
    Add(e, gametest::Kind("fish", fish));
    for (const char* kind : {"bolt", "food", "door", "crab"}) Add(e, EndAnimationOf(kind));
    return e;
}

std::string Chunk(const std::string& kind, double x, double y, const std::string& status,
                  const std::string& extra) {
    std::ostringstream out;
    // Kind and status go between quotes without escaping, so they must not contain a quote or
    // backslash. The extra text comes last, so an assignment in it overrides one of the five made
    // here.
    out << "enemy = \"" << kind << "\"\ncoord_x = " << x << "\ncoord_y = " << y
        << "\ndirection = \"LEFT\"\nstatus = \"" << status << "\"\n"
        << extra;
    return out.str();
}

std::string PlayerAt(float x, float y) {
    return "<Player x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>\n";
}

std::string Waypoints(const std::vector<std::pair<float, float>>& points) {
    // The count is taken from the same vector as the points, so the two cannot disagree.
    std::string xml = "<Waypoints Count=\"" + std::to_string(points.size()) + "\">\n";
    for (const auto& [x, y] : points)
        xml += "<point x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>\n";
    return xml + "</Waypoints>\n";
}

void PlayerTest::SetUp() {
    LevelTest::SetUp();
    gametest::OpenPackage(g_entityPackage, "entity.pkg", EntityPackage());
    gametest::OpenPackage(g_musicPackage, "music.pkg",
                          {{"entity/piranha/shoot.ogg", testsupport::MakeOgg(1, 22050, 20.0, 0.2f, 440.0)},
                           {"entity/piranha/empty.ogg", testsupport::MakeOgg(1, 22050, 20.0, 0.2f, 220.0)}});
    // Taken once per test and not refreshed by LoadLevel: tests that load several levels rely on
    // the level manager keeping the same player object.
    player = level->player;
}

void PlayerTest::LoadLevel(const std::string& body, const std::vector<std::string>& chunks,
                           int number, const Entries& extra) {
    const std::string folder = "level" + std::to_string(number);
    Entries entries = extra;
    // The count file is written even without chunks, as "0". Chunk files are numbered from 1, so
    // chunks[0] becomes Enemy1.txt.
    entries.push_back({folder + "/enemy/Enemies.txt", std::to_string(chunks.size())});
    for (size_t i = 0; i < chunks.size(); ++i)
        entries.push_back({folder + "/enemy/Enemy" + std::to_string(i + 1) + ".txt", chunks[i]});
    Load(gametest::LevelXml(2560, 1440, body), number, entries);
}

void PlayerTest::EndAnimation() {
    // Each round moves the clock one millisecond past the frame interval, so that a frame is due
    // when Advance runs. The bound of 1000 rounds ends the loop for a strip that repeats and never
    // stops its timer.
    for (int i = 0; i < 1000 && player->animation && player->animation->timer->running; ++i) {
        clock.advance(player->animation->timer->interval + 1);
        player->animation->Advance();
    }
}

int PlayerTest::Slot() {
    // The null check keeps a player without an animation from matching an empty slot. If two slots
    // share an animation, the lower one is returned.
    for (int s = 0; s < CGameObject::kSlots; ++s)
        if (player->animation && player->animation == player->animations[s]) return s;
    return -1;
}

FMOD::Sound* PlayerTest::Cached(const char* name) {
    // Looked up afresh on each call, because a rebuild of the level replaces the cached sounds and
    // would leave a kept pointer stale.
    ResourceEntry* entry = engine->FindCached(name, ResourceEntry::kSound);
    return entry ? entry->sound : nullptr;
}

std::vector<FMOD::Sound*> PlayerTest::PlayingSounds() {
    std::vector<FMOD::Sound*> sounds;
    for (const auto& channel : platform::audiotest::PlayingChannels(engine->fmodSystem))
        sounds.push_back(channel.sound);
    return sounds;
}

// The angle is reset to 0 and the velocity is left as it was. Box2D does not allow this call while
// the world is stepping.
void PlayerTest::Place(b2Body* body, float x, float y) { body->SetTransform(b2Vec2(x, y), 0.0f); }

}  // namespace playertest
