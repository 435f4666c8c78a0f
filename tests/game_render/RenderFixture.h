#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game/GameFixture.h"
#include "Recorder.h"
#include "engine/SaveData.h"
#include "support/TestSupport.h"

class CEngine;
class CEntity;
class CLevelManager;
class CShaderSet;

namespace rendertest {

// The level screen over the game's own engine, with the shader set compiled
// from the built shader package, as the program entry makes them.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    // Video stays up to the end: GL's driver caches would read as leaks.
    static void TearDownTestSuite() {}
    void SetUp() override;
    void TearDown() override;

    // Loads a built demo level and starts its clock.
    void LoadDemo(int number);
    // Loads a level of the fixture level package ("level<number>/..." entries
    // given), with the fixture player kinds; the built ui, menu and shader
    // packages stay.
    void LoadFixture(int number, const std::string& configXml, const gametest::Entries& extra = {});
    // An entity of the enemy list without a script: its body a small static
    // box centred at (x, y) metres named name, a one-frame strip of colour in
    // layer layer when a colour is given.
    CEntity& AddEntity(const char* type, const char* name, float x, float y, int layer = 0,
                       const SDL_Color* colour = nullptr, int w = 40, int h = 30);

    // The output pixel at logical (x, y) after a frame.
    SDL_Color Pixel(int x, int y);
    // A texture of one colour.
    SDL_Texture* Solid(SDL_Color c, int w, int h);

    testsupport::FakeClock clock{5000};
    CEngine* engine = nullptr;
    CLevelManager* level = nullptr;
    static CShaderSet* shaders;
    SaveData save;
};

// Brightness of a colour: the sum of its three channels.
inline int Sum(SDL_Color c) { return c.r + c.g + c.b; }

// A PNG of w x h pixels, each given by a function of (x, y) as RGBA.
std::string Picture(int w, int h, SDL_Color (*at)(int x, int y));

}  // namespace rendertest
