// Driver selection, the extension report, the GL state cache, error
// reporting, clear/present and destruction of the renderer.
#include <set>
#include <string>
#include <vector>

#include "RenderTestWindow.h"
#include "render/SDL_Texture.h"

namespace {

using CoreTest = RenderTest;

// The list order is what an explicit index relies on: index 0 is opengl and index 1 is software,
// as the selection test below also assumes.
TEST_F(CoreTest, DriverListHasOpenglThenSoftware)
{
    ASSERT_EQ(SDL_GetNumRenderDrivers(), 2);
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRenderDriverInfo(0, &info), 0);
    EXPECT_STREQ(info.name, "opengl");
    // 14 is SDL_RENDERER_ACCELERATED (2) plus PRESENTVSYNC (4) plus TARGETTEXTURE (8). The single
    // format is what the driver offers before a context exists; a created renderer can add YV12
    // and IYUV to its own list.
    EXPECT_EQ(info.flags, 14u);
    ASSERT_EQ(info.num_texture_formats, 1u);
    EXPECT_EQ(info.texture_formats[0], Uint32(SDL_PIXELFORMAT_ARGB8888));
    ASSERT_EQ(SDL_GetRenderDriverInfo(1, &info), 0);
    EXPECT_STREQ(info.name, "software");
    // 9 is SDL_RENDERER_SOFTWARE (1) plus SDL_RENDERER_TARGETTEXTURE (8).
    EXPECT_EQ(info.flags, 9u);
    EXPECT_EQ(info.num_texture_formats, 8u);
    EXPECT_EQ(info.max_texture_width, 0);

    // The two indices just outside the valid range, one on each side.
    for (int index : {-1, 2}) {
        EXPECT_EQ(SDL_GetRenderDriverInfo(index, &info), -1);
        EXPECT_STREQ(SDL_GetError(), "index must be in the range of 0 - 1");
    }
}

// One creation request and its outcome. A row fills either created or error and leaves the other
// null, and the loop picks its checks by created.
struct SelectionCase {
    const char* driverHint;  // null: unset
    int index;
    Uint32 flags;
    const char* created;     // driver name, or null when creation fails
    const char* error;       // SDL's error text on failure
};

TEST_F(CoreTest, DriverSelectionByHintIndexAndFlags)
{
    // An explicit index decides alone: index 0 yields opengl even when the flags ask for software.
    // With index -1 and no hint the flags must match a driver, so the same software request finds
    // none.
    const SelectionCase cases[] = {
        {"OpenGL", -1, SDL_RENDERER_SOFTWARE, "opengl", nullptr},  // the hint ignores flags
        {nullptr, -1, SDL_RENDERER_ACCELERATED, "opengl", nullptr},
        {nullptr, -1, SDL_RENDERER_TARGETTEXTURE, "opengl", nullptr},
        {"software", -1, 0, "opengl", nullptr},  // the named driver fails: search by flags
        {"nosuchdriver", -1, 0, "opengl", nullptr},
        {nullptr, -1, SDL_RENDERER_SOFTWARE, nullptr, "Couldn't find matching render driver"},
        {nullptr, 0, SDL_RENDERER_SOFTWARE, "opengl", nullptr},
        {nullptr, 1, 0, nullptr, "The software renderer is not available in this build"},
        {nullptr, 2, 0, nullptr, "index must be -1 or in the range of 0 - 1"},
    };
    // One window serves all rows. That works because a successful row destroys its renderer before
    // the next row asks for one.
    OpenWindow();
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(std::string(c.driverHint ? c.driverHint : "(no hint)") + " index " +
                     std::to_string(c.index) + " flags " + std::to_string(c.flags));
        // Hints are global to SDL, so a driver name left from the row before would steer the rows
        // that expect no hint.
        SDL_ResetHints();
        if (c.driverHint) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.driverHint);
        }
        SDL_ClearError();
        // Held in a local rather than in the fixture's renderer, so TearDown has nothing to
        // destroy a second time.
        SDL_Renderer* made = SDL_CreateRenderer(window, c.index, c.flags);
        if (c.created) {
            ASSERT_NE(made, nullptr) << SDL_GetError();
            SDL_RendererInfo info;
            ASSERT_EQ(SDL_GetRendererInfo(made, &info), 0);
            EXPECT_STREQ(info.name, c.created);
            EXPECT_EQ(SDL_GetRenderer(window), made);
            SDL_DestroyRenderer(made);
            // Destruction has to unlink the renderer from the window, or the next creation would
            // fail with "Renderer already associated with window".
            EXPECT_EQ(SDL_GetRenderer(window), nullptr);
        } else {
            EXPECT_EQ(made, nullptr);
            EXPECT_STREQ(SDL_GetError(), c.error);
        }
    }
}

TEST_F(CoreTest, CreationRefusesBadWindows)
{
    EXPECT_EQ(SDL_CreateRenderer(nullptr, -1, 0), nullptr);
    EXPECT_STREQ(SDL_GetError(), "Invalid window");

    Open();
    // The renderer from Open is still attached to this window, and a window takes one renderer at
    // a time.
    EXPECT_EQ(SDL_CreateRenderer(window, -1, 0), nullptr);
    EXPECT_STREQ(SDL_GetError(), "Renderer already associated with window");

    SDL_Window* plain = SDL_CreateWindow("no gl", 0, 0, 64, 64, 0);
    ASSERT_NE(plain, nullptr);
    // Index 0 names the opengl driver directly, so the error seen is that driver's own complaint
    // about the missing window flag.
    EXPECT_EQ(SDL_CreateRenderer(plain, 0, 0), nullptr);
    EXPECT_STREQ(SDL_GetError(), "The opengl renderer needs a window made with SDL_WINDOW_OPENGL");
    // The fixture tracks a single window, so this second one has to be closed here.
    SDL_DestroyWindow(plain);

    EXPECT_EQ(SDL_CreateSoftwareRenderer(nullptr), nullptr);
    EXPECT_STREQ(SDL_GetError(), "The software renderer is not available in this build");
}

// The hint is tried against the request in both directions: "0" with vsync asked for, then "1"
// without it.
TEST_F(CoreTest, VsyncHintOverridesTheRequest)
{
    OpenWindow();
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    ASSERT_NE(renderer, nullptr);
    // SDL reports the swap interval of the current GL context, so this relies on creation leaving
    // the new context current.
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    EXPECT_FALSE(renderer->info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_DestroyRenderer(renderer);

    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    ASSERT_NE(renderer, nullptr);
    // The flag follows what GL actually reports.
    EXPECT_EQ(bool(renderer->info.flags & SDL_RENDERER_PRESENTVSYNC), SDL_GL_GetSwapInterval() > 0);
}

TEST_F(CoreTest, CreationSetsTheStartState)
{
    Open(800, 600);
    EXPECT_EQ(renderer->magic, &rendererMagic);
    EXPECT_EQ(renderer->window, window);
    EXPECT_EQ(renderer->scale.x, 1.0f);
    EXPECT_EQ(renderer->scale.y, 1.0f);
    EXPECT_EQ(renderer->viewport, (SDL_Rect{0, 0, 800, 600}));
    EXPECT_EQ(GLRect(GL_VIEWPORT), (SDL_Rect{0, 0, 800, 600}));
    // An exact comparison: no vsync was requested, so SDL_RENDERER_PRESENTVSYNC must be absent as
    // well.
    EXPECT_EQ(renderer->info.flags, Uint32(SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    EXPECT_EQ(renderer->SetTextureColorMod, nullptr);
    EXPECT_EQ(renderer->SetTextureAlphaMod, nullptr);
    EXPECT_EQ(renderer->SetTextureBlendMode, nullptr);
    EXPECT_EQ(Data()->currentProgram, nullptr);
    // -1 is not an SDL blend mode, so the first GL_SetBlendMode always differs from the cache and
    // reaches GL. A start value of 0 would pass for SDL_BLENDMODE_NONE and that first call would
    // be skipped.
    EXPECT_EQ(Data()->currentBlendMode, -1);
    EXPECT_EQ(Data()->currentColor, 0u);
    // GL's current colour matches the cache, so a first colour of 0 is right.
    GLfloat color[4] = {1, 1, 1, 1};
    // The array starts at ones, so a query that wrote nothing would give a sum of 4 and fail.
    Proc<void(APIENTRY*)(GLenum, GLfloat*)>("glGetFloatv")(GL_CURRENT_COLOR, color);
    EXPECT_EQ(color[0] + color[1] + color[2] + color[3], 0.0f);
    EXPECT_EQ(GL_CurrentContext, Data()->context);
}

// The extension query and the entry-point lookup with some names hidden.
std::set<std::string> g_hidden;
// Names outside g_hidden go to SDL, so a case takes features away from the real driver and never
// invents any.
SDL_bool HidingExtensionSupported(const char* name)
{
    return g_hidden.count(name) ? SDL_FALSE : SDL_GL_ExtensionSupported(name);
}
// A hidden entry point comes back as null, just as a driver without it would answer. Both hooks
// share g_hidden, so one set can mix extension names and function names.
void* HidingGetProcAddress(const char* name)
{
    return g_hidden.count(name) ? nullptr : SDL_GL_GetProcAddress(name);
}

// One set of hidden names, with the report and the renderer info that must follow from it.
struct ReportCase {
    const char* what;
    std::set<std::string> hidden;
    const char* shadersHint;
    std::string report;      // "%d" stands for the maximum texture size
    Uint32 flags;
    std::vector<Uint32> formats;
};

// Each row creates a renderer with some GL features hidden, then compares the printed report, the
// info record and the back end's own flags.
TEST_F(CoreTest, ExtensionReportAndItsVariants)
{
    const std::string rect = "GL_ARB_texture_rectangle: ENABLED\nMax-Texture:<%dx%d>\n";
    const std::string multi = "GL_ARB_multitexture: ENABLED\n";
    const std::string shaders = "OpenGL Shaders enabled\n";
    const std::string fbo = "GL_EXT_framebuffer_object: ENABLED\n";
    const Uint32 accel = SDL_RENDERER_ACCELERATED;
    const Uint32 targets = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    const std::vector<Uint32> argb = {SDL_PIXELFORMAT_ARGB8888};
    const std::vector<Uint32> withYuv = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_YV12, SDL_PIXELFORMAT_IYUV};

    // The YUV formats need both multitexture and shaders, so losing either leaves ARGB8888 alone.
    // Losing framebuffer objects drops the target flag instead. One missing entry point counts the
    // same as a missing extension. The EXT rectangle extension stands in for the ARB one under the
    // ARB name. With the shaders hint at 0 the shader line is left out altogether, whereas missing
    // support prints "NOT enabled".
    const ReportCase cases[] = {
        {"everything", {}, nullptr, rect + multi + shaders + fbo, targets, withYuv},
        {"no framebuffer objects", {"GL_EXT_framebuffer_object"}, nullptr,
         rect + multi + shaders + "GL_EXT_framebuffer_object: DISABLED\n", accel, withYuv},
        {"framebuffer entry point missing", {"glCheckFramebufferStatusEXT"}, nullptr,
         rect + multi + shaders + "GL_EXT_framebuffer_object: DISABLED\n", accel, withYuv},
        {"no multitexture", {"GL_ARB_multitexture"}, nullptr,
         rect + "GL_ARB_multitexture: DISABLED\n" + shaders + fbo, targets, argb},
        {"multitexture entry point missing", {"glActiveTextureARB"}, nullptr,
         rect + "GL_ARB_multitexture: DISABLED\n" + shaders + fbo, targets, argb},
        {"no rectangles", {"GL_ARB_texture_rectangle", "GL_EXT_texture_rectangle"}, nullptr,
         "GL_ARB_texture_rectangle: DISABLED\n" + multi + shaders + fbo, targets, withYuv},
        {"EXT rectangles only", {"GL_ARB_texture_rectangle"}, nullptr, rect + multi + shaders + fbo,
         targets, withYuv},
        {"no vertex shaders", {"GL_ARB_vertex_shader"}, nullptr,
         rect + multi + "OpenGL Shaders NOT enabled\n" + fbo, targets, argb},
        {"shader entry point missing", {"glUniform1fARB"}, nullptr,
         rect + multi + "OpenGL Shaders NOT enabled\n" + fbo, targets, argb},
        {"shaders hint 0", {}, "0", rect + multi + fbo, targets, argb},
        {"shaders hint 1", {}, "1", rect + multi + shaders + fbo, targets, withYuv},
    };

    OpenWindow();
    // TearDown puts both hooks back to SDL's functions, but it does not touch g_hidden, which is
    // cleared at the end of the test.
    GL_ExtensionSupported = HidingExtensionSupported;
    GL_GetProcAddress = HidingGetProcAddress;
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The names must be in place before the renderer is created, because creation is when
        // extensions and entry points are looked up.
        g_hidden = c.hidden;
        SDL_ResetHints();
        if (c.shadersHint) {
            SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, c.shadersHint);
        }
        testing::internal::CaptureStdout();
        // Created directly, since Open would make another window and throw away the output that
        // this test compares.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_NE(renderer, nullptr) << SDL_GetError();

        GLint maxSize = 0;
        // True when the report begins with the enabled line; rfind with position 0 looks nowhere
        // else. Rectangle textures have a size limit of their own, so the expected report decides
        // which limit to ask GL for.
        const bool rectangles = c.report.rfind("GL_ARB_texture_rectangle: ENABLED", 0) == 0;
        Proc<void(APIENTRY*)(GLenum, GLint*)>("glGetIntegerv")(
            rectangles ? GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB : GL_MAX_TEXTURE_SIZE, &maxSize);
        char expected[512];
        // The limit is known only at run time. If it is 16384, the line becomes
        // "Max-Texture:<16384x16384>". Reports without rectangles hold no "%d", and snprintf
        // ignores the two spare arguments.
        SDL_snprintf(expected, sizeof(expected), c.report.c_str(), maxSize, maxSize);
        EXPECT_EQ(out, expected);
        EXPECT_EQ(renderer->info.max_texture_width, maxSize);
        EXPECT_EQ(renderer->info.max_texture_height, maxSize);
        EXPECT_EQ(renderer->info.flags, c.flags);
        EXPECT_EQ(std::vector<Uint32>(renderer->info.texture_formats,
                                      renderer->info.texture_formats + renderer->info.num_texture_formats),
                  c.formats);
        EXPECT_EQ(bool(Data()->hasTextureRectangle), rectangles);
        EXPECT_EQ(Data()->hasFramebufferObjects, bool(c.flags & SDL_RENDERER_TARGETTEXTURE));
        if (!Data()->hasMultitexture) {
            EXPECT_EQ(Data()->textureUnits, 0);
        }
        SDL_DestroyRenderer(renderer);
        // Cleared so that TearDown does not destroy the last row's renderer again.
        renderer = nullptr;
    }
    g_hidden.clear();
}

TEST_F(CoreTest, MissingCoreEntryPointFailsCreation)
{
    OpenWindow();
    // The entry-point lookup alone is replaced; the extension query still answers truthfully.
    GL_GetProcAddress = HidingGetProcAddress;
    g_hidden = {"glViewport"};
    // The hook returns null without setting an SDL error, so this text is planted for the loader
    // to append to its own message.
    SDL_SetError("no such function");
    testing::internal::CaptureStdout();
    EXPECT_EQ(SDL_CreateRenderer(window, 0, 0), nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(SDL_GetError(), "Couldn't load GL function glViewport: no such function\n");
    // A failed creation must leave the window free for another attempt.
    EXPECT_EQ(SDL_GetRenderer(window), nullptr);
    g_hidden.clear();
}

// Counters of the GL calls that the colour and blend cache may make.
int g_color4f, g_texEnvf, g_enable, g_disable, g_blendFuncSeparate;
void APIENTRY CountColor4f(GLfloat, GLfloat, GLfloat, GLfloat) { ++g_color4f; }
void APIENTRY CountTexEnvf(GLenum, GLenum, GLfloat) { ++g_texEnvf; }
void APIENTRY CountEnable(GLenum) { ++g_enable; }
void APIENTRY CountDisable(GLenum) { ++g_disable; }
void APIENTRY CountBlendFuncSeparate(GLenum, GLenum, GLenum, GLenum) { ++g_blendFuncSeparate; }
int g_clears;
void APIENTRY CountClear(GLbitfield) { ++g_clears; }

TEST_F(CoreTest, ColourAndBlendCacheSkipRepeats)
{
    Open();
    GL_RenderData* data = Data();
    // The pointers belong to this renderer's own record, so they vanish with it in TearDown and
    // need no restoring.
    data->glColor4f = CountColor4f;
    data->glTexEnvf = CountTexEnvf;
    data->glEnable = CountEnable;
    data->glDisable = CountDisable;
    data->glBlendFuncSeparate = CountBlendFuncSeparate;
    g_color4f = g_texEnvf = g_enable = g_disable = g_blendFuncSeparate = 0;

    GL_SetColor(data, 10, 20, 30, 40);
    GL_SetColor(data, 10, 20, 30, 40);
    EXPECT_EQ(g_color4f, 1);
    // The cache packs the colour as ARGB: alpha 40 is 0x28, red 10 is 0x0A, green 20 is 0x14 and
    // blue 30 is 0x1E.
    EXPECT_EQ(data->currentColor, 0x280A141Eu);
    // Alpha alone differs, which must still count as a new colour.
    GL_SetColor(data, 10, 20, 30, 41);
    EXPECT_EQ(g_color4f, 2);

    struct Step {
        int mode;
        int texEnv, enable, disable, blendFunc;  // calls made by this step
    };
    // The order matters, since each step is judged against the mode the step before it left. The
    // last two rows show that an unknown mode replaces the cached one: NONE is sent again although
    // GL never left it.
    const Step steps[] = {
        {3, 0, 0, 0, 0},  // unknown mode: cached, GL untouched
        {SDL_BLENDMODE_BLEND, 1, 1, 0, 1},
        {SDL_BLENDMODE_BLEND, 0, 0, 0, 0},
        {SDL_BLENDMODE_ADD, 1, 1, 0, 1},
        {SDL_BLENDMODE_MOD, 1, 1, 0, 1},
        {SDL_BLENDMODE_NONE, 1, 0, 1, 0},
        {SDL_BLENDMODE_NONE, 0, 0, 0, 0},
        {3, 0, 0, 0, 0},
        {SDL_BLENDMODE_NONE, 1, 0, 1, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        // Counters restart at each step, so the table holds the calls of one step and not running
        // totals.
        g_texEnvf = g_enable = g_disable = g_blendFuncSeparate = 0;
        GL_SetBlendMode(data, s.mode);
        EXPECT_EQ(data->currentBlendMode, s.mode);
        EXPECT_EQ(g_texEnvf, s.texEnv);
        EXPECT_EQ(g_enable, s.enable);
        EXPECT_EQ(g_disable, s.disable);
        EXPECT_EQ(g_blendFuncSeparate, s.blendFunc);
    }
}

TEST_F(CoreTest, DrawColourAndBlendModeAreStored)
{
    Open();
    ASSERT_EQ(SDL_SetRenderDrawColor(renderer, 64, 65, 66, 255), 0);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // A null output is skipped. Between them the two reads cover all four channels, and each read
    // leaves out at least one.
    ASSERT_EQ(SDL_GetRenderDrawColor(renderer, &r, nullptr, &b, &a), 0);
    EXPECT_EQ(r, 64);
    EXPECT_EQ(b, 66);
    EXPECT_EQ(a, 255);
    ASSERT_EQ(SDL_GetRenderDrawColor(renderer, nullptr, &g, nullptr, nullptr), 0);
    EXPECT_EQ(g, 65);

    // SDL_BlendMode(3) is not a named mode. The setter stores it unchecked, and the getter hands
    // the same number back.
    ASSERT_EQ(SDL_SetRenderDrawBlendMode(renderer, SDL_BlendMode(3)), 0);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    ASSERT_EQ(SDL_GetRenderDrawBlendMode(renderer, &mode), 0);
    EXPECT_EQ(int(mode), 3);
}

TEST_F(CoreTest, CallsOnAnInvalidRendererFail)
{
    Open();
    // A shallow copy whose magic is cleared gives a non-null pointer that must still be refused.
    // It shares the real renderer's window and driver data, so nothing may act through it.
    SDL_Renderer copy = *renderer;
    copy.magic = nullptr;
    SDL_RendererInfo info;
    for (SDL_Renderer* bad : {static_cast<SDL_Renderer*>(nullptr), &copy}) {
        SDL_ClearError();
        EXPECT_EQ(SDL_GetRendererInfo(bad, &info), -1);
        EXPECT_STREQ(SDL_GetError(), "Invalid renderer");
        EXPECT_EQ(SDL_SetRenderDrawColor(bad, 1, 2, 3, 4), -1);
        EXPECT_EQ(SDL_RenderClear(bad), -1);
        // Present and destroy return nothing, so the error text is the only sign of refusal. It is
        // cleared before each of them, or the text from the previous call would satisfy the check.
        SDL_ClearError();
        SDL_RenderPresent(bad);
        EXPECT_STREQ(SDL_GetError(), "Invalid renderer");
        SDL_ClearError();
        SDL_DestroyRenderer(bad);
        EXPECT_STREQ(SDL_GetError(), "Invalid renderer");
    }
}

TEST_F(CoreTest, ClearUsesTheDrawColourAndSkipsWhileHidden)
{
    Open(64, 64);
    ASSERT_FALSE(renderer->hidden);
    SDL_SetRenderDrawColor(renderer, 64, 64, 64, 255);
    ASSERT_EQ(SDL_RenderClear(renderer), 0);
    Uint8 pixel[4] = {};
    auto readPixels = Proc<void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels");
    // Read before presenting, because the back buffer's content is undefined after a swap.
    readPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 64);
    EXPECT_EQ(pixel[1], 64);
    EXPECT_EQ(pixel[2], 64);
    EXPECT_EQ(pixel[3], 255);
    SDL_RenderPresent(renderer);

    // Minimised through the event watch: neither clear nor present reach GL.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // SDL_PushEvent runs the event watches before it returns, so hidden changes at once and no
    // event loop is needed.
    SDL_PushEvent(&event);
    ASSERT_TRUE(renderer->hidden);

    GL_RenderData* data = Data();
    g_clears = 0;
    auto realClear = data->glClear;
    data->glClear = CountClear;
    // Any attempt to activate the renderer would set this again, so finding it still null
    // afterwards shows that GL was not touched.
    GL_CurrentContext = nullptr;
    // A skipped clear still reports success, so callers need no special case for a minimised
    // window.
    EXPECT_EQ(SDL_RenderClear(renderer), 0);
    SDL_RenderPresent(renderer);
    EXPECT_EQ(g_clears, 0);
    EXPECT_EQ(GL_CurrentContext, nullptr);  // not even activated

    event.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&event);
    EXPECT_FALSE(renderer->hidden);
    EXPECT_EQ(SDL_RenderClear(renderer), 0);
    EXPECT_EQ(g_clears, 1);
    data->glClear = realClear;
    // SDL stays up between tests, so the pushed events would otherwise wait in the queue for a
    // later one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(CoreTest, HiddenWindowStartsHidden)
{
    Open(64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // No event has been sent here, so the state must come from the window as creation finds it.
    EXPECT_TRUE(renderer->hidden);
    EXPECT_EQ(SDL_RenderClear(renderer), 0);
}

std::vector<SDL_Texture*> g_destroyed;
void (*g_realDestroyTexture)(SDL_Renderer*, SDL_Texture*);
// Notes the order and then forwards, so the textures are really released.
void RecordDestroyTexture(SDL_Renderer* r, SDL_Texture* t)
{
    g_destroyed.push_back(t);
    g_realDestroyTexture(r, t);
}

TEST_F(CoreTest, DestroyingTheRendererDestroysItsTexturesNewestFirst)
{
    Open(64, 64);
    std::vector<SDL_Texture*> made;
    for (int i = 0; i < 3; ++i) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 16 + i, 16);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        made.push_back(t);
    }
    g_destroyed.clear();
    g_realDestroyTexture = renderer->DestroyTexture;
    renderer->DestroyTexture = RecordDestroyTexture;
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    // Textures made as A, B, C must go as C, B, A. The recorded pointers are dead by now and are
    // compared only by address.
    EXPECT_EQ(g_destroyed, std::vector<SDL_Texture*>(made.rbegin(), made.rend()));
    // The deleted context no longer passes for the current one.
    EXPECT_EQ(GL_CurrentContext, nullptr);
}

// A debug context reports GL errors through SDL's error text, both through
// the debug-output extension and through glGetError.
TEST_F(CoreTest, ErrorReportingOnADebugContext)
{
    // Context attributes apply to contexts made afterwards, so this has to come before the window
    // and the renderer. TearDown resets it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
    OpenWindow(64, 64);
    GL_ExtensionSupported = HidingExtensionSupported;
    for (bool debugOutput : {true, false}) {
        SCOPED_TRACE(debugOutput ? "debug output" : "glGetError");
        g_hidden.clear();
        // Hiding the extension makes the second pass fall back to glGetError on the same driver.
        if (!debugOutput) {
            g_hidden.insert("GL_ARB_debug_output");
        }
        testing::internal::CaptureStdout();
        renderer = SDL_CreateRenderer(window, -1, 0);
        testing::internal::GetCapturedStdout();
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ASSERT_TRUE(Data()->debugEnabled);
        ASSERT_EQ(bool(Data()->hasDebugOutput), debugOutput);
        // Starts from a state with no pending error, so the failure below can come only from the
        // bad glEnable.
        EXPECT_EQ(GL_CHECK_ERROR("", renderer, 7), 0);

        // Keeps the provoked error out of the log: in this category only critical messages pass
        // now.
        SDL_LogSetPriority(SDL_LOG_CATEGORY_RENDER, SDL_LOG_PRIORITY_CRITICAL);
        Data()->glEnable(0x7FFF);  // not a capability
        EXPECT_EQ(GL_CHECK_ERROR("", renderer, 42), -1);
        const std::string error = SDL_GetError();
        if (debugOutput) {
            // The driver words the rest of the message itself, so the prefix alone is compared.
            // TestBody is the name of the function that gtest generates for a test.
            EXPECT_EQ(error.rfind(": SDL_render_gl.c (42): TestBody ", 0), 0u) << error;
            EXPECT_EQ(Data()->errorCount, 0);
        } else {
            EXPECT_EQ(error, "generic: SDL_render_gl.c (42): TestBody GL_INVALID_ENUM (0x500)");
        }
        // The failed check must have used up the error, or it would be blamed on the next call
        // too.
        EXPECT_EQ(GL_CHECK_ERROR("glEnable()", renderer, 43), 0);
        SDL_LogResetPriorities();
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    g_hidden.clear();
}

TEST_F(CoreTest, WindowAndRendererTogether)
{
    // Writes straight into the fixture's fields, so TearDown can close whatever is left if a check
    // fails.
    ASSERT_EQ(SDL_CreateWindowAndRenderer(32, 32, SDL_WINDOW_OPENGL, &window, &renderer), 0) << SDL_GetError();
    EXPECT_EQ(SDL_GetRenderer(window), renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    renderer = nullptr;

    // A renderer that cannot be made leaves the window to the caller.
    ASSERT_EQ(SDL_CreateWindowAndRenderer(32, 32, 0, &window, &renderer), -1);
    // The window has no OpenGL flag, so the renderer fails while the window survives. It sits in
    // the fixture's field and TearDown closes it.
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(renderer, nullptr);
}

}  // namespace
