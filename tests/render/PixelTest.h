#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Probe.h"
#include "RenderTestWindow.h"
#include "render/SDL_Texture.h"
#include "render/opengl/GL_TextureData.h"

// Pixel checks on the game's renderer: known pictures, reads of single
// output pixels, colours compared within a tolerance.
class PixelTest : public RenderTest {
protected:
    // Video stays up until the process ends: once SDL unloads the GL driver,
    // the driver's own caches can no longer be told from leaks.
    static void TearDownTestSuite() {}

    static constexpr SDL_Color kGrey = {64, 64, 64, 255};
    static constexpr SDL_Color kRed = {255, 0, 0, 255};
    static constexpr SDL_Color kGreen = {0, 255, 0, 255};
    static constexpr SDL_Color kBlue = {0, 0, 255, 255};
    static constexpr SDL_Color kWhite = {255, 255, 255, 255};

    // Clears the output to the game's dark grey.
    void ClearGrey()
    {
        SDL_SetRenderDrawColor(renderer, 64, 64, 64, 255);
        SDL_RenderClear(renderer);
    }

    // A size-by-size picture in four quadrants: red, green over blue, white.
    SDL_Texture* Quadrants(int size = 16)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
        const int h = size / 2;
        const SDL_Rect q[4] = {{0, 0, h, h}, {h, 0, h, h}, {0, h, h, h}, {h, h, h, h}};
        const SDL_Color c[4] = {kRed, kGreen, kBlue, kWhite};
        for (int i = 0; i < 4; ++i) SDL_FillRect(s, &q[i], SDL_MapRGBA(s->format, c[i].r, c[i].g, c[i].b, 255));
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        EXPECT_NE(t, nullptr) << SDL_GetError();
        return t;
    }

    // A texture of one colour.
    SDL_Texture* Solid(SDL_Color c, int size = 16)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        EXPECT_NE(t, nullptr) << SDL_GetError();
        return t;
    }

    // The output pixel at (x, y), read back through the renderer.
    SDL_Color Pixel(int x, int y)
    {
        Uint32 argb = 0;
        const SDL_Rect r = {x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &argb, 4), 0) << SDL_GetError();
        return SDL_Color{Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
    }

    // Whether two colours agree within the tolerance on each of r, g and b.
    static ::testing::AssertionResult Near(SDL_Color got, SDL_Color want, int tolerance = 2)
    {
        if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
            std::abs(got.b - want.b) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", "
                                             << int(got.b) << "), want (" << int(want.r) << ", "
                                             << int(want.g) << ", " << int(want.b) << ")";
    }

    // The GL back end's record of a texture.
    static GL_TextureData* GLData(SDL_Texture* t) { return static_cast<GL_TextureData*>(t->driverData); }
};
