#pragma once
#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SaveData.h"
#include "support/TestSupport.h"

class CEngine;
class CLevelManager;

// A demo level of the built packages played headless on the game's own
// engine (offscreen GL, dummy audio) with the fake clock, one frame at a
// time as the frame loop runs it.
namespace demolevel {

using Entries = std::vector<std::pair<std::string, std::string>>;

class DemoLevel : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the level package with the built one's entries of one level
    // plus the given ones (an entry of the same name is replaced).
    void WriteLevelPackage(int number, const Entries& extra);
    // The text of an entry of the built level package ("" when missing).
    std::string BuiltEntry(const std::string& name);
    // Loads the level as a world map's node does and starts its clock.
    void Play(int number);
    // One frame: 16 ms pass, the level updates and draws.
    void Frame();
    // Queues a key press or release for the level's next poll.
    static void PushKey(SDL_Keycode key, bool down);

    testsupport::FakeClock clock{1000};
    CEngine* engine = nullptr;
    CLevelManager* level = nullptr;
    SaveData save;
};

}  // namespace demolevel
