#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Match.h"
#include "Pixel.h"
#include "ScratchDir.h"

class CEngine;
class CPackage;

// Shared set-up of the menu tests: one real engine (offscreen GL, dummy audio)
// per test program, small packages of solid-colour pictures, pixel reads.
namespace menutest {

// The colours of the fixture pictures, one per picture, so a pixel says what was drawn.
namespace colour {
constexpr Pixel kMainLayer{0, 0, 128};
constexpr Pixel kTopMarker{255, 255, 255};   // 10x10 at (0, 0) of every top layer
constexpr Pixel kSignboard[4] = {{200, 0, 0}, {0, 200, 0}, {200, 200, 0}, {0, 200, 200}};
constexpr Pixel kWorldLayer[6] = {{10, 60, 10},  {10, 10, 60},  {60, 10, 10},
                                  {60, 60, 10},  {60, 10, 60},  {10, 60, 60}};
constexpr Pixel kLocked{128, 64, 0};
constexpr Pixel kSelected{0, 255, 0};
constexpr Pixel kArrowUp{255, 128, 0};
constexpr Pixel kArrowDown{128, 0, 255};
constexpr Pixel kCoin{255, 255, 0};
constexpr Pixel kDigitZero{255, 0, 255};      // the font's first cell
constexpr Pixel kOptionsBackground{90, 90, 90};
constexpr Pixel kLabel{100, 100, 200};
constexpr Pixel kLabelSelected{250, 250, 100};
constexpr Pixel kBar{0, 255, 255};
constexpr Pixel kChecked{255, 0, 0};
constexpr Pixel kPlayerBackground{30, 30, 30};
constexpr Pixel kCharacter[6] = {{200, 0, 0},   {0, 200, 0}, {0, 0, 200},
                                 {200, 200, 0}, {200, 0, 200}, {0, 200, 200}};
// The loading pictures of worlds 1 to 6 (both pictures of a world alike).
constexpr Pixel kLoading[6] = {{123, 45, 67},  {45, 123, 67},  {67, 45, 123},
                               {123, 123, 45}, {45, 123, 123}, {123, 45, 123}};
}  // namespace colour

// Fixture picture sizes.
constexpr int kSignboardW = 200, kSignboardH = 100;
constexpr int kNodeSize = 40;
// Where a world map draws its seven level nodes.
constexpr SDL_Point kNodes[7] = {{130, 164}, {149, 299}, {215, 415}, {324, 515},
                                 {473, 565}, {627, 565}, {780, 505}};
constexpr int kArrowFrame = 40;
constexpr int kLabelW = 100, kLabelH = 40;
constexpr int kBarW = 10;
constexpr int kCharacterSize = 100;

// The test program's engine, made on first use with the default settings.
CEngine* Engine();
// Writes the fixture menu, ui and music packages and opens them into the
// package globals (the others stay closed); entries named in omit are left out.
void OpenFixturePackages(const std::vector<std::string>& omit = {});
// Opens the six packages the content build made; false when they are missing.
bool OpenBuiltPackages();
// A save record with every level unlocked, no coins taken.
void ResetSaveData(int unlocked = 36);

// The colour drawn at a logical pixel of the frame being built (on the
// test engine's renderer unless another is given).
Pixel ReadPixel(int x, int y, SDL_Renderer* renderer = nullptr);
// The whole logical screen of the frame being built, RGBA, row by row.
std::vector<uint8_t> ReadScreen(SDL_Renderer* renderer = nullptr);
using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
// A picture of a package decoded as the game decodes it, in RGBA; null when missing.
Surface Decode(CPackage* package, const std::string& name);

// How the opaque pixels of a picture's part compare with a screen (from
// ReadScreen) where the part would be drawn at (x, y). Pixels that coverAbove
// (a full-screen picture drawn later) does not leave clear are skipped.
Match Compare(const std::vector<uint8_t>& screen, const SDL_Surface* picture, SDL_Rect src, int x,
              int y, const SDL_Surface* coverAbove = nullptr);

// Queues a key press (or release) for the next poll.
void PushKey(SDL_Keycode key, bool down = true);
// Drops queued events and clears the six input flags.
void ClearInput();
// Sets the input flags named, once each: L R U D for the directions, B back,
// C confirm.
void SetFlags(const std::string& flags);

// A whole file's bytes; empty when missing.
std::string ReadFile(const std::string& path);
// Writes the bytes as the whole file.
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace menutest
