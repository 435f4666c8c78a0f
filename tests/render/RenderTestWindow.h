#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include "render/SDL_Renderer.h"
#include "render/opengl/GL_Backend.h"

// A GL window (offscreen driver) with one renderer of ours on it, and direct
// GL queries of the state the renderer left.
class RenderTest : public ::testing::Test {
protected:
    // GL stays loaded for the whole run: Mesa leaks a little each time its
    // driver is unloaded, and a driver unloaded before exit hides where.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
    }

    // Closes what the test opened and puts the GL lookups, hints and
    // attributes back.
    void TearDown() override
    {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        GL_ExtensionSupported = SDL_GL_ExtensionSupported;
        GL_GetProcAddress = SDL_GL_GetProcAddress;
        SDL_ResetHints();
        SDL_GL_ResetAttributes();
    }

    // Opens the window; the renderer is left to the test.
    SDL_Window* OpenWindow(int w = 1280, int h = 720, Uint32 flags = SDL_WINDOW_OPENGL)
    {
        window = SDL_CreateWindow("render test", 0, 0, w, h, flags);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        return window;
    }

    // Opens the window and the game's renderer on it.
    SDL_Renderer* Open(int w = 1280, int h = 720, Uint32 flags = SDL_WINDOW_OPENGL)
    {
        OpenWindow(w, h, flags);
        testing::internal::CaptureStdout();  // the extension report
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        testing::internal::GetCapturedStdout();
        EXPECT_NE(renderer, nullptr) << SDL_GetError();
        return renderer;
    }

    // The GL back end's record of the renderer.
    GL_RenderData* Data() const { return static_cast<GL_RenderData*>(renderer->driverData); }

    // A GL function of the current context, as type F.
    template <typename F>
    static F Proc(const char* name)
    {
        return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    }

    // A four-integer GL state (viewport, scissor box) as a rectangle.
    static SDL_Rect GLRect(GLenum what)
    {
        GLint v[4] = {};
        Proc<void(APIENTRY*)(GLenum, GLint*)>("glGetIntegerv")(what, v);
        return {v[0], v[1], v[2], v[3]};
    }

    // Whether a GL capability is on.
    static bool GLEnabled(GLenum cap) { return Proc<GLboolean(APIENTRY*)(GLenum)>("glIsEnabled")(cap); }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

inline bool operator==(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

inline std::ostream& operator<<(std::ostream& out, const SDL_Rect& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
