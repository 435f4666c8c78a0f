/*
 * Plays a strip of frames: SetStrip comes first to fix frame size and pace, Restart starts the
 * timer, then Advance picks the frame that Draw copies.
 */
#include "engine/CAnimation.h"

#include "engine/CEngine.h"
#include "engine/CTimer.h"

CAnimation::CAnimation() : timer(new CTimer()) {}

CAnimation::~CAnimation() { delete timer; }

void CAnimation::SetStrip(SDL_Texture* strip, int32_t frames, int32_t rate, bool looping) {
    texture = strip;
    frameCount = frames > 0 ? frames : 1;
    fps = rate > 0 ? rate : 1;
    // Whole milliseconds, so the pace is rounded: a rate of 30 gives 33.
    timer->interval = static_cast<uint32_t>(1000 / fps);
    loop = looping;
    int width = 0, height = 0;
    if (SDL_QueryTexture(strip, nullptr, nullptr, &width, &height) != 0) width = height = 0;
    frameWidth = width / frameCount;
    frameHeight = height;
}

void CAnimation::Restart(int32_t ox, int32_t oy) {
    offsetX = ox;
    offsetY = oy;
    timer->Start();
    finished = false;
    currentFrame = 0;
}

void CAnimation::Advance() {
    if (!timer->Tick()) return;
    if (++currentFrame >= frameCount) {
        currentFrame = 0;
        finished = true;
    }
    // A one-shot strip of 4 frames steps from 3 to 4, wraps to 0 and is put back on 3 here.
    if (finished && !loop) {
        timer->Stop();
        currentFrame = frameCount - 1;
    }
}

void CAnimation::Draw(int32_t x, int32_t y) {
    const SDL_Rect src{currentFrame * frameWidth, 0, frameWidth, frameHeight};
    const SDL_Rect dst{x + offsetX, y + offsetY, frameWidth, frameHeight};
    SDL_RenderCopy(engine->renderer, texture, &src, &dst);
}
