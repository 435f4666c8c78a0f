// Logical size and letterboxing, viewport, scale and clip rectangle, render
// targets with the saved window mapping, and the window event watch.
#include <climits>
#include <cmath>
#include <vector>

#include "RenderTestWindow.h"
#include "render/SDL_Texture.h"
#include "render/opengl/GL_TextureData.h"

namespace {

// Shared helpers for the tests below. They work on the window and renderer that a test gets from
// Open, so Open has to come first in a test body.
class ViewportTest : public RenderTest {
protected:
    // Output pixel (x, y) counted from the top of the window, as ARGB.
    Uint32 OutputPixel(int x, int y)
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Uint8 p[4] = {};
        // GL counts rows from the bottom, so row y from the top is row h - 1 - y: in a window 1080
        // high, y = 0 reads GL row 1079. The bytes arrive as R, G, B, A and are repacked below to
        // match the ARGB constants.
        Proc<void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels")(
            x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return (Uint32(p[3]) << 24) | (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | p[2];
    }

    // SDL_PushEvent runs the event watches before it returns, so the renderer has reacted by the
    // time this helper ends. The flush then empties the queue, so that no later read in a test
    // meets these events. The window ID ties the event to this window.
    void SendWindowEvent(Uint8 which)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window);
        event.window.event = which;
        SDL_PushEvent(&event);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // The new size is set before the event is sent, because the mapping is worked out from the
    // size the output has when the event arrives.
    void Resize(int w, int h)
    {
        SDL_SetWindowSize(window, w, h);
        SendWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    }

    // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value;
    // callers check for null themselves. The default format gives a texture that is drawn through
    // a native partner, which the target tests rely on.
    SDL_Texture* Target(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGBA8888)
    {
        SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
        EXPECT_NE(t, nullptr) << SDL_GetError();
        return t;
    }

    // A texture with a native partner keeps its GL data on that partner, so the partner is looked
    // at first and the texture itself only when there is none.
    static GL_TextureData* GLData(SDL_Texture* t)
    {
        return static_cast<GL_TextureData*>((t->native ? t->native : t)->driverData);
    }
};

// Packed in the order OutputPixel returns, with full alpha; the 0x40 in the grey is the 64 that
// the tests pass as draw colour.
const Uint32 kRed = 0xFFFF0000;
const Uint32 kGrey = 0xFF404040;

struct LetterboxCase {
    int outW, outH;
    // The smaller of outW / 1280 and outH / 720, so that the whole logical area fits; the other
    // axis gets the bars.
    float scale;
    SDL_Rect viewport;  // output pixels
    SDL_Rect logical;   // as SDL_RenderGetViewport reports it
};

TEST_F(ViewportTest, LogicalSizeLetterboxesIntoTheOutput)
{
    // For 2560x1080 the ratios are 2 and 1.5, so the scale is 1.5. The viewport is 1280 * 1.5 =
    // 1920 wide and starts at (2560 - 1920) / 2 = 320, which reads back as 320 / 1.5 = 213. For
    // 1366x768 the width 1365.33 is rounded up to 1366, leaving no bar.
    const LetterboxCase cases[] = {
        {1280, 720, 1.0f, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        {1920, 1080, 1.5f, {0, 0, 1920, 1080}, {0, 0, 1280, 720}},
        // 768 / 1.0666667f is just below 720 in single precision and truncates.
        {1366, 768, 768.0f / 720.0f, {0, 0, 1366, 768}, {0, 0, 1280, 719}},
        {2560, 1080, 1.5f, {320, 0, 1920, 1080}, {213, 0, 1280, 720}},
        {800, 600, 0.625f, {0, 75, 800, 450}, {0, 120, 1280, 720}},
        {1280, 1024, 1.0f, {0, 152, 1280, 720}, {0, 152, 1280, 720}},
        {1024, 768, 0.8f, {0, 96, 1024, 576}, {0, 120, 1280, 720}},
    };
    for (const LetterboxCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
        Open(c.outW, c.outH);
        ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 1280, 720), 0);
        EXPECT_EQ(renderer->viewport, c.viewport);
        EXPECT_FLOAT_EQ(renderer->scale.x, c.scale);
        EXPECT_FLOAT_EQ(renderer->scale.y, c.scale);
        SDL_Rect logical;
        SDL_RenderGetViewport(renderer, &logical);
        EXPECT_EQ(logical, c.logical);
        // GL measures the viewport's y from the bottom edge: for 800x600 that is 600 - 75 - 450 =
        // 75.
        EXPECT_EQ(GLRect(GL_VIEWPORT),
                  (SDL_Rect{c.viewport.x, c.outH - c.viewport.y - c.viewport.h, c.viewport.w, c.viewport.h}));

        // Logical (0, 0) lands on the viewport's corner; the bars stay clear.
        SDL_SetRenderDrawColor(renderer, 64, 64, 64, 255);
        // A GL clear ignores the viewport, so this paints the bars grey as well and gives the
        // checks next to the viewport a known colour.
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
        const SDL_Rect corner = {0, 0, 8, 8};
        ASSERT_EQ(SDL_RenderFillRect(renderer, &corner), 0);
        // One pixel in from the corner is covered at every scale in the table: at the smallest,
        // 0.625, the 8 logical pixels still span 5 output pixels.
        EXPECT_EQ(OutputPixel(c.viewport.x + 1, c.viewport.y + 1), kRed);
        // Without a bar on this side, the pixel before the viewport would lie outside the window.
        if (c.viewport.x > 0) {
            EXPECT_EQ(OutputPixel(c.viewport.x - 1, c.viewport.y + 1), kGrey);
        }
        if (c.viewport.y > 0) {
            EXPECT_EQ(OutputPixel(c.viewport.x + 1, c.viewport.y - 1), kGrey);
        }
        // The renderer goes before the window it draws to. Clearing both pointers leaves no stale
        // handle for the next Open, or for the fixture after the last case.
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        renderer = nullptr;
        window = nullptr;
    }
}

TEST_F(ViewportTest, ZeroLogicalSizeGoesBackToTheWholeOutput)
{
    Open(2560, 1080);
    ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 1280, 720), 0);
    // One zero is enough to switch the logical size off. The 720 is dropped too, so both getters
    // report 0, and the scale falls from 1.5 back to 1.
    ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 0, 720), 0);
    int w = -1, h = -1;
    SDL_RenderGetLogicalSize(renderer, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(renderer->scale.x, 1.0f);
    EXPECT_EQ(renderer->viewport, (SDL_Rect{0, 0, 2560, 1080}));
}

TEST_F(ViewportTest, ViewportAndClipConvertWithTheScale)
{
    Open(640, 480);
    ASSERT_EQ(SDL_RenderSetScale(renderer, 1.5f, 2.0f), 0);
    const SDL_Rect rect = {1, 1, 3, 3};
    ASSERT_EQ(SDL_RenderSetViewport(renderer, &rect), 0);
    // x is 1 * 1.5 = 1.5, down to 1, and the width is 3 * 1.5 = 4.5, up to 5; the vertical values
    // are whole at scale 2.
    EXPECT_EQ(renderer->viewport, (SDL_Rect{1, 2, 5, 6}));  // positions floor, sizes ceil
    SDL_Rect back;
    SDL_RenderGetViewport(renderer, &back);
    // The way back cuts fractions off, so a round trip can lose a pixel: x is 1 / 1.5 = 0.67 and
    // becomes 0, not the 1 that was set, while the width 5 / 1.5 = 3.33 returns to 3.
    EXPECT_EQ(back, (SDL_Rect{0, 1, 3, 3}));
    // The clip rectangle follows the same rounding as the viewport in both directions.
    ASSERT_EQ(SDL_RenderSetClipRect(renderer, &rect), 0);
    EXPECT_EQ(renderer->clipRect, (SDL_Rect{1, 2, 5, 6}));
    SDL_RenderGetClipRect(renderer, &back);
    EXPECT_EQ(back, (SDL_Rect{0, 1, 3, 3}));
    float sx = 0, sy = 0;
    // Either output pointer may be null when the caller wants one axis.
    SDL_RenderGetScale(renderer, &sx, nullptr);
    SDL_RenderGetScale(renderer, nullptr, &sy);
    EXPECT_EQ(sx, 1.5f);
    EXPECT_EQ(sy, 2.0f);

    // A scale of zero maps everything to 0 rather than dividing by it.
    ASSERT_EQ(SDL_RenderSetScale(renderer, 0.0f, 0.0f), 0);
    SDL_RenderGetViewport(renderer, &back);
    EXPECT_EQ(back, (SDL_Rect{0, 0, 0, 0}));

    // Scales whose products leave the int range saturate at its ends and a
    // NaN scale reads as 0, both ways; GL still gets a viewport and scissor.
    const struct {
        float scale;
        // The rounding directions show at the tiny scales: 1e-30 floors to 0 and 3e-30 goes up to
        // 1, while -1e-30 floors to -1 and -3e-30 goes up to 0.
        SDL_Rect output;  // of the logical rectangle (1, 1, 3, 3)
        // Here the size is divided by the scale: 640 / 1e30 is cut to 0, and 640 / 1e-30 is far
        // above INT_MAX and stops there.
        SDL_Rect whole;   // the whole 640x480 output, as the getter reports it
    } extremes[] = {
        {1e30f, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {0, 0, 0, 0}},
        {-1e30f, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {0, 0, 0, 0}},
        {1e-30f, {0, 0, 1, 1}, {0, 0, INT_MAX, INT_MAX}},
        {-1e-30f, {-1, -1, 0, 0}, {0, 0, INT_MIN, INT_MIN}},
        {NAN, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : extremes) {
        SCOPED_TRACE(c.scale);
        ASSERT_EQ(SDL_RenderSetScale(renderer, c.scale, c.scale), 0);
        SDL_RenderSetViewport(renderer, &rect);
        SDL_RenderSetClipRect(renderer, &rect);
        EXPECT_EQ(renderer->viewport, c.output);
        EXPECT_EQ(renderer->clipRect, c.output);
        // A null rectangle selects the whole output, so the getter below converts a plain 640x480
        // and does not depend on the extreme values stored above.
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_RenderGetViewport(renderer, &back);
        EXPECT_EQ(back, c.whole);
    }
}

TEST_F(ViewportTest, ScissorSitsInOutputPixelsInsideTheViewport)
{
    // This size gives scale 1 with bars of 152 rows above and below, so clip sizes are the same in
    // logical and output pixels.
    Open(1280, 1024);
    ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 1280, 720), 0);
    const SDL_Rect clip = {0, 0, 100, 50};
    ASSERT_EQ(SDL_RenderSetClipRect(renderer, &clip), 0);
    EXPECT_TRUE(GLEnabled(GL_SCISSOR_TEST));
    // The clip starts at the top of the viewport, 152 rows down, and is 50 high. Counted from the
    // bottom that is 1024 - 152 - 50 = 822.
    EXPECT_EQ(GLRect(GL_SCISSOR_BOX), (SDL_Rect{0, 1024 - 152 - 50, 100, 50}));

    SDL_SetRenderDrawColor(renderer, 64, 64, 64, 255);
    SDL_RenderClear(renderer);  // clears only inside the scissor
    SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
    ASSERT_EQ(SDL_RenderFillRect(renderer, nullptr), 0);
    EXPECT_EQ(OutputPixel(10, 152 + 10), kRed);
    // Row 60 is below the 50 clipped rows and column 150 is right of the 100 clipped columns. The
    // clear did not reach these pixels either, so the test asks only that they are not red.
    EXPECT_NE(OutputPixel(10, 152 + 60), kRed);
    EXPECT_NE(OutputPixel(150, 152 + 10), kRed);

    // The scissor moves with the viewport when the letterboxing is redone.
    Resize(2560, 1080);
    // The resize changes the renderer's own mapping; drawing again is what activates the renderer
    // and hands the new rectangles to GL.
    ASSERT_EQ(SDL_RenderClear(renderer), 0);
    // The clip is stored in output pixels and keeps its 100x50 although the scale is now 1.5;
    // converting it anew would have given 150x75. Only its origin moves, to the viewport's left
    // edge at 320 and its top at 0.
    EXPECT_EQ(GLRect(GL_SCISSOR_BOX), (SDL_Rect{320, 1080 - 50, 100, 50}));

    // A clip with no area counts as no clip at all: the scissor is switched off, rather than left
    // on to block all drawing.
    const SDL_Rect empty = {10, 10, 0, 20};
    ASSERT_EQ(SDL_RenderSetClipRect(renderer, &empty), 0);
    EXPECT_FALSE(GLEnabled(GL_SCISSOR_TEST));
    // Sets a real clip again so that the null call after it has something to switch off.
    ASSERT_EQ(SDL_RenderSetClipRect(renderer, &clip), 0);
    ASSERT_EQ(SDL_RenderSetClipRect(renderer, nullptr), 0);
    EXPECT_FALSE(GLEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(renderer->clipRect, (SDL_Rect{0, 0, 0, 0}));
}

TEST_F(ViewportTest, TargetTakesItsOwnMappingAndGivesTheWindowsBack)
{
    Open(1280, 1024);
    ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 1280, 720), 0);
    const SDL_Rect clip = {5, 6, 70, 80};
    ASSERT_EQ(SDL_RenderSetClipRect(renderer, &clip), 0);
    SDL_Texture* a = Target(1280, 720);
    SDL_Texture* b = Target(1280, 720);
    ASSERT_TRUE(a && b);

    ASSERT_EQ(SDL_SetRenderTarget(renderer, a), 0) << SDL_GetError();
    EXPECT_EQ(SDL_GetRenderTarget(renderer), a->native);  // drawn through its partner
    EXPECT_EQ(renderer->viewport, (SDL_Rect{0, 0, 1280, 720}));
    EXPECT_EQ(renderer->scale.x, 1.0f);
    EXPECT_EQ(renderer->logicalWidth, 1280);
    EXPECT_EQ(renderer->logicalHeight, 720);
    EXPECT_EQ(GLRect(GL_VIEWPORT), (SDL_Rect{0, 0, 1280, 720}));
    // Inside a target rows count upward: the scissor is not mirrored.
    EXPECT_EQ(GLRect(GL_SCISSOR_BOX), (SDL_Rect{5, 6, 70, 80}));
    int w = 0, h = 0;
    // While a target is set, the output size is that of the texture, not of the window.
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &w, &h), 0);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Setting the current target again succeeds. The checks after the return to the window also
    // show that this call did not save the target's mapping over the window's.
    EXPECT_EQ(SDL_SetRenderTarget(renderer, a), 0);

    // From A straight to B keeps the window's mapping saved when A was set.
    ASSERT_EQ(SDL_SetRenderTarget(renderer, b), 0);
    ASSERT_EQ(SDL_SetRenderTarget(renderer, nullptr), 0);
    EXPECT_EQ(SDL_GetRenderTarget(renderer), nullptr);
    EXPECT_EQ(renderer->viewport, (SDL_Rect{0, 152, 1280, 720}));
    EXPECT_EQ(renderer->clipRect, (SDL_Rect{5, 6, 70, 80}));
    EXPECT_EQ(renderer->scale.x, 1.0f);
    EXPECT_EQ(GLRect(GL_VIEWPORT), (SDL_Rect{0, 152, 1280, 720}));
    // Mirrored again for the window: 1024 - 152 - 6 - 80 = 786 rows from the bottom.
    EXPECT_EQ(GLRect(GL_SCISSOR_BOX), (SDL_Rect{5, 1024 - 152 - 6 - 80, 70, 80}));
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &w, &h), 0);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
}

TEST_F(ViewportTest, TargetsOfOneSizeShareAFramebuffer)
{
    Open(640, 480);
    SDL_Texture* a = Target(1280, 720);
    // A different pixel format on purpose: the framebuffer is chosen by size alone, so this
    // texture must get the same list node as the first.
    SDL_Texture* b = Target(1280, 720, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(a && b);
    GL_FBOList* shared = GLData(a)->fbo;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(GLData(b)->fbo, shared);
    EXPECT_EQ(Data()->framebuffers, shared);
    // The list holds a single node, so the second target added nothing.
    EXPECT_EQ(shared->next, nullptr);

    SDL_Texture* c = Target(64, 32);
    ASSERT_NE(c, nullptr);
    // A new size puts a new node at the head of the list and links the older one behind it.
    EXPECT_EQ(Data()->framebuffers, GLData(c)->fbo);
    EXPECT_EQ(Data()->framebuffers->width, 64);
    EXPECT_EQ(Data()->framebuffers->height, 32);
    EXPECT_EQ(Data()->framebuffers->next, shared);
    EXPECT_NE(GLData(c)->fbo->framebuffer, shared->framebuffer);
}

TEST_F(ViewportTest, TargetReadsBackUprightAndCopiesUpright)
{
    Open(1280, 720);
    ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 1280, 720), 0);
    SDL_Texture* target = Target(1280, 720);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
    // The band covers rows 0 to 9 only, so an upside-down read or copy would find black where red
    // is expected.
    const SDL_Rect top = {0, 0, 1280, 10};
    ASSERT_EQ(SDL_RenderFillRect(renderer, &top), 0);

    Uint32 pixels[2] = {};
    const SDL_Rect first = {0, 0, 1, 1};
    const SDL_Rect below = {0, 20, 1, 1};
    // The pitch of 4 bytes is one ARGB pixel, since each read fetches a 1x1 rectangle.
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &first, SDL_PIXELFORMAT_ARGB8888, &pixels[0], 4), 0) << SDL_GetError();
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &below, SDL_PIXELFORMAT_ARGB8888, &pixels[1], 4), 0);
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[1], 0xFF000000u);

    // Back to the window before the copy: a texture should not be sampled while it is drawn to,
    // and OutputPixel reads the framebuffer bound at that moment.
    ASSERT_EQ(SDL_SetRenderTarget(renderer, nullptr), 0);
    SDL_SetRenderDrawColor(renderer, 64, 64, 64, 255);
    // Grey matches neither colour in the target, so a copy that draws nothing would fail both
    // checks.
    SDL_RenderClear(renderer);
    ASSERT_EQ(SDL_RenderCopy(renderer, target, nullptr, nullptr), 0);
    EXPECT_EQ(OutputPixel(5, 5), kRed);
    EXPECT_EQ(OutputPixel(5, 30), 0xFF000000u);
}

TEST_F(ViewportTest, TargetRefusals)
{
    Open(64, 64);
    SDL_Texture* plain = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(SDL_SetRenderTarget(renderer, plain), -1);
    EXPECT_STREQ(SDL_GetError(), "Texture not created with SDL_TEXTUREACCESS_TARGET");

    // A zero-filled structure was not made by SDL_CreateTexture and has to be recognised as such
    // before its other fields are used.
    SDL_Texture fake{};
    EXPECT_EQ(SDL_SetRenderTarget(renderer, &fake), -1);
    EXPECT_STREQ(SDL_GetError(), "Invalid texture");

    SDL_Window* other = SDL_CreateWindow("other", 0, 0, 32, 32, SDL_WINDOW_OPENGL);
    // Keeps whatever creating the second renderer prints out of the test's own output.
    testing::internal::CaptureStdout();
    SDL_Renderer* otherRenderer = SDL_CreateRenderer(other, -1, 0);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(otherRenderer, nullptr);
    SDL_Texture* foreign = SDL_CreateTexture(otherRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(SDL_SetRenderTarget(renderer, foreign), -1);
    EXPECT_STREQ(SDL_GetError(), "Texture was not created with this renderer");
    SDL_DestroyRenderer(otherRenderer);
    SDL_DestroyWindow(other);

    // A target whose framebuffer is missing fails instead of crashing.
    SDL_Texture* target = Target(16, 16, SDL_PIXELFORMAT_ARGB8888);
    GL_FBOList* node = GLData(target)->fbo;
    // Takes the framebuffer node off the texture for one call. The pointer is kept and put back
    // below, so that the texture is whole again when it is used and destroyed later.
    GLData(target)->fbo = nullptr;
    EXPECT_EQ(SDL_SetRenderTarget(renderer, target), -1);
    EXPECT_STREQ(SDL_GetError(), "The target texture has no framebuffer");
    GLData(target)->fbo = node;
    EXPECT_EQ(SDL_SetRenderTarget(renderer, nullptr), 0);

    EXPECT_EQ(SDL_RenderTargetSupported(nullptr), SDL_FALSE);
    EXPECT_EQ(SDL_GetRenderTarget(nullptr), nullptr);
    EXPECT_EQ(SDL_RenderTargetSupported(renderer), SDL_TRUE);
    // This comes last because, with the flag gone, this renderer refuses targets, even one that is
    // otherwise valid.
    renderer->info.flags &= ~SDL_RENDERER_TARGETTEXTURE;
    EXPECT_EQ(SDL_SetRenderTarget(renderer, target), -1);
    EXPECT_STREQ(SDL_GetError(), "That operation is not supported");
}

TEST_F(ViewportTest, ResizeRedoesTheMappingAlsoWhileATargetIsSet)
{
    Open(1280, 720);
    // Without a logical size, the viewport simply becomes the whole new output.
    Resize(800, 600);
    EXPECT_EQ(renderer->viewport, (SDL_Rect{0, 0, 800, 600}));
    ASSERT_EQ(SDL_RenderClear(renderer), 0);  // GL takes it at the next activation
    EXPECT_EQ(GLRect(GL_VIEWPORT), (SDL_Rect{0, 0, 800, 600}));

    // No logical size, a target set: the saved window viewport follows.
    SDL_Texture* target = Target(1280, 720);
    ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0);
    Resize(640, 480);
    // The target's own viewport must stay as it is during the resize; the new window size shows
    // once the target is unset.
    EXPECT_EQ(renderer->viewport, (SDL_Rect{0, 0, 1280, 720}));
    ASSERT_EQ(SDL_SetRenderTarget(renderer, nullptr), 0);
    EXPECT_EQ(renderer->viewport, (SDL_Rect{0, 0, 640, 480}));

    // With the logical size: the letterboxing is redone into the saved mapping.
    ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 1280, 720), 0);
    Resize(1280, 1024);
    EXPECT_EQ(renderer->viewport, (SDL_Rect{0, 152, 1280, 720}));
    ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0);
    Resize(2560, 1080);
    // The new letterboxing must not leak into the active target, whose viewport and scale of 1
    // stay put. It comes into force below: scale 1.5, with bars of 320 at the sides.
    EXPECT_EQ(renderer->viewport, (SDL_Rect{0, 0, 1280, 720}));
    EXPECT_EQ(renderer->scale.x, 1.0f);
    ASSERT_EQ(SDL_SetRenderTarget(renderer, nullptr), 0);
    EXPECT_EQ(renderer->viewport, (SDL_Rect{320, 0, 1920, 1080}));
    EXPECT_FLOAT_EQ(renderer->scale.x, 1.5f);
    EXPECT_EQ(renderer->logicalWidth, 1280);
    EXPECT_EQ(GLRect(GL_VIEWPORT), (SDL_Rect{320, 0, 1920, 1080}));
}

// Takes the place of the renderer's size function and reports success with an output of no area,
// so the caller has to notice the zeros itself.
int EmptyOutput(SDL_Renderer*, int* w, int* h)
{
    *w = 0;
    *h = 0;
    return 0;
}

TEST_F(ViewportTest, EmptyOutputKeepsTheMapping)
{
    Open(1280, 1024);
    ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 1280, 720), 0);
    auto real = renderer->GetOutputSize;
    renderer->GetOutputSize = EmptyOutput;
    // No aspect ratio can be formed from a 0x0 output, so the call succeeds but leaves the
    // letterboxing of 1280x1024 in force.
    EXPECT_EQ(SDL_RenderSetLogicalSize(renderer, 1280, 720), 0);
    EXPECT_EQ(renderer->scale.x, 1.0f);
    EXPECT_EQ(renderer->viewport, (SDL_Rect{0, 152, 1280, 720}));

    // Neither a size slot nor a window: the output size is unknown.
    renderer->GetOutputSize = nullptr;
    // Window and size function are put aside and restored at the end, because the renderer is
    // still needed after this test body.
    SDL_Window* saved = renderer->window;
    renderer->window = nullptr;
    int w, h;
    EXPECT_EQ(SDL_GetRendererOutputSize(renderer, &w, &h), -1);
    EXPECT_STREQ(SDL_GetError(), "Renderer doesn't support querying output size");
    renderer->window = saved;
    renderer->GetOutputSize = real;
}

// Output position and movement going in, logical ones coming out.
struct MouseCase {
    Sint32 x, rel;
    Sint32 logicalX, logicalRel;
};

TEST_F(ViewportTest, MouseEventsBecomeLogical)
{
    Open(2560, 1080);
    ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 1280, 720), 0);
    // With scale 1.5 and a left bar of 320, x = 500 becomes (500 - 320) / 1.5 = 120. Movements
    // ignore the bar and are cut toward zero, -4 / 1.5 giving -2, but a non-zero one stays at
    // least 1 in size, so slow motion is not lost.
    const MouseCase cases[] = {
        {1280, 1, 640, 1}, {1280, -1, 640, -1}, {320, 0, 0, 0}, {2240, 3, 1280, 2}, {500, -4, 120, -2},
    };
    // Drops whatever opening the window queued, so that the reads below find the test's own
    // events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.x);
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = c.x;
        event.motion.y = 540;
        event.motion.xrel = c.rel;
        event.motion.yrel = c.rel;
        SDL_PushEvent(&event);
        // The event is a union whose button fields share storage with the motion ones, so both
        // coordinates are written again for the second push.
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.x = c.x;
        event.button.y = 1080;
        SDL_PushEvent(&event);

        SDL_Event got;
        ASSERT_EQ(SDL_PeepEvents(&got, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION), 1);
        EXPECT_EQ(got.motion.x, c.logicalX);
        EXPECT_EQ(got.motion.y, 360);
        EXPECT_EQ(got.motion.xrel, c.logicalRel);
        EXPECT_EQ(got.motion.yrel, c.logicalRel);
        ASSERT_EQ(SDL_PeepEvents(&got, 1, SDL_GETEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN), 1);
        EXPECT_EQ(got.button.x, c.logicalX);
        EXPECT_EQ(got.button.y, 720);
    }

    // Without a logical size, positions stay in output pixels.
    ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 0, 0), 0);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 1280;
    event.motion.xrel = 1;
    SDL_PushEvent(&event);
    SDL_Event got;
    ASSERT_EQ(SDL_PeepEvents(&got, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION), 1);
    EXPECT_EQ(got.motion.x, 1280);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(ViewportTest, VisibilityFollowsWindowEvents)
{
    Open(64, 64);
    const struct {
        Uint8 event;
        bool hidden;
    } steps[] = {
        {SDL_WINDOWEVENT_HIDDEN, true},   {SDL_WINDOWEVENT_SHOWN, false},
        {SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_MOVED, true},
        {SDL_WINDOWEVENT_RESTORED, false},
    };
    // The steps build on each other: the move follows the minimize and must leave the window
    // hidden.
    for (const auto& s : steps) {
        // Cast because a Uint8 would be printed as a character.
        SCOPED_TRACE(int(s.event));
        SendWindowEvent(s.event);
        EXPECT_EQ(bool(renderer->hidden), s.hidden);
    }
    // Show, hide and resize make the next activation bind the context again.
    ASSERT_EQ(SDL_RenderClear(renderer), 0);
    ASSERT_EQ(GL_CurrentContext, Data()->context);
    SendWindowEvent(SDL_WINDOWEVENT_SHOWN);
    EXPECT_EQ(GL_CurrentContext, nullptr);
    ASSERT_EQ(GL_ActivateRenderer(renderer), 0);
    EXPECT_EQ(GL_CurrentContext, Data()->context);
}

}  // namespace
