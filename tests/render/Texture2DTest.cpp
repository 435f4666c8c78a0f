// Textures without the rectangle extensions: Mesa is told to hide them before
// any GL context exists, so the back end falls back to power-of-two 2D textures.
// Another GL driver ignores Mesa's override; the tests are skipped there.
#include <cstdlib>
#include <utility>
#include <vector>

#include "PixelTest.h"

namespace {

// Sets the override during static initialisation, before the suite loads GL, and lets each test's
// SetUp confirm that it took effect. The tests then follow a 2D texture from its allocated size,
// through the coordinates the renderer hands to GL, to the pixels that reach the output.
const bool hideRectangles =
    setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_texture_rectangle -GL_EXT_texture_rectangle", 1) == 0;

class Texture2DTest : public PixelTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(hideRectangles);
        Open();
        // Either extension alone would provide rectangle textures, so both must be gone. The query
        // needs a current GL context, hence after Open. A skip or fatal failure here keeps the
        // test body from running.
        if (SDL_GL_ExtensionSupported("GL_ARB_texture_rectangle") ||
            SDL_GL_ExtensionSupported("GL_EXT_texture_rectangle"))
            GTEST_SKIP() << "the GL driver (" << Proc<const GLubyte*(APIENTRY*)(GLenum)>("glGetString")(GL_RENDERER)
                         << ") still reports rectangle textures: MESA_EXTENSION_OVERRIDE did not take";
        ASSERT_FALSE(Data()->hasTextureRectangle);
    }
};

TEST_F(Texture2DTest, SizesArePowersOfTwoAndCoordinatesScale)
{
    auto getTexLevelParameteriv = Proc<void(APIENTRY*)(GLenum, GLint, GLenum, GLint*)>("glGetTexLevelParameteriv");
    // Each side rounds up to a power of two and the scale is used over allocated, as in 100 / 128
    // = 0.78125. These fractions are exact in binary, so plain equality works.
    const struct {
        int w, h;
        int glW, glH;
        float texw, texh;
    } cases[] = {
        {1280, 720, 2048, 1024, 0.625f, 0.703125f},
        {1, 1, 1, 1, 1.0f, 1.0f},
        {100, 50, 128, 64, 0.78125f, 0.78125f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, c.w, c.h);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        EXPECT_EQ(GLData(t)->target, GLenum(GL_TEXTURE_2D));
        float texw = 0, texh = 0;
        ASSERT_EQ(SDL_GL_BindTexture(t, &texw, &texh), 0) << SDL_GetError();
        GLint glW = 0, glH = 0;
        // The size query reads whichever texture is bound, so it must stay between bind and
        // unbind.
        getTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &glW);
        getTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &glH);
        SDL_GL_UnbindTexture(t);
        EXPECT_EQ(glW, c.glW);
        EXPECT_EQ(glH, c.glH);
        EXPECT_EQ(texw, c.texw);
        EXPECT_EQ(texh, c.texh);
        SDL_DestroyTexture(t);
    }
}

std::vector<std::pair<float, float>> texCoords;
// Stores the coordinates without passing them on to GL. A plain function pointer cannot carry
// captures, so the list is a global that the test clears first.
void APIENTRY RecordTexCoord(GLfloat u, GLfloat v)
{
    texCoords.emplace_back(u, v);
}

TEST_F(Texture2DTest, CoordinatesAreFractionsOfThePowerOfTwoTexture)
{
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 100, 50);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    auto original = Data()->glTexCoord2f;
    texCoords.clear();
    Data()->glTexCoord2f = RecordTexCoord;
    const SDL_Rect src = {25, 0, 50, 50};
    ASSERT_EQ(SDL_RenderCopy(renderer, t, &src, nullptr), 0) << SDL_GetError();
    Data()->glTexCoord2f = original;
    // Columns 25 and 75 of 128 give 0.1953125 and 0.5859375; row 50 of 64 gives 0.78125. The top
    // edge comes first, left to right, then the bottom.
    const std::vector<std::pair<float, float>> want = {
        {0.1953125f, 0}, {0.5859375f, 0}, {0.1953125f, 0.78125f}, {0.5859375f, 0.78125f}};
    EXPECT_EQ(texCoords, want);
}

TEST_F(Texture2DTest, CopiesShowThePicture)
{
    SDL_Texture* picture = Quadrants(20);
    ClearGrey();
    const SDL_Rect dst = {50, 50, 20, 20};
    ASSERT_EQ(SDL_RenderCopy(renderer, picture, nullptr, &dst), 0) << SDL_GetError();
    // The copy covers pixels 50 to 69, so 70, 70 lies just outside and must keep the clear colour.
    const Probe probes[] = {{50, 50, kRed}, {69, 50, kGreen}, {50, 69, kBlue}, {69, 69, kWhite}, {70, 70, kGrey}};
    for (const Probe& p : probes) EXPECT_TRUE(Near(Pixel(p.x, p.y), p.want)) << p.x << ", " << p.y;
}

}  // namespace
