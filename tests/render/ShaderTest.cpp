// Shader programs: compiling with the rectangle defines and the tex0..tex3
// samplers, the failure print, the cached selection and float uniforms.
#include <string>

#include "RenderTestWindow.h"
#include "render/SDL_GLShader.h"
#include "render/SDL_Texture.h"
#include "render/opengl/GL_TextureData.h"

namespace {

// Fixed-function vertex work: it passes on the position, the first texture coordinate and the
// colour that the fragment sources may use.
const char* const kVertex =
    "void main() {\n"
    "    gl_Position = ftransform();\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "    gl_FrontColor = gl_Color;\n"
    "}\n";

// Written for sampler2D and texture2D, as the game's sources are.
const char* const kTwoSamplers =
    "uniform sampler2D tex0;\n"
    "uniform sampler2D tex1;\n"
    "uniform float r;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(tex0, gl_TexCoord[0].xy) * texture2D(tex1, gl_TexCoord[0].xy) * r;\n"
    "}\n";

// Ignores the drawing colour. GLSL starts uniforms at 0, so until r is set the result is pure
// opaque green.
const char* const kGreen =
    "uniform float r;\n"
    "void main() { gl_FragColor = vec4(r, 1.0, 0.0, 1.0); }\n";

// The parenthesis of vec4 is never closed, so this cannot compile.
const char* const kBroken = "void main() { gl_FragColor = vec4(1.0 }\n";

// The text put in front of a fragment source when rectangle textures are in use. It turns code
// written for sampler2D into rectangle code without editing the source.
const std::string kDefines = "#define sampler2D sampler2DRect\n#define texture2D texture2DRect\n";

class ShaderTest : public RenderTest {
protected:
    // A record with its three GL names at zero, which compiling fills in.
    GL_ShaderProgram Program(const char* fragment, const char* vertex = kVertex)
    {
        return GL_ShaderProgram{0, 0, 0, vertex, fragment};
    }

    // Compiles with standard output captured into printed.
    int Compile(GL_ShaderProgram* program)
    {
        testing::internal::CaptureStdout();
        const int result = SDL_GL_CompileShader(renderer, program);
        printed = testing::internal::GetCapturedStdout();
        return result;
    }

    // Returns -1 when the program has no such uniform, because the failed query leaves unit as it
    // was.
    static GLint SamplerUnit(GLuint program, const char* name)
    {
        const GLint location = Proc<PFNGLGETUNIFORMLOCATIONARBPROC>("glGetUniformLocationARB")(program, name);
        GLint unit = -1;
        Proc<PFNGLGETUNIFORMIVARBPROC>("glGetUniformivARB")(program, location, &unit);
        return unit;
    }

    // The program as GL itself reports it, independent of the renderer's cache; 0 means none.
    static GLint ProgramInUse()
    {
        GLint program = -1;
        Proc<void(APIENTRY*)(GLenum, GLint*)>("glGetIntegerv")(GL_CURRENT_PROGRAM, &program);
        return program;
    }

    std::string printed;
};

TEST_F(ShaderTest, GoodPairCompilesWithItsSamplersOnTheirUnits)
{
    Open(64, 64);
    GL_ShaderProgram program = Program(kTwoSamplers);
    ASSERT_EQ(Compile(&program), 1) << printed;
    EXPECT_EQ(printed, "");
    EXPECT_NE(program.program, 0u);
    EXPECT_NE(program.vertexShader, 0u);
    EXPECT_NE(program.fragmentShader, 0u);
    EXPECT_EQ(SamplerUnit(program.program, "tex0"), 0);
    // This is the telling check: samplers start on unit 0, so tex1 on unit 1 proves that compiling
    // assigned it.
    EXPECT_EQ(SamplerUnit(program.program, "tex1"), 1);

    // sampler2D was turned into a rectangle sampler; the vertex source got no defines.
    GLint size = 0;
    GLenum type = 0;
    char name[16];
    bool found = false;
    GLint count = 0;
    // Asks how many uniforms survived linking. GL gives them no fixed order, so the loop below
    // searches by name.
    Proc<PFNGLGETOBJECTPARAMETERIVARBPROC>("glGetObjectParameterivARB")(
        program.program, GL_OBJECT_ACTIVE_UNIFORMS_ARB, &count);
    for (GLint i = 0; i < count; ++i) {
        Proc<PFNGLGETACTIVEUNIFORMARBPROC>("glGetActiveUniformARB")(program.program, i, sizeof(name), nullptr,
                                                                     &size, &type, name);
        if (std::string(name) == "tex0") {
            found = true;
            EXPECT_EQ(type, GLenum(GL_SAMPLER_2D_RECT_ARB));
        }
    }
    // Without this, a program that had lost tex0 would skip the type check and pass.
    EXPECT_TRUE(found);
    char vertexText[512] = {};
    Proc<PFNGLGETSHADERSOURCEARBPROC>("glGetShaderSourceARB")(program.vertexShader, sizeof(vertexText), nullptr,
                                                               vertexText);
    EXPECT_EQ(std::string(vertexText), kVertex);

    // Only the sampler names a program declares are wired.
    GL_ShaderProgram one = Program(
        "uniform sampler2D tex0;\nvoid main() { gl_FragColor = texture2D(tex0, gl_TexCoord[0].xy); }\n");
    ASSERT_EQ(Compile(&one), 1) << printed;
    EXPECT_EQ(SamplerUnit(one.program, "tex0"), 0);
}

TEST_F(ShaderTest, BrokenSourcesPrintTheBlockAndFail)
{
    Open(64, 64);
    GL_ShaderProgram broken = Program(kBroken);
    ASSERT_EQ(Compile(&broken), 0);
    // The failure print shows the source as handed to the driver, defines included, so line
    // numbers in the driver's log count from the defines.
    const std::string head = "Failed to compile shader:\n" + kDefines + kBroken + "\n";
    ASSERT_EQ(printed.substr(0, head.size()), head);
    EXPECT_GT(printed.size(), head.size());  // the driver's log follows
    GLint status = 0;
    Proc<PFNGLGETOBJECTPARAMETERIVARBPROC>("glGetObjectParameterivARB")(
        broken.vertexShader, GL_OBJECT_COMPILE_STATUS_ARB, &status);
    // The vertex shader is compiled first and its name stays in the record, even though the
    // fragment shader then fails.
    EXPECT_EQ(status, 1);

    // A source missing from its package fails the same way, printed empty.
    struct {
        const char* vertex;
        const char* fragment;
        std::string printed;
    } missing[] = {
        {nullptr, kGreen, "Failed to compile shader:\n\n"},
        {kVertex, nullptr, "Failed to compile shader:\n" + kDefines + "\n"},
    };
    // A missing vertex source prints no defines, since those go to fragment sources alone, and it
    // stops the compile before the fragment is tried. The comparison is exact, so no driver log
    // may follow.
    for (const auto& c : missing) {
        SCOPED_TRACE(c.printed);
        GL_ShaderProgram program = Program(c.fragment, c.vertex);
        EXPECT_EQ(Compile(&program), 0);
        EXPECT_EQ(printed, c.printed);
    }
}

int g_useProgram;
PFNGLUSEPROGRAMOBJECTARBPROC g_realUseProgram;
// Counts and forwards, because the test also asks GL which program is in use.
void APIENTRY CountUseProgram(GLhandleARB program)
{
    ++g_useProgram;
    g_realUseProgram(program);
}

TEST_F(ShaderTest, SelectionIsCachedAndHoldsAcrossDrawsAndTargets)
{
    Open(64, 64);
    GL_ShaderProgram a = Program(kGreen);
    GL_ShaderProgram b = Program(kTwoSamplers);
    ASSERT_EQ(Compile(&a), 1) << printed;
    ASSERT_EQ(Compile(&b), 1) << printed;
    // Compiling alone selects nothing.
    EXPECT_EQ(ProgramInUse(), 0);

    GL_ShaderContext* context = Data()->shaderContext;
    g_realUseProgram = context->glUseProgramObjectARB;
    context->glUseProgramObjectARB = CountUseProgram;
    g_useProgram = 0;
    SDL_GL_SetShader(renderer, &a);
    SDL_GL_SetShader(renderer, &a);
    // The second selection of the same record is answered from the cache.
    EXPECT_EQ(g_useProgram, 1);
    SDL_GL_SetShader(renderer, &b);
    SDL_GL_SetShader(renderer, &a);
    // Going to b and back to a adds two calls to the first one. The cache remembers just the last
    // selection, so returning to an earlier program costs a call.
    EXPECT_EQ(g_useProgram, 3);
    EXPECT_EQ(ProgramInUse(), GLint(a.program));
    context->glUseProgramObjectARB = g_realUseProgram;

    // A fill drawn red comes out as the program's green, also after a target.
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(SDL_SetRenderTarget(renderer, target), 0);
    // A trip to a target and back may change GL state behind the selection, yet the program must
    // still apply to the fill that follows.
    ASSERT_EQ(SDL_SetRenderTarget(renderer, nullptr), 0);
    SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
    ASSERT_EQ(SDL_RenderFillRect(renderer, nullptr), 0);
    Uint32 pixel = 0;
    const SDL_Rect one = {3, 3, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
    // Opaque green in ARGB. The red draw colour would have read 0xFFFF0000.
    EXPECT_EQ(pixel, 0xFF00FF00u);

    // Compiling another program leaves the selected one in use.
    GL_ShaderProgram c = Program(kGreen);
    ASSERT_EQ(Compile(&c), 1);
    EXPECT_EQ(ProgramInUse(), GLint(a.program));
    // The cache keeps the address of the caller's record, so a record has to stay alive and in
    // place while it is selected.
    EXPECT_EQ(Data()->currentProgram, &a);

    // A null record goes back to no program.
    SDL_GL_SetShader(renderer, nullptr);
    EXPECT_EQ(ProgramInUse(), 0);
    // With no program selected there is nothing to look the name up in, so the answer is -1.
    EXPECT_EQ(SDL_GL_GetUniform(renderer, "r"), -1);
}

TEST_F(ShaderTest, UniformsOfTheSelectedProgram)
{
    Open(64, 64);
    GL_ShaderProgram program = Program(kTwoSamplers);
    ASSERT_EQ(Compile(&program), 1) << printed;
    EXPECT_EQ(SDL_GL_GetUniform(renderer, "r"), -1);  // nothing selected yet

    SDL_GL_SetShader(renderer, &program);
    const int location = SDL_GL_GetUniform(renderer, "r");
    ASSERT_GE(location, 0);
    // Sets the value on whichever program is selected, so SDL_GL_SetShader has to come first.
    SDL_GL_SetUniform(renderer, location, 0.25f);
    GLfloat value = 0;
    // Read back from GL by program name, which bypasses the renderer's own calls.
    Proc<PFNGLGETUNIFORMFVARBPROC>("glGetUniformfvARB")(program.program, location, &value);
    EXPECT_EQ(value, 0.25f);

    // The program declares no such uniform. A caller can pass the resulting -1 straight to the
    // setter, as the next call does, and no GL error comes of it.
    EXPECT_EQ(SDL_GL_GetUniform(renderer, "loopingtime"), -1);
    SDL_GL_SetUniform(renderer, -1, 2.0f);
    EXPECT_EQ(Data()->glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderTest, WithoutShadersTheCallsDoNothing)
{
    // The hint is read when the renderer is created, so it has to be set before Open.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    Open(64, 64);
    ASSERT_EQ(Data()->shaderContext, nullptr);
    GL_ShaderProgram program = Program(kGreen);
    EXPECT_EQ(Compile(&program), 0);
    EXPECT_EQ(printed, "");
    // The record is left untouched, so its zero name still tells a caller that nothing was
    // compiled.
    EXPECT_EQ(program.program, 0u);
    SDL_GL_SetShader(renderer, &program);
    // Selection must not record a program that was never built.
    EXPECT_EQ(Data()->currentProgram, nullptr);
    EXPECT_EQ(SDL_GL_GetUniform(renderer, "r"), -1);
    SDL_GL_SetUniform(renderer, 0, 1.0f);

    // No renderer at all: no crash, the neutral results.
    EXPECT_EQ(SDL_GL_CompileShader(nullptr, &program), 0);
    // These calls have no result to check; the test passes by getting through them.
    SDL_GL_SetShader(nullptr, &program);
    EXPECT_EQ(SDL_GL_GetUniform(nullptr, "r"), -1);
    SDL_GL_SetUniform(nullptr, 0, 1.0f);
    EXPECT_EQ(SDL_GL_GetTextureID(nullptr, nullptr), 0u);
}

TEST_F(ShaderTest, TextureIdIsTheTexturesOwnGLName)
{
    Open(64, 64);
    SDL_Texture* own = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    // RGBA8888 is not among the formats this renderer offers, so the texture has no GL name of its
    // own and its id is 0.
    SDL_Texture* partnered = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    ASSERT_TRUE(own && partnered);
    const unsigned id = SDL_GL_GetTextureID(renderer, own);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(id, static_cast<GL_TextureData*>(own->driverData)->texture);
    EXPECT_EQ(SDL_GL_GetTextureID(renderer, partnered), 0u);
    // A null texture gives the same 0, which GL never hands out as a texture name.
    EXPECT_EQ(SDL_GL_GetTextureID(renderer, nullptr), 0u);
}

}  // namespace
