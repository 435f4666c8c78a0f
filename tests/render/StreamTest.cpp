// Streaming locks, planar YUV uploads (on the GL planes and through the
// software YUV image) and binding for the caller's own GL drawing.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PixelTest.h"
#include "render/SDL_GLShader.h"
#include "render/SDL_YUVSoftware.h"
#include "support/TestSupport.h"

namespace {

// Feeds pixel data into textures through locks and uploads, then draws them and compares what the
// window shows with a floating-point conversion of the same values. Planar and PlanarPicture build
// the input bytes, Expected gives the colour to look for, and Shown draws over grey and reads back
// the middle. Planar formats are tried with shaders switched off by hint, where the texture
// carries a software image in its yuv field, and with shaders on, where the GL back end holds the
// planes itself. The tests that change the hint do so before Open and then check the number of
// listed formats to confirm which path they got.
struct YUV {
    Uint8 y, u, v;
};

// BT.601 video range, in floating point.
SDL_Color Expected(YUV c)
{
    // Luma is offset by 16 and scaled, chroma is centred on 128. For {81, 90, 240} this gives y =
    // 75.66, u = -38 and v = 112, hence red 254.4, green -0.5 and blue -1.0, which end up as (254,
    // 0, 0).
    const double y = 1.164 * (c.y - 16), u = c.u - 128.0, v = c.v - 128.0;
    // Clamping comes before rounding and the cast, since converting an out-of-range double to
    // Uint8 is undefined. The green of {145, 54, 34} comes to about 255.5 and would round to 256
    // without it.
    auto clamp = [](double x) { return Uint8(std::lround(x < 0 ? 0 : x > 255 ? 255 : x)); };
    return SDL_Color{clamp(y + 1.596 * v), clamp(y - 0.391 * u - 0.813 * v), clamp(y + 2.018 * u), 255};
}

// Converted by Expected these are about red, green, blue, mid grey and a light yellow-green. Tests
// take entry 0 as red and entry 1 as green, so the order matters.
const YUV kColours[] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {126, 128, 128}, {200, 100, 160}};

// Chroma samples for n pixels: one per two, an odd last pixel included.
int Half(int n)
{
    // Gives 3 for 5 and 1 for 1, so even a single pixel has a chroma sample of its own.
    return (n + 1) / 2;
}

// A planar image of one colour in the texture's layout: Y rows, then two
// half-size planes (V first for YV12).
std::vector<Uint8> Planar(Uint32 format, int w, int h, YUV c)
{
    // The rows are tightly packed, with no padding. A 5x3 image has 15 luma bytes and two chroma
    // planes of 3x2 = 6 bytes each, 27 in all.
    const size_t ySize = size_t(w) * h, cSize = size_t(Half(w)) * Half(h);
    std::vector<Uint8> image(ySize + 2 * cSize);
    std::fill(image.begin(), image.begin() + ySize, c.y);
    const bool yv12 = format == SDL_PIXELFORMAT_YV12;
    // Only the order of the two chroma planes differs between the formats. Getting it wrong swaps
    // u and v, which shows up as a wrong colour for each of kColours except the grey, where both
    // are 128.
    std::fill(image.begin() + ySize, image.begin() + ySize + cSize, yv12 ? c.v : c.u);
    std::fill(image.begin() + ySize + cSize, image.end(), yv12 ? c.u : c.v);
    return image;
}

// Adds the draw-and-read step to the pixel fixture. It suits textures of a single colour, where
// scaling the copy cannot change the answer.
class StreamTest : public PixelTest {
protected:
    // The output pixel at the middle of a copy of the texture to (0, 0, w, h).
    SDL_Color Shown(SDL_Texture* t, int w, int h)
    {
        // Clearing first keeps the picture of an earlier call from passing for the result of this
        // one.
        ClearGrey();
        const SDL_Rect dst = {0, 0, w, h};
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a colour.
        EXPECT_EQ(SDL_RenderCopy(renderer, t, nullptr, &dst), 0) << SDL_GetError();
        return Pixel(w / 2, h / 2);
    }
};

TEST_F(StreamTest, StaticTexturesCannotBeLocked)
{
    Open();
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    void* pixels = nullptr;
    int pitch = 0;
    EXPECT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), -1);
    EXPECT_STREQ(SDL_GetError(), "SDL_LockTexture(): texture must be streaming");
    // The refused lock has left its message behind. It is cleared so that the last check sees only
    // what the unlock itself reports, which must be nothing.
    SDL_ClearError();
    SDL_UnlockTexture(t);
    EXPECT_STREQ(SDL_GetError(), "");
}

TEST_F(StreamTest, LockRectanglesMustLieInsideTheTexture)
{
    Open();
    // Three kinds of storage: a format the renderer takes as it is, one that is converted through
    // a partner texture, and a packed YUV one kept in a software image. All must refuse with the
    // same message.
    const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_YUY2};
    // On an 8x8 texture these start left of or above it, run past the right or bottom edge (7 + 2
    // = 9), have no width, or are wider than the whole texture.
    const SDL_Rect bad[] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {7, 0, 2, 2}, {0, 7, 2, 2}, {0, 0, 0, 1}, {0, 0, 9, 1}};
    for (Uint32 format : formats) {
        SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, 8, 8);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        for (const SDL_Rect& r : bad) {
            void* pixels = nullptr;
            int pitch = 0;
            EXPECT_EQ(SDL_LockTexture(t, &r, &pixels, &pitch), -1) << SDL_GetPixelFormatName(format) << " " << r;
            EXPECT_STREQ(SDL_GetError(), "SDL_LockTexture(): rectangle must lie inside the texture");
        }
        // Touches the far corner exactly: 6 + 2 = 8 and 7 + 1 = 8. It guards against a bounds
        // check that is one too strict. The even x and width of 2 also cover one whole YUY2 pixel
        // pair.
        const SDL_Rect corner = {6, 7, 2, 1};
        void* pixels = nullptr;
        int pitch = 0;
        EXPECT_EQ(SDL_LockTexture(t, &corner, &pixels, &pitch), 0) << SDL_GetError();
        SDL_UnlockTexture(t);
    }
}

TEST_F(StreamTest, PlanarUploadArgumentChecks)
{
    Open();
    // An ARGB texture can never pass the final format check, so each earlier message also proves
    // that the arguments are looked at before the format.
    SDL_Texture* argb = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    const Uint8 plane[16] = {};
    // Each row but the last spoils exactly one argument, so the message names the culprit without
    // doubt. The last row has sound planes and pitches and therefore reaches the format check.
    const struct {
        const Uint8 *y, *u, *v;
        int yp, up, vp;
        const char* message;
    } cases[] = {
        {nullptr, plane, plane, 4, 2, 2, "Parameter 'Yplane' is invalid"},
        {plane, plane, plane, 0, 2, 2, "Parameter 'Ypitch' is invalid"},
        {plane, nullptr, plane, 4, 2, 2, "Parameter 'Uplane' is invalid"},
        {plane, plane, plane, 4, 0, 2, "Parameter 'Upitch' is invalid"},
        {plane, plane, nullptr, 4, 2, 2, "Parameter 'Vplane' is invalid"},
        {plane, plane, plane, 4, 2, 0, "Parameter 'Vpitch' is invalid"},
        {plane, plane, plane, 4, 2, 2, "Texture format must by YV12 or IYUV"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SDL_UpdateYUVTexture(argb, nullptr, c.y, c.yp, c.u, c.up, c.v, c.vp), -1) << c.message;
        EXPECT_STREQ(SDL_GetError(), c.message);
    }
}

TEST_F(StreamTest, SoftwareYV12LocksWholeAndShowsItsColours)
{
    // Set before Open, so that the renderer comes up without shaders. It then lists a single
    // format, and YV12 has to be converted in software.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    Open();
    ASSERT_EQ(renderer->info.num_texture_formats, 1u);
    // Even and odd sizes: the chroma planes are the halves rounded up.
    const struct {
        int w, h;
    } sizes[] = {{16, 16}, {5, 3}, {1, 1}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_YV12, SDL_TEXTUREACCESS_STREAMING, s.w, s.h);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        // A yuv image marks the software path. The checks on its buffer below would dereference
        // null without it.
        ASSERT_NE(t->yuv, nullptr);
        void* pixels = nullptr;
        int pitch = 0;
        const SDL_Rect part = {0, 0, 1, 1};
        // For the 1x1 texture the part is the whole image, so only the larger sizes can show that
        // a partial lock is refused.
        if (s.w > 1) {
            EXPECT_EQ(SDL_LockTexture(t, &part, &pixels, &pitch), -1);
            EXPECT_STREQ(SDL_GetError(), "YV12 and IYUV textures only support full surface locks");
        }
        // One texture is locked again for each colour, so every unlock after the first has to
        // replace a picture already shown.
        for (const YUV& c : kColours) {
            ASSERT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), 0) << SDL_GetError();
            // The lock hands out the software image's own buffer, not a copy, and the pitch is
            // that of the Y plane. As the pitch equals the width, the tightly packed bytes from
            // Planar fit with a single memcpy; for 1x1 that is 3 bytes.
            EXPECT_EQ(pixels, static_cast<void*>(t->yuv->pixels));
            EXPECT_EQ(pitch, s.w);
            const std::vector<Uint8> image = Planar(SDL_PIXELFORMAT_YV12, s.w, s.h, c);
            SDL_memcpy(pixels, image.data(), image.size());
            SDL_UnlockTexture(t);
            // Even the 1x1 texture is stretched to 16x16, which is harmless with one colour. A
            // difference of 3 is allowed because the converter need not round as the
            // floating-point formula does.
            EXPECT_TRUE(Near(Shown(t, 16, 16), Expected(c), 3)) << int(c.y) << " " << int(c.u) << " " << int(c.v);
        }
        SDL_DestroyTexture(t);
    }
}

TEST_F(StreamTest, SoftwarePlanarUploadsConvertTheWholeImage)
{
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    Open();
    for (Uint32 format : {SDL_PIXELFORMAT_YV12, SDL_PIXELFORMAT_IYUV}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, 8, 8);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        const YUV red = kColours[0], green = kColours[1];
        const std::vector<Uint8> whole = Planar(format, 8, 8, red);
        // The pitch given is that of the Y rows only; the chroma rows in the same buffer are half
        // as long.
        ASSERT_EQ(SDL_UpdateTexture(t, nullptr, whole.data(), 8), 0) << SDL_GetError();
        EXPECT_TRUE(Near(Shown(t, 8, 8), Expected(red), 3));
        // Three planes for the left half; the right half keeps its colour.
        const std::vector<Uint8> y(4 * 8, green.y), u(2 * 4, green.u), v(2 * 4, green.v);
        const SDL_Rect left = {0, 0, 4, 8};
        ASSERT_EQ(SDL_UpdateYUVTexture(t, &left, y.data(), 4, u.data(), 2, v.data(), 2), 0) << SDL_GetError();
        ClearGrey();
        const SDL_Rect dst = {0, 0, 8, 8};
        SDL_RenderCopy(renderer, t, nullptr, &dst);
        // Columns 1 and 6 lie well away from the seam at x = 4, one on each side of it.
        EXPECT_TRUE(Near(Pixel(1, 4), Expected(green), 3));
        EXPECT_TRUE(Near(Pixel(6, 4), Expected(red), 3));
        // A rectangle reaching past the image is cut to it.
        const std::vector<Uint8> big = Planar(format, 12, 12, green);
        // The rectangle spans -2 to 10 on both axes and so covers the whole 8x8 image. Cutting it
        // skips two luma rows and columns but only one of each in the chroma planes, all within
        // the 144 + 36 + 36 source bytes.
        const SDL_Rect past = {-2, -2, 12, 12};
        ASSERT_EQ(SDL_UpdateTexture(t, &past, big.data(), 12), 0) << SDL_GetError();
        // Shown reads pixel (4, 4), which lay in the half that was still red, so green here proves
        // that the cut upload arrived.
        EXPECT_TRUE(Near(Shown(t, 8, 8), Expected(green), 3));
        SDL_DestroyTexture(t);
    }
}

TEST_F(StreamTest, PackedFormatsLockARectangleInPlace)
{
    Open();
    // Two neighbouring pixels share four bytes: two luma samples of 81, one U of 90 and one V of
    // 240. The three formats differ only in how they order them.
    const struct {
        Uint32 format;
        Uint8 bytes[4];  // one pixel pair of the colour
    } cases[] = {
        {SDL_PIXELFORMAT_YUY2, {81, 90, 81, 240}},
        {SDL_PIXELFORMAT_UYVY, {90, 81, 240, 81}},
        {SDL_PIXELFORMAT_YVYU, {81, 240, 81, 90}},
    };
    const SDL_Color want = Expected(kColours[0]);
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
        SDL_Texture* t = SDL_CreateTexture(renderer, c.format, SDL_TEXTUREACCESS_STREAMING, 8, 4);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        ASSERT_NE(t->yuv, nullptr);
        // Starts on an even column, because a pixel pair is the smallest unit with chroma of its
        // own.
        const SDL_Rect pair = {2, 1, 2, 1};
        void* pixels = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(t, &pair, &pixels, &pitch), 0) << SDL_GetError();
        // Two bytes per pixel on average, so a row of 8 pixels takes 16 bytes.
        EXPECT_EQ(pitch, 16);
        // The pointer leads straight into the software image: one row down is 16 bytes, two pixels
        // across are 4 more.
        EXPECT_EQ(pixels, static_cast<void*>(t->yuv->pixels + 16 + 4));
        SDL_memcpy(pixels, c.bytes, 4);
        SDL_UnlockTexture(t);
        ClearGrey();
        const SDL_Rect dst = {0, 0, 8, 4};
        SDL_RenderCopy(renderer, t, nullptr, &dst);
        EXPECT_TRUE(Near(Pixel(2, 1), want, 3));
        EXPECT_TRUE(Near(Pixel(3, 1), want, 3));
        // Column 4 begins the next pair, which the four copied bytes must not reach.
        EXPECT_FALSE(Near(Pixel(4, 1), want, 3));
        SDL_DestroyTexture(t);
    }
}

TEST_F(StreamTest, ConvertedStreamingUploadsOnlyTheLockedRectangle)
{
    Open();
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, 8, 8);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    // RGB24 is not drawn directly: the texture keeps a staging buffer in its own format, and an
    // unlock converts the locked part into this partner.
    ASSERT_NE(t->native, nullptr);
    // The staging rows hold 8 pixels of 3 bytes.
    EXPECT_EQ(t->pitch, 24);
    // Locks and writes but leaves the unlock to the caller, which lets a test take a second lock
    // before anything is uploaded. The ASSERT inside leaves only the lambda, not the test.
    auto fill = [&](const SDL_Rect* r, SDL_Color c) {
        void* pixels;
        int pitch;
        ASSERT_EQ(SDL_LockTexture(t, r, &pixels, &pitch), 0) << SDL_GetError();
        const int w = r ? r->w : 8, h = r ? r->h : 8;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The locked pointer stands at the rectangle's top left, so x and y count from
                // there. Rows are a full texture pitch apart even when the rectangle is narrower.
                Uint8* p = static_cast<Uint8*>(pixels) + y * pitch + x * 3;
                p[0] = c.r, p[1] = c.g, p[2] = c.b;
            }
    };
    fill(nullptr, kRed);
    SDL_UnlockTexture(t);
    // Green everywhere in the staging buffer, but only a small lock is uploaded.
    fill(nullptr, kGreen);
    const SDL_Rect small = {2, 3, 3, 2};
    // This lock takes over from the whole-texture one above, which had no unlock of its own. The
    // single unlock that follows must go by the later rectangle; going by the earlier one would
    // turn the whole picture green.
    fill(&small, kGreen);
    SDL_UnlockTexture(t);

    ClearGrey();
    const SDL_Rect dst = {0, 0, 8, 8};
    SDL_RenderCopy(renderer, t, nullptr, &dst);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Columns 2 to 4 and rows 3 to 4: six green pixels, all others still red from the
            // first unlock. The colours pass through no YUV conversion, so the comparison allows
            // no difference.
            const bool inside = x >= 2 && x < 5 && y >= 3 && y < 5;
            EXPECT_TRUE(Near(Pixel(x, y), inside ? kGreen : kRed, 0)) << x << ", " << y;
        }
}

// Starts each test on the shader path. Fatal failures in SetUp keep the test body from running, so
// the tests may rely on the GL back end holding the YUV planes itself.
class ListedYUVTest : public StreamTest {
protected:
    void SetUp() override
    {
        Open();
        ASSERT_NE(Data()->shaderContext, nullptr);
        // The plain format plus YV12 and IYUV; without shaders only one would be listed.
        ASSERT_EQ(renderer->info.num_texture_formats, 3u);
    }
};

TEST_F(ListedYUVTest, StreamingLocksAreWholeImageOnly)
{
    for (Uint32 format : {SDL_PIXELFORMAT_YV12, SDL_PIXELFORMAT_IYUV}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, 6, 4);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        // A listed format needs no partner, so the lock is answered by the GL back end rather than
        // by a staging buffer.
        ASSERT_EQ(t->native, nullptr);
        void* pixels = nullptr;
        int pitch = 0;
        const SDL_Rect part = {2, 2, 2, 2};
        EXPECT_EQ(SDL_LockTexture(t, &part, &pixels, &pitch), -1);
        EXPECT_STREQ(SDL_GetError(), "YV12 and IYUV textures only support full surface locks");
        ASSERT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), 0) << SDL_GetError();
        // The memory handed out is the back end's buffer for the whole planar image, with the Y
        // pitch of 6 bytes.
        EXPECT_EQ(pixels, GLData(t)->pixels);
        EXPECT_EQ(pitch, 6);
        SDL_UnlockTexture(t);
        SDL_DestroyTexture(t);
    }
}

TEST_F(ListedYUVTest, BindPutsTheChromaPlanesOnUnitsOneAndTwo)
{
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_YV12, SDL_TEXTUREACCESS_STATIC, 8, 8);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    auto activeTexture = Proc<void(APIENTRY*)(GLenum)>("glActiveTextureARB");
    auto getIntegerv = Proc<void(APIENTRY*)(GLenum, GLint*)>("glGetIntegerv");
    // Reads what one texture unit has bound and whether it is enabled. Both are per-unit state, so
    // the unit must be made active first. Unit 0 is restored afterwards, as the rest of the test
    // expects.
    auto bound = [&](GLenum unit) {
        activeTexture(unit);
        GLint name = 0;
        getIntegerv(GL_TEXTURE_BINDING_RECTANGLE_ARB, &name);
        const bool enabled = GLEnabled(GL_TEXTURE_RECTANGLE_ARB);
        activeTexture(GL_TEXTURE0_ARB);
        return std::make_pair(GLuint(name), enabled);
    };
    float texw = 0, texh = 0;
    ASSERT_EQ(SDL_GL_BindTexture(t, &texw, &texh), 0) << SDL_GetError();
    GLint active = 0;
    // Read before the first call of bound, which selects unit 0 itself and would hide a bind that
    // left another unit active.
    getIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
    // Rectangle textures are addressed in pixels, so the extent is the width of 8 and not a
    // fraction.
    EXPECT_EQ(texw, 8.0f);
    EXPECT_EQ(bound(GL_TEXTURE0_ARB).first, GLData(t)->texture);
    EXPECT_EQ(bound(GL_TEXTURE1_ARB).first, GLData(t)->uTexture);
    EXPECT_EQ(bound(GL_TEXTURE2_ARB).first, GLData(t)->vTexture);
    EXPECT_TRUE(bound(GL_TEXTURE0_ARB).second);

    ASSERT_EQ(SDL_GL_UnbindTexture(t), 0);
    // Again asked first, before bound changes the active unit.
    getIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
    for (GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB, GL_TEXTURE2_ARB}) EXPECT_FALSE(bound(unit).second);
}

// A source text of the game's shader set.
std::string ShaderSource(const char* name)
{
    std::ifstream in(testsupport::SourceDir() + "/content/shader/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ListedYUVTest, PlanesDrawThroughAYUVProgram)
{
    // The game's own YV12 program: Y, U and V on units 0, 1 and 2.
    const std::string vertex = ShaderSource("YV12.vert"), fragment = ShaderSource("YV12.frag");
    ASSERT_FALSE(vertex.empty());
    ASSERT_FALSE(fragment.empty());
    // The program keeps plain pointers into the two strings, so they have to outlive it.
    GL_ShaderProgram program = {0, 0, 0, vertex.c_str(), fragment.c_str()};
    ASSERT_EQ(SDL_GL_CompileShader(renderer, &program), 1);
    // Stays set for all the copies below, including those made inside Shown.
    SDL_GL_SetShader(renderer, &program);
    for (Uint32 format : {SDL_PIXELFORMAT_YV12, SDL_PIXELFORMAT_IYUV}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, 16, 16);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        for (const YUV& c : kColours) {
            // Whole-image uploads in both ways: a locked buffer, and three planes.
            const std::vector<Uint8> image = Planar(format, 16, 16, c);
            void* pixels;
            int pitch;
            ASSERT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), 0) << SDL_GetError();
            SDL_memcpy(pixels, image.data(), image.size());
            SDL_UnlockTexture(t);
            EXPECT_TRUE(Near(Shown(t, 16, 16), Expected(c), 3));

            // Counts for 16x16: 256 luma samples and 8x8 = 64 for each chroma plane, with row
            // lengths of 16, 8 and 8.
            const std::vector<Uint8> y(256, c.y), u(64, c.u), v(64, c.v);
            SDL_UpdateYUVTexture(t, nullptr, y.data(), 16, u.data(), 8, v.data(), 8);
            EXPECT_TRUE(Near(Shown(t, 16, 16), Expected(c), 3));
        }
        // A cut planar rectangle stays inside every plane.
        const std::vector<Uint8> big = Planar(format, 24, 24, kColours[0]);
        // Spans -4 to 20 and covers the texture fully. The cut is four samples into the Y plane
        // but two into U and V, so each plane needs its own offset.
        const SDL_Rect past = {-4, -4, 24, 24};
        ASSERT_EQ(SDL_UpdateTexture(t, &past, big.data(), 24), 0) << SDL_GetError();
        // The loop ended on the last of kColours, so seeing the first one again proves that this
        // upload took effect.
        EXPECT_TRUE(Near(Shown(t, 16, 16), Expected(kColours[0]), 3));
        SDL_DestroyTexture(t);
    }
}

// A planar picture whose pixels all differ: Y by pixel, U and V by chroma
// sample, so that any two layouts that disagree show different pictures.
struct PlanarPicture {
    int w, h;
    std::vector<Uint8> y, u, v;  // rows of w, and of Half(w) samples

    PlanarPicture(int width, int height) : w(width), h(height)
    {
        // Luma alone repeats, for example 90 at both (2, 0) and (0, 3), but the chroma samples
        // there differ.
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) y.push_back(Uint8(60 + 15 * i + 10 * j));
        for (int j = 0; j < Half(h); ++j)
            for (int i = 0; i < Half(w); ++i) {
                // The steps are chosen to fit a byte for pictures up to 7x5. Its last chroma
                // sample, at i = 3 and j = 2, has U = 255 and V = 30; another chroma row at that
                // width would wrap U around.
                u.push_back(Uint8(60 + 45 * i + 30 * j));
                v.push_back(Uint8(200 - 40 * i - 25 * j));
            }
    }

    YUV At(int x, int row) const
    {
        // Each chroma sample serves a 2x2 block, and its rows are Half(w) long, not w / 2. In a
        // 5x4 picture pixel (4, 3) uses chroma index 1 * 3 + 2 = 5, the last of six.
        const size_t c = size_t(row / 2) * Half(w) + x / 2;
        return {y[size_t(row) * w + x], u[c], v[c]};
    }

    // The whole image in one buffer: Y, then V and U for YV12, U and V for IYUV.
    std::vector<Uint8> Packed(Uint32 format) const
    {
        const bool yv12 = format == SDL_PIXELFORMAT_YV12;
        std::vector<Uint8> image = y;
        // Both branches are members of the same type, so the conditional names the vector itself.
        // A copy would give begin and end from two different vectors.
        image.insert(image.end(), (yv12 ? v : u).begin(), (yv12 ? v : u).end());
        image.insert(image.end(), (yv12 ? u : v).begin(), (yv12 ? u : v).end());
        return image;
    }
};

// The extension lookup of a GL without rectangle textures.
SDL_bool WithoutRectangles(const char* extension)
{
    // Denies both names of the extension and passes other queries on. The call below goes to SDL
    // directly; going through the GL_ExtensionSupported pointer would lead back into this
    // function.
    if (SDL_strcmp(extension, "GL_ARB_texture_rectangle") == 0 ||
        SDL_strcmp(extension, "GL_EXT_texture_rectangle") == 0)
        return SDL_FALSE;
    return SDL_GL_ExtensionSupported(extension);
}

// Sends each picture down three drawing paths, in two formats, five sizes and three ways of
// uploading, and compares every pixel with the same reference. Odd sizes are where a chroma width
// rounded down, or a wrong plane offset, becomes visible.
TEST_F(StreamTest, OddSizedPlanarImagesLookTheSameOnBothPaths)
{
    const struct {
        const char* name;
        bool listed;      // GL planes drawn by the YV12 program, else the software image
        bool rectangles;  // GL planes on rectangle textures, else on power-of-two ones
    } paths[] = {
        {"software image", false, true},
        {"GL rectangle planes", true, true},
        {"GL power-of-two planes", true, false},
    };
    // Odd in width, in height or in both, down to a single row and a single pixel. For 7x5 the
    // chroma planes are 4x3.
    const SDL_Point sizes[] = {{6, 3}, {5, 4}, {7, 5}, {3, 1}, {1, 1}};
    const char* uploads[] = {"lock", "one buffer", "three planes"};
    const std::string vertex = ShaderSource("YV12.vert"), fragment = ShaderSource("YV12.frag");
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        const bool listed = path.listed;
        SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, listed ? "1" : "0");
        // Assigned on every round, so that no path inherits the lookup of the one before. Like the
        // hint it must be in place before Open creates the renderer.
        GL_ExtensionSupported = path.rectangles ? SDL_GL_ExtensionSupported : WithoutRectangles;
        Open();
        ASSERT_EQ(renderer->info.num_texture_formats, listed ? 3u : 1u);
        ASSERT_EQ(Data()->hasTextureRectangle, path.rectangles);
        GL_ShaderProgram program = {0, 0, 0, vertex.c_str(), fragment.c_str()};
        if (listed) {
            // Every round has a new renderer, so the program is compiled anew for it.
            ASSERT_EQ(SDL_GL_CompileShader(renderer, &program), 1);
            SDL_GL_SetShader(renderer, &program);
        }
        for (Uint32 format : {SDL_PIXELFORMAT_YV12, SDL_PIXELFORMAT_IYUV})
            for (const SDL_Point& size : sizes)
                for (const char* upload : uploads) {
                    SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << " " << size.x << "x"
                                                    << size.y << " by " << upload);
                    const PlanarPicture picture(size.x, size.y);
                    const std::vector<Uint8> image = picture.Packed(format);
                    SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
                    ASSERT_NE(t, nullptr) << SDL_GetError();
                    ASSERT_EQ(t->yuv != nullptr, !listed);
                    // Compares pointers, not text. That works because the loop takes its values
                    // from this very array.
                    if (upload == uploads[0]) {
                        void* pixels;
                        int pitch;
                        ASSERT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), 0) << SDL_GetError();
                        ASSERT_EQ(pitch, size.x);
                        SDL_memcpy(pixels, image.data(), image.size());
                        SDL_UnlockTexture(t);
                    } else if (upload == uploads[1]) {
                        ASSERT_EQ(SDL_UpdateTexture(t, nullptr, image.data(), size.x), 0) << SDL_GetError();
                    } else {
                        // The chroma rows are Half(width) long: 3 bytes for a width of 5, where w
                        // / 2 would shear the planes.
                        ASSERT_EQ(SDL_UpdateYUVTexture(t, nullptr, picture.y.data(), size.x, picture.u.data(),
                                                       Half(size.x), picture.v.data(), Half(size.x)),
                                  0)
                            << SDL_GetError();
                    }
                    ClearGrey();
                    // Drawn at its own size, so texture pixel (i, j) lands on window pixel (i, j)
                    // and can be compared one to one.
                    const SDL_Rect whole = {0, 0, size.x, size.y};
                    ASSERT_EQ(SDL_RenderCopy(renderer, t, nullptr, &whole), 0) << SDL_GetError();
                    std::vector<Uint32> shown(size_t(size.x) * size.y);
                    // Only the picture is read back, with rows of width * 4 bytes, so the index
                    // below needs no padding.
                    ASSERT_EQ(SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_ARGB8888, shown.data(), size.x * 4),
                              0);
                    for (int j = 0; j < size.y; ++j)
                        for (int i = 0; i < size.x; ++i) {
                            const Uint32 argb = shown[size_t(j) * size.x + i];
                            // ARGB8888 keeps red in bits 16 to 23, green in 8 to 15 and blue in 0
                            // to 7; the casts drop the bits above.
                            const SDL_Color got = {Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), 255};
                            EXPECT_TRUE(Near(got, Expected(picture.At(i, j)), 3)) << "at " << i << ", " << j;
                        }
                    SDL_DestroyTexture(t);
                }
        // The next round calls Open again with other settings, so this renderer and window go
        // first. Clearing the pointers keeps the fixture from holding on to destroyed objects.
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        renderer = nullptr;
        window = nullptr;
    }
}

}  // namespace
