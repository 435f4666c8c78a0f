#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game/GameFixture.h"
#include "engine/SaveData.h"
#include "support/TestSupport.h"

class CEngine;
class CEntity;
class CLevelManager;
class CShaderSet;
struct GL_ShaderProgram;

namespace rendertest {

// One call that reached the renderer's back end while a Recorder was on.
struct Call {
    enum Kind { kSelect, kLookup, kSetUniform, kCopy, kFill } kind;
    SDL_Texture* target = nullptr;             // drawn into at the time; null for the window
    const GL_ShaderProgram* program = nullptr; // kSelect
    std::string name;                          // kLookup's name; kSetUniform's, from its lookup
    int location = -1;                         // kLookup's result, kSetUniform's argument
    float value = 0;                           // kSetUniform
    SDL_Texture* texture = nullptr;            // kCopy
    SDL_Rect src{};                            // kCopy
    SDL_FRect dst{};                           // kCopy, kFill
};

// Passes the renderer's shader, copy and fill slots through to the real GL
// back end while writing down every call, for the life of the object.
class Recorder {
public:
    explicit Recorder(SDL_Renderer* renderer);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The pass and shader calls in order as words: "A", "B" or "window" when
    // the target changes, a program's name when one is selected, a uniform's
    // name when it is set.
    std::vector<std::string> ShaderLog(const CShaderSet& set, SDL_Texture* a, SDL_Texture* b) const;
    // The value last given to the uniform of that name; NaN when none was.
    float Uniform(const std::string& name) const;
    // The copies of one texture, in order.
    std::vector<Call> CopiesOf(SDL_Texture* texture) const;
    void Clear() { calls.clear(); }

    std::vector<Call> calls;
    SDL_Renderer* renderer;
};

// The level screen over the game's own engine, with the shader set compiled
// from the built shader package, as the program entry makes them.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    // Video stays up to the end: GL's driver caches would read as leaks.
    static void TearDownTestSuite() {}
    void SetUp() override;
    void TearDown() override;

    // Opens the built packages but the shader one (read once); false when
    // the content has not been built.
    bool OpenDemo();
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

// Whether a recorded target is that render target (or the partner it draws through).
bool IsTarget(SDL_Texture* recorded, SDL_Texture* target);

// Brightness of a colour: the sum of its three channels.
inline int Sum(SDL_Color c) { return c.r + c.g + c.b; }

// A PNG of w x h pixels, each given by a function of (x, y) as RGBA.
std::string Picture(int w, int h, SDL_Color (*at)(int x, int y));

}  // namespace rendertest
