#pragma once
#include <SDL.h>
#include <cstdint>

class CEngine;
struct CTimer;

// A strip of equal frames side by side in one texture, advanced by its own timer.
// The texture is not owned.
class CAnimation {
public:
    // A stopped strip of one frame at 30 frames per second, no texture.
    CAnimation();
    ~CAnimation();
    CAnimation(const CAnimation&) = delete;
    CAnimation& operator=(const CAnimation&) = delete;

    // Sets the strip up from its texture: frame size from the texture's size,
    // timer interval from the rate. Counts and rates below 1 count as 1, so
    // content cannot make it divide by zero. Does not start it.
    void SetStrip(SDL_Texture* strip, int32_t frames, int32_t rate, bool looping);
    // Starts again from frame 0 with the given draw offset.
    void Restart(int32_t ox, int32_t oy);
    // Moves on one frame when the timer ticks; a one-shot strip rests on its last frame.
    void Advance();
    // Copies the current frame with its top-left at (x, y) plus the offset.
    void Draw(int32_t x, int32_t y);

    SDL_Texture* texture = nullptr;
    CEngine* engine = nullptr;
    CTimer* timer = nullptr;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t fps = 30;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t currentFrame = 0;
    bool finished = false;  // ran past the last frame since the last Restart
    bool loop = false;
    int32_t frameCount = 1;
};
