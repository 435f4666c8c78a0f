// Shader programs on the ARB shader-object extension: the shader context,
// compiling with the rectangle-texture defines, the tex0..tex3 samplers,
// the cached selection and float uniforms.
#include <cstddef>
#include <cstdio>

#include "render/SDL_GLShader.h"
#include "render/SDL_Texture.h"
#include "render/opengl/GL_Backend.h"
#include "render/opengl/GL_TextureData.h"

namespace {

// Compiles and links GLSL programs and tracks which one a renderer has in use. The context is
// created once its extensions and entry points are found; the renderer-level functions fetch it
// through driverData and do nothing, or answer 0 or -1, when it is null. GL_SetShader records its
// selection in currentProgram, which GL_GetUniform reads and GL_CompileShader puts back, since
// compiling changes GL's own selection. The defines below let a fragment source written for
// sampler2D sample rectangle textures unchanged.
const char* const kRectangleDefines =
    "#define sampler2D sampler2DRect\n"
    "#define texture2D texture2DRect\n";

// Stringizes the field name into the GL symbol to look up and pairs it with the field's offset, so
// a field must be spelled exactly like its GL function.
#define SHADER_ENTRY(name) {#name, offsetof(GL_ShaderContext, name)}
const GL_EntryPoint kShaderEntryPoints[] = {
    SHADER_ENTRY(glGetError), SHADER_ENTRY(glAttachObjectARB), SHADER_ENTRY(glCompileShaderARB),
    SHADER_ENTRY(glCreateProgramObjectARB), SHADER_ENTRY(glCreateShaderObjectARB),
    SHADER_ENTRY(glDeleteObjectARB), SHADER_ENTRY(glGetInfoLogARB),
    SHADER_ENTRY(glGetObjectParameterivARB), SHADER_ENTRY(glGetUniformLocationARB),
    SHADER_ENTRY(glLinkProgramARB), SHADER_ENTRY(glShaderSourceARB), SHADER_ENTRY(glUniform1iARB),
    SHADER_ENTRY(glUniform1fARB), SHADER_ENTRY(glUseProgramObjectARB),
};
#undef SHADER_ENTRY

// The loader's result is inverted: zero from GL_LoadEntryPoints counts as success here.
bool LoadShaderEntryPoints(GL_ShaderContext* context)
{
    return !GL_LoadEntryPoints(context, kShaderEntryPoints, SDL_arraysize(kShaderEntryPoints));
}

// May give null, which means shaders are off for this renderer; callers test for it.
GL_ShaderContext* ShaderContextOf(SDL_Renderer* renderer)
{
    return static_cast<GL_RenderData*>(renderer->driverData)->shaderContext;
}

}  // namespace

// Returns null when memory, one of the four extensions or an entry point is missing, so a non-null
// context can be called through without further tests. The caller releases it with
// GL_DestroyShaderContext.
GL_ShaderContext* GL_CreateShaderContext()
{
    auto* context = static_cast<GL_ShaderContext*>(SDL_calloc(1, sizeof(GL_ShaderContext)));
    if (!context) {
        return nullptr;
    }
    // Either extension name is enough. Otherwise the zeroed allocation leaves the flag SDL_FALSE
    // and fragment sources compile without the defines.
    if (GL_ExtensionSupported("GL_ARB_texture_rectangle") ||
        GL_ExtensionSupported("GL_EXT_texture_rectangle")) {
        context->hasTextureRectangle = SDL_TRUE;
    }
    const bool supported = GL_ExtensionSupported("GL_ARB_shader_objects") &&
                           GL_ExtensionSupported("GL_ARB_shading_language_100") &&
                           GL_ExtensionSupported("GL_ARB_vertex_shader") &&
                           GL_ExtensionSupported("GL_ARB_fragment_shader");
    // The entry points are looked up only after the extensions are confirmed, and a partly filled
    // context is freed, not handed out.
    if (!supported || !LoadShaderEntryPoints(context)) {
        std::fputs("OpenGL Shaders NOT enabled\n", stdout);
        SDL_free(context);
        return nullptr;
    }
    std::fputs("OpenGL Shaders enabled\n", stdout);
    return context;
}

// Frees only the record; GL programs made through it are not deleted here.
void GL_DestroyShaderContext(GL_ShaderContext* context)
{
    SDL_free(context);
}

// Answers 1 when the shader compiled and 0 otherwise, printing the full source and GL's log on
// failure. defines must not be null; pass an empty text for none.
int GL_CompileShaderSource(GL_ShaderContext* context, GLhandleARB shader, const char* defines,
                           const char* source)
{
    if (!source) {
        // A source missing from its package is a failed compile, not a GL call.
        std::printf("Failed to compile shader:\n%s%s\n%s", defines, "", "");
        return 0;
    }
    // GL joins the two strings in order, so the defines take effect before the first line of the
    // source. The null lengths argument means both strings end at their terminator.
    const GLcharARB* sources[2] = {defines, source};
    context->glShaderSourceARB(shader, 2, sources, nullptr);
    context->glCompileShaderARB(shader);

    GLint status = 0;
    context->glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &status);
    if (status) {
        return 1;
    }
    GLint length = 0;
    context->glGetObjectParameterivARB(shader, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length < 0) {
        length = 0;
    }
    // The extra byte keeps the terminator written below in bounds even when the log length is 0.
    auto* info = static_cast<char*>(SDL_malloc(size_t(length) + 1));
    if (info) {
        context->glGetInfoLogARB(shader, length, nullptr, info);
        info[length] = '\0';
    }
    // Without memory for the log, the source is still printed, with an empty text in the log's
    // place.
    std::printf("Failed to compile shader:\n%s%s\n%s", defines, source, info ? info : "");
    SDL_free(info);
    return 0;
}

// Creates both shaders, links them and ties the samplers to texture units. The handles are stored
// in the record as they are made, so after a failure it still holds those created so far.
int GL_CompileShaderProgram(GL_ShaderContext* context, GL_ShaderProgram* program)
{
    // Takes a pending error off GL before the work starts, because the final glGetError decides
    // the result.
    context->glGetError();
    const char* defines = context->hasTextureRectangle ? kRectangleDefines : "";

    program->program = context->glCreateProgramObjectARB();

    program->vertexShader = context->glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    if (!GL_CompileShaderSource(context, program->vertexShader, "", program->vertexSource)) {
        return 0;
    }
    program->fragmentShader = context->glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    // Only the fragment shader gets the rectangle defines; the vertex shader above is compiled
    // with none.
    if (!GL_CompileShaderSource(context, program->fragmentShader, defines, program->fragmentSource)) {
        return 0;
    }

    context->glAttachObjectARB(program->program, program->vertexShader);
    context->glAttachObjectARB(program->program, program->fragmentShader);
    context->glLinkProgramARB(program->program);

    // glUniform1iARB writes to the program in use, so the program must be selected before its
    // samplers are set.
    context->glUseProgramObjectARB(program->program);
    for (int i = 0; i < 4; ++i) {
        char name[10];
        SDL_snprintf(name, sizeof(name), "tex%d", i);
        const GLint location = context->glGetUniformLocationARB(program->program, name);
        // GL answers -1 for a name the linked program does not use, so a shader with only tex0
        // skips the other three.
        if (location >= 0) {
            // Sampler tex1 reads texture unit 1, and so on. GL_BindTexture relies on this when it
            // puts Y, U and V on units 0, 1 and 2.
            context->glUniform1iARB(location, i);
        }
    }
    context->glUseProgramObjectARB(0);

    // A failed link shows up here: selecting a program that did not link raises a GL error.
    return context->glGetError() == GL_NO_ERROR ? 1 : 0;
}

int GL_GetUniformLocation(GL_ShaderContext* context, GL_ShaderProgram* program, const char* name)
{
    return context->glGetUniformLocationARB(program->program, name);
}

// Changes GL's selection only and leaves currentProgram alone; GL_SetShader keeps the two in step.
void GL_SelectShader(GL_ShaderContext* context, GL_ShaderProgram* program)
{
    context->glUseProgramObjectARB(program ? program->program : 0);
}

void GL_SetUniformFloat(GL_ShaderContext* context, int location, float value)
{
    context->glUniform1fARB(location, value);
}

int GL_CompileShader(SDL_Renderer* renderer, GL_ShaderProgram* program)
{
    GL_ShaderContext* context = ShaderContextOf(renderer);
    if (!context || !program) {
        return 0;
    }
    const int result = GL_CompileShaderProgram(context, program);
    // Compiling leaves no program in use; the selection made before stays in force.
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    if (data->currentProgram) {
        GL_SelectShader(context, data->currentProgram);
    }
    return result;
}

void GL_SetShader(SDL_Renderer* renderer, GL_ShaderProgram* program)
{
    GL_ShaderContext* context = ShaderContextOf(renderer);
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    // Selecting the same record again costs no GL call. Records are compared by address.
    if (!context || program == data->currentProgram) {
        return;
    }
    // A null record goes back to no program.
    GL_SelectShader(context, program);
    data->currentProgram = program;
}

// The location belongs to the program selected now, so it must be asked for again after another
// one is selected. The answer is -1 without shaders, a selection or a name, as for an unknown
// uniform.
int GL_GetUniform(SDL_Renderer* renderer, const char* name)
{
    GL_ShaderContext* context = ShaderContextOf(renderer);
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    if (!context || !data->currentProgram || !name) {
        return -1;
    }
    return GL_GetUniformLocation(context, data->currentProgram, name);
}

// Writes to the program in use, so select the program that the location came from first. GL
// ignores a location of -1, so an unchecked result of GL_GetUniform does no harm.
void GL_SetUniform(SDL_Renderer* renderer, int location, float value)
{
    GL_ShaderContext* context = ShaderContextOf(renderer);
    if (context) {
        GL_SetUniformFloat(context, location, value);
    }
}

// For YV12 and IYUV this is the Y plane's texture alone. 0, which GL never gives to a generated
// texture, means there is none.
unsigned GL_GetTextureID(SDL_Texture* texture)
{
    if (!texture || !texture->driverData) {
        return 0;
    }
    return static_cast<GL_TextureData*>(texture->driverData)->texture;
}
