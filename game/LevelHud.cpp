#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CFont.h"
#include "engine/CTimer.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"

namespace {

// A picture's size; false for a missing picture.
bool SizeOf(SDL_Texture* picture, int& w, int& h) {
    w = h = 0;
    return picture && SDL_QueryTexture(picture, nullptr, nullptr, &w, &h) == 0;
}

// Copies a whole picture at its own size with its top-left at (x, y).
void DrawPicture(SDL_Renderer* renderer, SDL_Texture* picture, int x, int y) {
    int w, h;
    if (!SizeOf(picture, w, h)) return;
    const SDL_Rect src{0, 0, w, h};
    const SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(renderer, picture, &src, &dst);
}

// A whole number in 64 bits clamped into an int, for rectangles and counters.
int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Width of the hunt fill when the product of remaining metres and scale is unusable.
constexpr int kFullHuntFill = 230;

}  // namespace

void CLevelManager::DrawHud() {
    SDL_Renderer* renderer = engine->renderer;
    const int64_t width = engine->logicalWidth;
    const int64_t halfWidth = static_cast<uint32_t>(engine->logicalWidth) / 2;
    char text[24];

    if (hudBullets) {
        if (!hudBullets->timer || !hudBullets->timer->running) hudBullets->Restart(0, 0);
        hudBullets->Advance();
        hudBullets->Draw(10, 15);
    }
    std::snprintf(text, sizeof text, "%zu", player->ammo.size());
    font->Draw(text, 50, 5, -3);

    DrawPicture(renderer, deathIcon, 150, 12);
    std::snprintf(text, sizeof text, "%d", deaths);
    font->Draw(text, 190, 5, -3);

    if (levelNumber == 11 || levelNumber == 29) {
        int barWidth, barHeight;
        SizeOf(bossBar, barWidth, barHeight);
        const int64_t barLeft = halfWidth - barWidth / 2;
        DrawPicture(renderer, bossBar, Clamp(barLeft), 12);
        // One pip per life point, as many as fit on the screen: scripts may
        // set the boss's life far beyond any bar.
        const CEntity* boss = FindEnemy("Enemy1");
        int pipWidth, pipHeight;
        if (boss && SizeOf(bossLife, pipWidth, pipHeight) && pipWidth > 0) {
            for (int64_t i = 0; i < boss->life; ++i) {
                const int64_t x = pipWidth * i + barLeft + 10;
                if (x >= width) break;
                DrawPicture(renderer, bossLife, Clamp(x), 15);
            }
        }
    }

    if (waypointCount > 0) {
        DrawPicture(renderer, huntBar, Clamp(width - 300), 12);
        int fillWidth, fillHeight;
        if (SizeOf(huntPixel, fillWidth, fillHeight)) {
            // The product is taken wide, and kept so that the rectangle's right
            // edge stays within int: rectangle tests sum the two in int.
            const int64_t fillLeft = Clamp(width - 246);
            const int64_t fill = std::min(int64_t{huntRemaining} * huntScale, INT32_MAX - fillLeft);
            const SDL_Rect src{0, 0, fillWidth, fillHeight};
            const SDL_Rect dst{Clamp(fillLeft), 27, fill > 0 ? Clamp(fill) : kFullHuntFill, 14};
            SDL_RenderCopy(renderer, huntPixel, &src, &dst);
        }
    }

    if (timeLimit > 0) {
        const int64_t remaining = int64_t{timeLimit} - levelClock->GetElapsed() / 1000;
        // Refreshed once a second, at once after a release (the timer is stopped then).
        if (secondTimer->Tick()) {
            secondTimer->interval = 1000;
            secondTimer->Start();
            shownSeconds = Clamp(remaining);
        }
        if (remaining < 0)
            std::snprintf(text, sizeof text, "00");
        else
            std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(remaining));
        DrawPicture(renderer, timerPicture, Clamp(width - 200), 12);
        font->Draw(text, Clamp(width - 150), 5, -7);
    }
}
