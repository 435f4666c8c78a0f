// What the drawing calls hand the back end: the renderer's drawing slots are
// swapped for recorders, so scaling, clipping and centres show as numbers.
#include <vector>

#include "PixelTest.h"

namespace {

// The fill and point lists grow across calls and lines gets one entry per call, while the copy and
// read fields keep only the latest call. Assigning Recorded{} is what starts a fresh count.
struct Recorded {
    std::vector<SDL_FRect> fills;
    std::vector<std::vector<SDL_FPoint>> lines;
    std::vector<SDL_FPoint> points;
    int copies = 0;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_FPoint center{};
    SDL_Rect readRect{};
    void* readPixels = nullptr;
};
// Global because the renderer's slots are plain function pointers and the recorders get no pointer
// to the test. SetUp clears it, and a test that draws in several steps clears it in between.
Recorded rec;

int RecordFills(SDL_Renderer*, const SDL_FRect* r, int n)
{
    rec.fills.insert(rec.fills.end(), r, r + n);
    return 0;
}
int RecordLines(SDL_Renderer*, const SDL_FPoint* p, int n)
{
    // One entry per call, so the size of lines counts the calls and each inner vector is one
    // polyline.
    rec.lines.emplace_back(p, p + n);
    return 0;
}
int RecordPoints(SDL_Renderer*, const SDL_FPoint* p, int n)
{
    rec.points.insert(rec.points.end(), p, p + n);
    return 0;
}
int RecordCopy(SDL_Renderer*, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst)
{
    ++rec.copies;
    rec.texture = t;
    // Both rectangles are read without a null check, so the drawing calls must have resolved a
    // caller's null source or destination before they reach the slot.
    rec.src = *src;
    rec.dst = *dst;
    return 0;
}
int RecordCopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double,
                 const SDL_FPoint* center, SDL_RendererFlip)
{
    // The centre is noted here and the rest goes through RecordCopy, so copies counts plain and
    // rotated copies together. The angle and the flip are not kept.
    rec.center = *center;
    return RecordCopy(r, t, src, dst);
}
int RecordRead(SDL_Renderer*, const SDL_Rect* rect, Uint32, void* pixels, int)
{
    // Only the request is noted and no pixel is written, so the caller's buffer stays as it was.
    rec.readRect = *rect;
    rec.readPixels = pixels;
    return 0;
}

bool Same(const SDL_FRect& a, const SDL_FRect& b)
{
    // Exact comparison is enough: the expected values are small whole numbers, which a float holds
    // exactly.
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

class DrawSlotsTest : public PixelTest {
protected:
    void SetUp() override
    {
        // Cleared for each test, since rec outlives the fixture and would otherwise carry over the
        // previous test's calls.
        rec = Recorded{};
        Open();
        renderer->RenderFillRects = RecordFills;
        renderer->RenderDrawLines = RecordLines;
        renderer->RenderDrawPoints = RecordPoints;
        renderer->RenderCopy = RecordCopy;
        renderer->RenderCopyEx = RecordCopyEx;
        renderer->RenderReadPixels = RecordRead;
    }
};

// At scale 2 an upright or level line arrives as a filled bar: (3,1) to (3,4) covers 4 pixels, so
// it is 2 wide and 4 * 2 = 8 high at (6,2). Drawn from right to left, (5,2) to (1,2) still starts
// at its smaller x, 1 * 2 = 2, and is 5 * 2 = 10 wide. A slanted line stays a line with scaled
// ends.
TEST_F(DrawSlotsTest, ScaledLinesBecomeBarsThatIncludeBothEnds)
{
    const struct {
        SDL_Point a, b;
        std::vector<SDL_FRect> fills;
        std::vector<SDL_FPoint> line;  // empty: no GL line
    } cases[] = {
        {{3, 1}, {3, 4}, {{6, 2, 2, 8}}, {}},
        {{5, 2}, {1, 2}, {{2, 4, 10, 2}}, {}},
        {{4, 4}, {4, 4}, {{8, 8, 2, 2}}, {}},
        {{0, 0}, {2, 3}, {}, {{0, 0}, {4, 6}}},
    };
    SDL_RenderSetScale(renderer, 2.0f, 2.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y);
        rec = Recorded{};
        ASSERT_EQ(SDL_RenderDrawLine(renderer, c.a.x, c.a.y, c.b.x, c.b.y), 0);
        // The sizes must match before the loop indexes rec.fills, hence ASSERT and not EXPECT.
        ASSERT_EQ(rec.fills.size(), c.fills.size());
        for (size_t i = 0; i < c.fills.size(); ++i) EXPECT_TRUE(Same(rec.fills[i], c.fills[i]));
        if (c.line.empty()) {
            EXPECT_TRUE(rec.lines.empty());
        } else {
            ASSERT_EQ(rec.lines.size(), 1u);
            EXPECT_EQ(rec.lines[0][1].x, c.line[1].x);
            EXPECT_EQ(rec.lines[0][1].y, c.line[1].y);
        }
    }
}

TEST_F(DrawSlotsTest, PointsAreFilledWhenScaledAndPlainOtherwise)
{
    // At scale 2 the point (3,4) becomes a 2 by 2 fill at (6,8); at scale 1 it goes to the point
    // slot unchanged.
    SDL_RenderSetScale(renderer, 2.0f, 2.0f);
    ASSERT_EQ(SDL_RenderDrawPoint(renderer, 3, 4), 0);
    ASSERT_EQ(rec.fills.size(), 1u);
    EXPECT_TRUE(Same(rec.fills[0], SDL_FRect{6, 8, 2, 2}));
    EXPECT_TRUE(rec.points.empty());

    rec = Recorded{};
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    ASSERT_EQ(SDL_RenderDrawPoint(renderer, 3, 4), 0);
    ASSERT_EQ(rec.points.size(), 1u);
    EXPECT_EQ(rec.points[0].x, 3.0f);
    EXPECT_EQ(rec.points[0].y, 4.0f);
}

TEST_F(DrawSlotsTest, OutlinesAndWholeViewportFills)
{
    const SDL_Rect r = {10, 10, 4, 3};
    ASSERT_EQ(SDL_RenderDrawRect(renderer, &r), 0);
    ASSERT_EQ(rec.lines.size(), 1u);
    // The corners are the last pixels inside the rectangle: 10 + 4 - 1 = 13 and 10 + 3 - 1 = 12.
    // The first corner comes again as the fifth point to close the outline.
    const SDL_FPoint want[5] = {{10, 10}, {13, 10}, {13, 12}, {10, 12}, {10, 10}};
    ASSERT_EQ(rec.lines[0].size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rec.lines[0][i].x, want[i].x) << i;
        EXPECT_EQ(rec.lines[0][i].y, want[i].y) << i;
    }
    SDL_RenderSetLogicalSize(renderer, 1280, 720);
    ASSERT_EQ(SDL_RenderFillRect(renderer, nullptr), 0);
    // No reset is needed after the outline, because unscaled it went to the line slot and left
    // fills empty.
    ASSERT_EQ(rec.fills.size(), 1u);
    EXPECT_TRUE(Same(rec.fills[0], SDL_FRect{0, 0, 1280, 720}));
}

TEST_F(DrawSlotsTest, NullArraysAreRefusedWithTheirMessages)
{
    const struct {
        // Lambdas without captures convert to this plain pointer. The "Invalid renderer" case
        // ignores its argument and passes null itself.
        int (*call)(SDL_Renderer*);
        const char* message;
    } cases[] = {
        {[](SDL_Renderer* r) { return SDL_RenderDrawPoints(r, nullptr, 1); }, "SDL_RenderDrawPoints(): Passed NULL points"},
        {[](SDL_Renderer* r) { return SDL_RenderDrawLines(r, nullptr, 2); }, "SDL_RenderDrawLines(): Passed NULL points"},
        {[](SDL_Renderer* r) { return SDL_RenderDrawRects(r, nullptr, 1); }, "SDL_RenderDrawRects(): Passed NULL rects"},
        {[](SDL_Renderer* r) { return SDL_RenderFillRects(r, nullptr, 1); }, "SDL_RenderFillRects(): Passed NULL rects"},
        {[](SDL_Renderer*) { return SDL_RenderFillRect(nullptr, nullptr); }, "Invalid renderer"},
        {[](SDL_Renderer* r) { return SDL_RenderCopy(r, nullptr, nullptr, nullptr); }, "Invalid texture"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(renderer), -1) << c.message;
        // SDL keeps the last error until another replaces it. The messages in the table all
        // differ, so one left over from the previous case cannot pass for this one.
        EXPECT_STREQ(SDL_GetError(), c.message);
    }
}

TEST_F(DrawSlotsTest, CopySourceAndDestinationClipping)
{
    // The texture is 16 by 16. A source from x = -10 with width 20 keeps columns 0 to 9, and its
    // height of 20 is cut to 16; a source at x = 16 starts just past the last column. A
    // destination at -15 with width 16 still covers pixel 0, so it is drawn.
    SDL_Texture* t = Quadrants(16);
    const struct {
        const char* name;
        bool hasSrc;
        SDL_Rect src;
        SDL_Rect dst;
        bool drawn;
        SDL_Rect wantSrc;
    } cases[] = {
        {"source cut to the texture", true, {-10, 0, 20, 20}, {0, 0, 32, 32}, true, {0, 0, 10, 16}},
        {"source outside", true, {16, 0, 4, 4}, {0, 0, 32, 32}, false, {}},
        {"destination outside", false, {}, {1280, 0, 16, 16}, false, {}},
        {"destination of width 0", false, {}, {10, 10, 0, 16}, false, {}},
        {"one pixel overlap draws all", false, {}, {-15, -15, 16, 16}, true, {0, 0, 16, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec = Recorded{};
        // A copy with nothing to draw still returns 0: it is skipped, not refused.
        ASSERT_EQ(SDL_RenderCopy(renderer, t, c.hasSrc ? &c.src : nullptr, &c.dst), 0);
        ASSERT_EQ(rec.copies, c.drawn ? 1 : 0);
        if (!c.drawn) continue;
        EXPECT_EQ(rec.src, c.wantSrc);
        // The destination arrives whole, even where the source was cut or most of it lies off
        // screen.
        EXPECT_TRUE(Same(rec.dst, SDL_FRect{float(c.dst.x), float(c.dst.y), float(c.dst.w), float(c.dst.h)}));
    }
}

TEST_F(DrawSlotsTest, CopiesGoToThePartnerAndRotatedCopiesDrawWhileHidden)
{
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 64, 32);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_RenderCopy(renderer, t, nullptr, nullptr), 0);
    // The slot receives the texture's native partner, not the texture the caller named.
    EXPECT_EQ(rec.texture, t->native);

    rec = Recorded{};
    // While hidden is set a plain copy succeeds without reaching the slot, but a rotated one still
    // gets there. The checks up to the reset are EXPECTs, so a failure does not skip putting the
    // flag back.
    renderer->hidden = 1;
    EXPECT_EQ(SDL_RenderCopy(renderer, t, nullptr, nullptr), 0);
    EXPECT_EQ(rec.copies, 0);
    EXPECT_EQ(SDL_RenderCopyEx(renderer, t, nullptr, nullptr, 45.0, nullptr, SDL_FLIP_NONE), 0);
    EXPECT_EQ(rec.copies, 1);
    renderer->hidden = 0;
}

TEST_F(DrawSlotsTest, RotationCentreDefaultsToTheMiddleInIntegerHalves)
{
    SDL_Texture* t = Quadrants(16);
    // Odd sizes show the rounding: 31 / 2 = 15 and 21 / 2 = 10. The scale is applied after
    // halving, so scale 2 gives 30 and 20, not 31 and 21, half of the scaled 62 by 42.
    const SDL_Rect dst = {0, 0, 31, 21};
    ASSERT_EQ(SDL_RenderCopyEx(renderer, t, nullptr, &dst, 90.0, nullptr, SDL_FLIP_NONE), 0);
    EXPECT_EQ(rec.center.x, 15.0f);
    EXPECT_EQ(rec.center.y, 10.0f);
    SDL_RenderSetScale(renderer, 2.0f, 2.0f);
    ASSERT_EQ(SDL_RenderCopyEx(renderer, t, nullptr, &dst, 90.0, nullptr, SDL_FLIP_NONE), 0);
    EXPECT_EQ(rec.center.x, 30.0f);
    EXPECT_EQ(rec.center.y, 20.0f);
    EXPECT_TRUE(Same(rec.dst, SDL_FRect{0, 0, 62, 42}));
}

TEST_F(DrawSlotsTest, ReadBackClippedAtTheViewportKeepsPixelsInPlace)
{
    Uint32 buffer[10 * 10] = {};
    const int pitch = 10 * 4;
    // Three columns and five rows lie outside the viewport, leaving 7 by 5 at the origin. The
    // write position moves by the same amount, 5 * 40 + 3 * 4 = 212 bytes, which is element 53 of
    // the buffer.
    const SDL_Rect r = {-3, -5, 10, 10};
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, buffer, pitch), 0);
    EXPECT_EQ(rec.readRect, (SDL_Rect{0, 0, 7, 5}));
    EXPECT_EQ(rec.readPixels, static_cast<void*>(&buffer[5 * 10 + 3]));
}

// The immediate-mode primitives the back end issues, recorded from its GL
// entry points.
struct Primitive {
    GLenum mode;
    std::vector<SDL_FPoint> vertices;
};
std::vector<Primitive> primitives;
void APIENTRY RecordBegin(GLenum mode)
{
    primitives.push_back({mode, {}});
}
void APIENTRY RecordVertex(GLfloat x, GLfloat y)
{
    // Vertices join the latest primitive, so a RecordBegin must come first; back() on an empty
    // vector is undefined.
    primitives.back().vertices.push_back({x, y});
}
// Nothing to note, since the next RecordBegin starts a new entry, but the entry point still needs
// a function to call.
void APIENTRY RecordEnd() {}

// Built on PixelTest so that the renderer's own slots stay in place and only the GL entry points
// are recorded. Vertices sit on pixel centres, so (3,4) becomes (3.5,4.5). A closed polyline drops
// its repeated last point and becomes a loop; an open one is a strip plus a point at its last end.
// Two equal points count as open.
TEST_F(PixelTest, ImmediatePrimitivesOfPointsAndPolylines)
{
    const struct {
        const char* name;
        std::vector<SDL_Point> points;
        bool asPoints;
        std::vector<Primitive> want;
    } cases[] = {
        {"point", {{3, 4}}, true, {{GL_POINTS, {{3.5f, 4.5f}}}}},
        {"closed polyline", {{10, 10}, {13, 10}, {13, 12}, {10, 10}}, false,
         {{GL_LINE_LOOP, {{10.5f, 10.5f}, {13.5f, 10.5f}, {13.5f, 12.5f}}}}},
        {"open polyline", {{1, 1}, {5, 1}, {5, 3}}, false,
         {{GL_LINE_STRIP, {{1.5f, 1.5f}, {5.5f, 1.5f}, {5.5f, 3.5f}}}, {GL_POINTS, {{5.5f, 3.5f}}}}},
        {"two coinciding ends", {{2, 2}, {2, 2}}, false,
         {{GL_LINE_STRIP, {{2.5f, 2.5f}, {2.5f, 2.5f}}}, {GL_POINTS, {{2.5f, 2.5f}}}}},
    };
    Open();
    GL_RenderData* data = Data();
    const auto begin = data->glBegin;
    const auto vertex = data->glVertex2f;
    const auto end = data->glEnd;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        primitives.clear();
        data->glBegin = RecordBegin;
        data->glVertex2f = RecordVertex;
        data->glEnd = RecordEnd;
        const int n = int(c.points.size());
        ASSERT_EQ(c.asPoints ? SDL_RenderDrawPoints(renderer, c.points.data(), n)
                             : SDL_RenderDrawLines(renderer, c.points.data(), n),
                  0);
        // The real entry points return before the comparisons, where a failed ASSERT would leave
        // the test at once.
        data->glBegin = begin;
        data->glVertex2f = vertex;
        data->glEnd = end;
        ASSERT_EQ(primitives.size(), c.want.size());
        for (size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(primitives[i].mode, c.want[i].mode);
            ASSERT_EQ(primitives[i].vertices.size(), c.want[i].vertices.size());
            for (size_t j = 0; j < c.want[i].vertices.size(); ++j) {
                EXPECT_EQ(primitives[i].vertices[j].x, c.want[i].vertices[j].x);
                EXPECT_EQ(primitives[i].vertices[j].y, c.want[i].vertices[j].y);
            }
        }
    }
}

int colourCalls = 0, blendCalls = 0;
void APIENTRY CountColour(GLfloat, GLfloat, GLfloat, GLfloat)
{
    ++colourCalls;
}
// Each glTexEnvf call is taken as one change of blend mode.
void APIENTRY CountTexEnv(GLenum, GLenum, GLfloat)
{
    ++blendCalls;
}

TEST_F(PixelTest, RunsOfDrawsReuseTheCachedColourAndBlendMode)
{
    Open();
    SDL_Texture* sprite = Solid(kWhite);
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    GL_RenderData* data = Data();
    const auto colour = data->glColor4f;
    const auto texEnv = data->glTexEnvf;
    colourCalls = blendCalls = 0;
    // Counting starts before the colour and blend mode are set, so a GL call made by the setters
    // would count too.
    data->glColor4f = CountColour;
    data->glTexEnvf = CountTexEnv;
    SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_ADD);
    const SDL_Rect r = {0, 0, 8, 8};
    for (int i = 0; i < 4; ++i) SDL_RenderFillRect(renderer, &r);
    // The counters run on through the copies, so the totals of 2 below mean one more colour and
    // one more blend change for all four copies. The sprite needs both: it blends with BLEND
    // instead of ADD and is not drawn in the fill colour.
    const int fillColour = colourCalls, fillBlend = blendCalls;
    for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer, sprite, nullptr, &r);
    data->glColor4f = colour;
    data->glTexEnvf = texEnv;
    EXPECT_EQ(fillColour, 1);
    EXPECT_EQ(fillBlend, 1);
    EXPECT_EQ(colourCalls, 2);
    EXPECT_EQ(blendCalls, 2);
}

}  // namespace
