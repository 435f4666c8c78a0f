// Textures on real GL: creation checks, partners, modulation, surfaces,
// filters, uploads and destruction.
#include <string>
#include <vector>

#include "PixelTest.h"
#include "render/SDL_GLShader.h"

namespace {

// Exercises textures from creation to destruction and looks at the results through public calls,
// the structures' own fields and pixels read back. Much of it turns on partners: a format the
// renderer does not list gets a second texture in its native field, and that one holds the GL
// object. The tests check that settings, binding, uploads and render targets given to the front
// texture reach the partner, and that both leave the renderer's list together. Each test opens its
// own renderer first.
class TextureTest : public PixelTest {};

TEST_F(TextureTest, CreationChecksRunInOrderWithTheirMessages)
{
    Open();
    const int max = renderer->info.max_texture_width;
    ASSERT_GT(max, 0);
    // Built from the live renderer, because the limits depend on the GL driver.
    const std::string limit = "Texture dimensions are limited to " + std::to_string(max) + "x" +
                              std::to_string(renderer->info.max_texture_height);
    // Rows carry later faults as well as the one reported, which pins the order. The first has a
    // null renderer, a palette format and no size, yet only the renderer is named; the third is
    // both zero wide and too high, and zero wins. A negative size counts as zero.
    const struct {
        bool validRenderer;
        Uint32 format;
        int w, h;
        std::string message;
    } cases[] = {
        {false, SDL_PIXELFORMAT_INDEX8, 0, 0, "Invalid renderer"},
        {true, SDL_PIXELFORMAT_INDEX8, 0, 0, "Palettized textures are not supported"},
        {true, SDL_PIXELFORMAT_ARGB8888, 0, max + 1, "Texture dimensions can't be 0"},
        {true, SDL_PIXELFORMAT_ARGB8888, 16, -1, "Texture dimensions can't be 0"},
        {true, SDL_PIXELFORMAT_ARGB8888, max + 1, 16, limit},
        {true, SDL_PIXELFORMAT_RGBA8888, 16, max + 1, limit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(SDL_CreateTexture(c.validRenderer ? renderer : nullptr, c.format, SDL_TEXTUREACCESS_STATIC, c.w, c.h),
                  nullptr);
        EXPECT_EQ(SDL_GetError(), c.message);
    }
    // Refused textures must not linger in the renderer's list.
    EXPECT_EQ(renderer->textures, nullptr);
}

TEST_F(TextureTest, BackEndRefusesFormatsOutsideItsTable)
{
    Open();
    // The back end is called directly with a zeroed texture on the stack, because
    // SDL_CreateTexture would give RGB24 a partner and never pass the format down.
    SDL_Texture texture = {};
    texture.format = SDL_PIXELFORMAT_RGB24;
    texture.w = texture.h = 4;
    EXPECT_EQ(GL_CreateTexture(renderer, &texture), -1);
    EXPECT_STREQ(SDL_GetError(), "Texture format SDL_PIXELFORMAT_RGB24 not supported by OpenGL");
    // A refusal attaches no driver data, so there is nothing to release before the texture goes
    // out of scope.
    EXPECT_EQ(texture.driverData, nullptr);
}

TEST_F(TextureTest, FormatZeroIsTheRenderersFirst)
{
    Open();
    SDL_Texture* t = SDL_CreateTexture(renderer, 0, SDL_TEXTUREACCESS_STATIC, 8, 8);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    Uint32 format = 0;
    SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
    EXPECT_EQ(format, Uint32(SDL_PIXELFORMAT_ARGB8888));
    // The default is a listed format, so no partner is made.
    EXPECT_EQ(t->native, nullptr);
}

TEST_F(TextureTest, PartneredTargetStandsBeforeItsPartner)
{
    Open();
    // Made first so that the list is not empty and the links behind the new pair can be checked
    // too.
    SDL_Texture* older = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 1280, 720);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    SDL_Texture* partner = t->native;
    ASSERT_NE(partner, nullptr);
    // New textures go to the head of the list, and the front one stands before its partner: t,
    // partner, older. The checks follow the links in both directions.
    EXPECT_EQ(renderer->textures, t);
    EXPECT_EQ(t->prev, nullptr);
    EXPECT_EQ(t->next, partner);
    EXPECT_EQ(partner->prev, t);
    EXPECT_EQ(partner->next, older);
    EXPECT_EQ(older->prev, partner);
    EXPECT_EQ(partner->format, Uint32(SDL_PIXELFORMAT_ARGB8888));
    // The front texture has no GL data of its own, which is also why its texture ID below is 0
    // while the partner's is not.
    EXPECT_EQ(t->driverData, nullptr);

    Uint32 format;
    int access, w, h;
    // Queries answer with what the caller asked for, not with the partner's format.
    ASSERT_EQ(SDL_QueryTexture(t, &format, &access, &w, &h), 0);
    EXPECT_EQ(format, Uint32(SDL_PIXELFORMAT_RGBA8888));
    EXPECT_EQ(access, SDL_TEXTUREACCESS_TARGET);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_EQ(SDL_GL_GetTextureID(renderer, t), 0u);
    EXPECT_NE(SDL_GL_GetTextureID(renderer, partner), 0u);

    // One call removes both, leaving the older texture alone at the head.
    SDL_DestroyTexture(t);
    EXPECT_EQ(renderer->textures, older);
    EXPECT_EQ(older->prev, nullptr);
    EXPECT_EQ(older->next, nullptr);
}

TEST_F(TextureTest, ModulationBitsAndBlendModeReachThePartner)
{
    Open();
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    // 255 leaves a channel unchanged, so a bit is set as soon as any value falls below it, even
    // 254. The rows share one texture, so going from the second to the third also checks that the
    // colour bit is cleared again.
    const struct {
        SDL_Color mod;
        int bits;
    } cases[] = {
        {{255, 255, 255, 255}, 0},
        {{255, 254, 255, 255}, TEXTURE_MODULATE_COLOR},
        {{255, 255, 255, 254}, TEXTURE_MODULATE_ALPHA},
        {{0, 0, 0, 0}, TEXTURE_MODULATE_COLOR | TEXTURE_MODULATE_ALPHA},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(SDL_SetTextureColorMod(t, c.mod.r, c.mod.g, c.mod.b), 0);
        ASSERT_EQ(SDL_SetTextureAlphaMod(t, c.mod.a), 0);
        // Setters are called on the front texture only; the partner has to show the same bits and
        // values, since it is the one that gets drawn.
        for (SDL_Texture* each : {t, t->native}) {
            EXPECT_EQ(each->modMode, c.bits);
            Uint8 r, g, b, a;
            SDL_GetTextureColorMod(each, &r, &g, &b);
            SDL_GetTextureAlphaMod(each, &a);
            EXPECT_EQ(r, c.mod.r);
            EXPECT_EQ(g, c.mod.g);
            EXPECT_EQ(b, c.mod.b);
            EXPECT_EQ(a, c.mod.a);
        }
    }
    // A mode outside the four is stored as given.
    EXPECT_EQ(SDL_SetTextureBlendMode(t, SDL_BlendMode(3)), 0);
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(t->native, &mode);
    EXPECT_EQ(int(mode), 3);
}

TEST_F(TextureTest, SurfacesGiveBlendModeAndPixels)
{
    Open();
    // A 24-bit surface with a colour key: converted, keyed pixels transparent, blended.
    SDL_Surface* keyed = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    // The whole surface gets the key colour, then the left half is painted green, so only the
    // right half stays transparent.
    SDL_FillRect(keyed, nullptr, SDL_MapRGB(keyed->format, 255, 0, 255));
    const SDL_Rect inner = {0, 0, 4, 8};
    SDL_FillRect(keyed, &inner, SDL_MapRGB(keyed->format, 0, 255, 0));
    SDL_SetColorKey(keyed, SDL_TRUE, SDL_MapRGB(keyed->format, 255, 0, 255));
    // Rules out the surface's own mode as the source of the blending expected below: it can only
    // come from the colour key.
    SDL_SetSurfaceBlendMode(keyed, SDL_BLENDMODE_NONE);
    SDL_Texture* fromKeyed = SDL_CreateTextureFromSurface(renderer, keyed);
    // Freed before the texture is used, so the texture must have its own copy of the pixels.
    SDL_FreeSurface(keyed);
    ASSERT_NE(fromKeyed, nullptr) << SDL_GetError();
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(fromKeyed, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);

    // An ARGB8888 surface keeps its own blend mode and alpha modulation.
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_ADD);
    SDL_SetSurfaceAlphaMod(argb, 77);
    SDL_Texture* fromArgb = SDL_CreateTextureFromSurface(renderer, argb);
    SDL_FreeSurface(argb);
    ASSERT_NE(fromArgb, nullptr) << SDL_GetError();
    SDL_GetTextureBlendMode(fromArgb, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_ADD);
    Uint8 a;
    SDL_GetTextureAlphaMod(fromArgb, &a);
    EXPECT_EQ(a, 77);

    ClearGrey();
    const SDL_Rect dst = {0, 0, 8, 8};
    SDL_RenderCopy(renderer, fromKeyed, nullptr, &dst);
    // Column 1 lies in the green half. Column 6 lies in the keyed half, where the grey of the
    // clear shows through.
    EXPECT_TRUE(Near(Pixel(1, 1), kGreen));
    EXPECT_TRUE(Near(Pixel(6, 1), kGrey));
}

TEST_F(TextureTest, ScaleQualityHintChoosesTheFilter)
{
    // Covers numbers, names and mixed case. "0linear" gives the same as "0", so the text after the
    // digit has no say.
    const struct {
        const char* hint;  // null: unset
        GLint filter;
    } cases[] = {
        {nullptr, GL_NEAREST}, {"NEAREST", GL_NEAREST}, {"0", GL_NEAREST}, {"0linear", GL_NEAREST},
        {"1", GL_LINEAR},      {"linear", GL_LINEAR},   {"best", GL_LINEAR},
    };
    Open();
    auto getTexParameteriv = Proc<void(APIENTRY*)(GLenum, GLenum, GLint*)>("glGetTexParameteriv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint ? c.hint : "unset");
        // Changed with the renderer already open, which shows that the hint is read when a texture
        // is created. Null puts it back to unset.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, c.hint);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        // The parameter queries act on the bound texture, so they must come before the unbind.
        ASSERT_EQ(SDL_GL_BindTexture(t, nullptr, nullptr), 0);
        GLint minFilter = 0, magFilter = 0;
        getTexParameteriv(GLData(t)->target, GL_TEXTURE_MIN_FILTER, &minFilter);
        getTexParameteriv(GLData(t)->target, GL_TEXTURE_MAG_FILTER, &magFilter);
        SDL_GL_UnbindTexture(t);
        EXPECT_EQ(minFilter, c.filter);
        EXPECT_EQ(magFilter, c.filter);
        SDL_DestroyTexture(t);
    }
}

TEST_F(TextureTest, BindOnRectangleTexturesGivesThePixelSize)
{
    Open();
    ASSERT_TRUE(Data()->hasTextureRectangle);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 100, 50);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    float texw = 0, texh = 0;
    // The RGBA texture has no GL object itself, so the bind has to go through to its partner. The
    // extent is in pixels, 100 and 50, where a power-of-two texture would give fractions.
    ASSERT_EQ(SDL_GL_BindTexture(t, &texw, &texh), 0) << SDL_GetError();
    EXPECT_EQ(texw, 100.0f);
    EXPECT_EQ(texh, 50.0f);
    EXPECT_EQ(SDL_GL_UnbindTexture(t), 0);
    EXPECT_EQ(GLData(t->native)->target, GLenum(GL_TEXTURE_RECTANGLE_ARB));
}

std::vector<std::pair<float, float>> texCoords;
void APIENTRY RecordTexCoord(GLfloat u, GLfloat v)
{
    texCoords.emplace_back(u, v);
}

TEST_F(TextureTest, RectangleCoordinatesAreTexturePixels)
{
    Open();
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 100, 50);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    // The vector outlives a test, so leftovers of an earlier run must go before the comparison.
    texCoords.clear();
    Data()->glTexCoord2f = RecordTexCoord;
    const SDL_Rect src = {25, 0, 50, 50};
    ASSERT_EQ(SDL_RenderCopy(renderer, t, &src, nullptr), 0) << SDL_GetError();
    // The source rectangle covers columns 25 to 75 and rows 0 to 50, and these numbers are sent
    // undivided: upper corners first, then lower.
    const std::vector<std::pair<float, float>> want = {{25, 0}, {75, 0}, {25, 50}, {75, 50}};
    EXPECT_EQ(texCoords, want);
}

TEST_F(TextureTest, DestroyingThePartnerOfTheTargetRestoresTheWindowFirst)
{
    Open();
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 64, 64);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_SetRenderTarget(renderer, t), 0) << SDL_GetError();
    // Setting the front texture as target really selects its partner, so that is what comes back.
    EXPECT_EQ(SDL_GetRenderTarget(renderer), t->native);
    // Takes the partner down as well, which is still the current target. The target has to be
    // reset before that, or the renderer would keep a pointer to a freed texture.
    SDL_DestroyTexture(t);
    EXPECT_EQ(SDL_GetRenderTarget(renderer), nullptr);
    EXPECT_EQ(renderer->textures, nullptr);
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer, &vp);
    // Back to the window's size, not the 64x64 of the destroyed target.
    EXPECT_EQ(vp, (SDL_Rect{0, 0, 1280, 720}));
}

TEST_F(TextureTest, UploadsStayInsideTheTexture)
{
    // A 4x4 texture, uploaded from an 8x8 picture whose pixel (x, y) holds a
    // colour of its own; rectangles reaching past the texture are cut, and
    // each pixel lands where it would have without the cut.
    Open();
    Uint32 picture[8 * 8];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) picture[y * 8 + x] = 0xFF000000u | Uint32(x * 30) << 16 | Uint32(y * 30) << 8;
    // Three upload routes: straight to GL, by conversion into the partner, and by conversion with
    // a staging buffer between.
    const struct {
        const char* name;
        Uint32 format;
        int access;
    } kinds[] = {
        {"listed", SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC},
        {"converted", SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC},
        {"converted streaming", SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING},
    };
    // Reaches two columns and three rows past the top left, and past the bottom right too, since
    // -2 + 8 = 6 and -3 + 8 = 5 both exceed 4.
    const SDL_Rect rect = {-2, -3, 8, 8};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        SDL_Texture* t = SDL_CreateTexture(renderer, k.format, k.access, 4, 4);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        Uint32 pixels[8 * 8];
        // Rows of 8 pixels of 4 bytes give the pitch of 32 on both sides.
        SDL_ConvertPixels(8, 8, SDL_PIXELFORMAT_ARGB8888, picture, 32, k.format, pixels, 32);
        ASSERT_EQ(SDL_UpdateTexture(t, &rect, pixels, 32), 0) << SDL_GetError();
        // Starts at column 4, just beyond the last column 3. Nothing is left after the cut, which
        // counts as success and must leave the picture alone.
        const SDL_Rect outside = {4, 0, 2, 2};
        EXPECT_EQ(SDL_UpdateTexture(t, &outside, pixels, 32), 0);
        ClearGrey();
        const SDL_Rect dst = {0, 0, 4, 4};
        SDL_RenderCopy(renderer, t, nullptr, &dst);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // Undoes the offset of the rectangle: texture pixel (0, 0) comes from picture
                // pixel (2, 3), index 26, with red 60 and green 90. Skipping the cut part wrongly
                // would shift every pixel.
                const Uint32 want = picture[(y + 3) * 8 + x + 2];
                EXPECT_TRUE(Near(Pixel(x, y), SDL_Color{Uint8(want >> 16), Uint8(want >> 8), Uint8(want), 255}, 0))
                    << x << ", " << y;
            }
        SDL_DestroyTexture(t);
    }
}

TEST_F(TextureTest, UploadArgumentChecks)
{
    Open();
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    Uint32 pixels[16] = {};
    // One fault per call: no pixels, then no pitch, then no texture. The pitch of 16 is right for
    // 4 pixels of 4 bytes.
    EXPECT_EQ(SDL_UpdateTexture(t, nullptr, nullptr, 16), -1);
    EXPECT_STREQ(SDL_GetError(), "Parameter 'pixels' is invalid");
    EXPECT_EQ(SDL_UpdateTexture(t, nullptr, pixels, 0), -1);
    EXPECT_STREQ(SDL_GetError(), "Parameter 'pitch' is invalid");
    EXPECT_EQ(SDL_UpdateTexture(nullptr, nullptr, pixels, 16), -1);
    EXPECT_STREQ(SDL_GetError(), "Invalid texture");
}

}  // namespace
