// The OpenGL back end's heart: creation with the extension report, the
// entry points, making the context current, the state cache, GL error
// reporting, clear, present and destruction.
#include <cstddef>
#include <cstdio>

#include "render/SDL_Renderer.h"
#include "render/opengl/GL_Backend.h"

// Builds a renderer around an SDL window's OpenGL context and keeps GL's state in step with a
// per-renderer cache. GL_CreateRenderer makes the context current, loads the entry points, probes
// optional features and resets the state; GL_DestroyRenderer undoes this and also takes apart a
// half-built renderer. GL_CurrentContext is shared between renderers and lets GL_ActivateRenderer
// skip needless switches. A draw activates its renderer first, which also drops old errors in
// debug mode, then sets its state through the cache, and may end with an error check.
SDL_GLContext GL_CurrentContext = nullptr;
// Extension checks and entry-point lookups in this file go through these two pointers, so
// replacing them redirects both.
SDL_bool (*GL_ExtensionSupported)(const char* extension) = SDL_GL_ExtensionSupported;
void* (*GL_GetProcAddress)(const char* name) = SDL_GL_GetProcAddress;

namespace {

// A broken or lost context can report errors forever; drains stop here.
const int kMaxErrorDrain = 64;

// One token gives both the lookup name and the field's offset, so the two cannot drift apart:
// glEnd becomes the string "glEnd" with the offset of the field glEnd.
#define GL_ENTRY(name) {#name, offsetof(GL_RenderData, name)}
// A renderer cannot be created unless each of these is found. Functions of optional extensions are
// therefore looked up separately, in the setup functions below.
const GL_EntryPoint kEntryPoints[] = {
    GL_ENTRY(glBegin), GL_ENTRY(glBindTexture), GL_ENTRY(glBlendFunc),
    GL_ENTRY(glBlendFuncSeparate), GL_ENTRY(glClear), GL_ENTRY(glClearColor),
    GL_ENTRY(glColor3fv), GL_ENTRY(glColor4f), GL_ENTRY(glDeleteTextures),
    GL_ENTRY(glDepthFunc), GL_ENTRY(glDisable), GL_ENTRY(glDrawPixels),
    GL_ENTRY(glEnable), GL_ENTRY(glEnd), GL_ENTRY(glGenTextures),
    GL_ENTRY(glGetError), GL_ENTRY(glGetIntegerv), GL_ENTRY(glGetPointerv),
    GL_ENTRY(glGetString), GL_ENTRY(glLineWidth), GL_ENTRY(glLoadIdentity),
    GL_ENTRY(glMatrixMode), GL_ENTRY(glOrtho), GL_ENTRY(glPixelStorei),
    GL_ENTRY(glPointSize), GL_ENTRY(glPopMatrix), GL_ENTRY(glPushMatrix),
    GL_ENTRY(glRasterPos2i), GL_ENTRY(glReadBuffer), GL_ENTRY(glReadPixels),
    GL_ENTRY(glRectf), GL_ENTRY(glRotated), GL_ENTRY(glRotatef),
    GL_ENTRY(glScissor), GL_ENTRY(glShadeModel), GL_ENTRY(glTexCoord2f),
    GL_ENTRY(glTexEnvf), GL_ENTRY(glTexImage2D), GL_ENTRY(glTexParameteri),
    GL_ENTRY(glTexSubImage2D), GL_ENTRY(glTranslatef), GL_ENTRY(glVertex2f),
    GL_ENTRY(glVertex3fv), GL_ENTRY(glViewport),
};
#undef GL_ENTRY

// The results are string literals, so callers must not free them. GL_CheckError prints the numeric
// code beside the name, which still identifies an error that comes out as UNKNOWN.
const char* GL_TranslateError(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_TABLE_TOO_LARGE: return "GL_TABLE_TOO_LARGE";
    case GL_NO_ERROR: return "GL_NO_ERROR";
    default: return "UNKNOWN";
    }
}

// Leaves a null array and a zero count, from which GL_HandleDebugMessage can grow the list again,
// since SDL_realloc accepts null. Calling this on an empty list does nothing.
void GL_FreeErrorMessages(GL_RenderData* data)
{
    for (int i = 0; i < data->errorCount; ++i) {
        SDL_free(data->errorMessages[i]);
    }
    SDL_free(data->errorMessages);
    data->errorMessages = nullptr;
    data->errorCount = 0;
}

// The window must already carry a GL 2.1 compatibility context's attributes:
// SDL offers no public way to re-create a window with other flags.
bool GL_WindowIsUsable(SDL_Window* window)
{
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
        SDL_SetError("The opengl renderer needs a window made with SDL_WINDOW_OPENGL");
        return false;
    }
    // These are the attributes SDL will use for the next context, not properties of an existing
    // one, so the check has to come before SDL_GL_CreateContext. A request for 3.0, for example,
    // is refused here.
    int profile = 0, major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    if (profile == SDL_GL_CONTEXT_PROFILE_ES || major != 2 || minor != 1) {
        SDL_SetError("The opengl renderer needs SDL's default OpenGL 2.1 context attributes");
        return false;
    }
    return true;
}

// Chooses between two ways of finding errors. With only the debug flag, errors are polled through
// glGetError; with the extension as well, the driver reports them to GL_HandleDebugMessage.
// Without the flag neither is used. It needs a current context and loaded entry points.
void GL_SetupDebugOutput(SDL_Renderer* renderer, GL_RenderData* data)
{
    int contextFlags = 0;
    if (SDL_GL_GetAttribute(SDL_GL_CONTEXT_FLAGS, &contextFlags) == 0 &&
        (contextFlags & SDL_GL_CONTEXT_DEBUG_FLAG)) {
        data->debugEnabled = SDL_TRUE;
    }
    if (!data->debugEnabled || !GL_ExtensionSupported("GL_ARB_debug_output")) {
        return;
    }
    auto setCallback =
        reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKARBPROC>(GL_GetProcAddress("glDebugMessageCallbackARB"));
    if (!setCallback) {
        return;
    }
    data->hasDebugOutput = SDL_TRUE;
    // The earlier callback is saved before it is replaced, so that GL_HandleDebugMessage can pass
    // messages on to it and GL_DestroyRenderer can put it back.
    data->glGetPointerv(GL_DEBUG_CALLBACK_FUNCTION_ARB,
                        reinterpret_cast<GLvoid**>(&data->previousDebugCallback));
    data->glGetPointerv(GL_DEBUG_CALLBACK_USER_PARAM_ARB, &data->previousDebugParam);
    setCallback(GL_HandleDebugMessage, renderer);
    // Synchronous output delivers a message before the GL call that caused it returns.
    // GL_CheckError can then see the errors of the call just made, and the message list needs no
    // lock.
    data->glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS_ARB);
}

void GL_SetupMultitexture(GL_RenderData* data)
{
    std::fputs("GL_ARB_multitexture: ", stdout);
    if (GL_ExtensionSupported("GL_ARB_multitexture")) {
        data->glActiveTextureARB =
            reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(GL_GetProcAddress("glActiveTextureARB"));
    }
    // The pointer is tested rather than the extension, since it stays null both when the extension
    // is absent and when the lookup fails. textureUnits then keeps its 0 from SDL_calloc.
    if (data->glActiveTextureARB) {
        data->hasMultitexture = SDL_TRUE;
        data->glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &data->textureUnits);
        std::fputs("ENABLED\n", stdout);
    } else {
        std::fputs("DISABLED\n", stdout);
    }
}

// Support is all or nothing: the render-target flag is set only if the extension is present and
// all five functions are found.
void GL_SetupFramebufferObjects(SDL_Renderer* renderer, GL_RenderData* data)
{
    std::fputs("GL_EXT_framebuffer_object: ", stdout);
    if (GL_ExtensionSupported("GL_EXT_framebuffer_object")) {
        data->glGenFramebuffersEXT =
            reinterpret_cast<PFNGLGENFRAMEBUFFERSEXTPROC>(GL_GetProcAddress("glGenFramebuffersEXT"));
        data->glDeleteFramebuffersEXT =
            reinterpret_cast<PFNGLDELETEFRAMEBUFFERSEXTPROC>(GL_GetProcAddress("glDeleteFramebuffersEXT"));
        data->glFramebufferTexture2DEXT = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DEXTPROC>(
            GL_GetProcAddress("glFramebufferTexture2DEXT"));
        data->glBindFramebufferEXT =
            reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(GL_GetProcAddress("glBindFramebufferEXT"));
        data->glCheckFramebufferStatusEXT = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>(
            GL_GetProcAddress("glCheckFramebufferStatusEXT"));
        // An entry point that cannot be found counts as the extension missing.
        data->hasFramebufferObjects =
            (data->glGenFramebuffersEXT && data->glDeleteFramebuffersEXT &&
             data->glFramebufferTexture2DEXT && data->glBindFramebufferEXT &&
             data->glCheckFramebufferStatusEXT) ? SDL_TRUE : SDL_FALSE;
    }
    if (data->hasFramebufferObjects) {
        renderer->info.flags |= SDL_RENDERER_TARGETTEXTURE;
        std::fputs("ENABLED\n", stdout);
    } else {
        // A partly found set is cleared, so no pointer here is left set while
        // hasFramebufferObjects is false.
        data->glGenFramebuffersEXT = nullptr;
        data->glDeleteFramebuffersEXT = nullptr;
        data->glFramebufferTexture2DEXT = nullptr;
        data->glBindFramebufferEXT = nullptr;
        data->glCheckFramebufferStatusEXT = nullptr;
        std::fputs("DISABLED\n", stdout);
    }
}

}  // namespace

// Returns null on failure. The order of the steps matters: entry points need a current context,
// the feature probes need the entry points, and the final reset needs both.
SDL_Renderer* GL_CreateRenderer(SDL_Window* window, Uint32 flags)
{
    if (!GL_WindowIsUsable(window)) {
        return nullptr;
    }

    auto* renderer = static_cast<SDL_Renderer*>(SDL_calloc(1, sizeof(SDL_Renderer)));
    if (!renderer) {
        SDL_OutOfMemory();
        return nullptr;
    }
    // Zeroed memory is what lets GL_DestroyRenderer run at any later failure: a null context, an
    // empty framebuffer list and a clear debug flag make it skip the GL calls that are not yet
    // possible.
    auto* data = static_cast<GL_RenderData*>(SDL_calloc(1, sizeof(GL_RenderData)));
    if (!data) {
        SDL_free(renderer);
        SDL_OutOfMemory();
        return nullptr;
    }

    renderer->WindowEvent = GL_WindowEvent;
    renderer->GetOutputSize = GL_GetOutputSize;
    renderer->CreateTexture = GL_CreateTexture;
    renderer->UpdateTexture = GL_UpdateTexture;
    renderer->UpdateTextureYUV = GL_UpdateTextureYUV;
    renderer->LockTexture = GL_LockTexture;
    renderer->UnlockTexture = GL_UnlockTexture;
    renderer->SetRenderTarget = GL_SetRenderTarget;
    renderer->UpdateViewport = GL_UpdateViewport;
    renderer->UpdateClipRect = GL_UpdateClipRect;
    renderer->RenderClear = GL_RenderClear;
    renderer->RenderDrawPoints = GL_RenderDrawPoints;
    renderer->RenderDrawLines = GL_RenderDrawLines;
    renderer->RenderFillRects = GL_RenderFillRects;
    renderer->RenderCopy = GL_RenderCopy;
    renderer->RenderCopyEx = GL_RenderCopyEx;
    renderer->RenderReadPixels = GL_RenderReadPixels;
    renderer->RenderPresent = GL_RenderPresent;
    renderer->DestroyTexture = GL_DestroyTexture;
    renderer->DestroyRenderer = GL_DestroyRenderer;
    renderer->SetShader = GL_SetShader;
    renderer->SetUniform = GL_SetUniform;
    renderer->GetUniform = GL_GetUniform;
    renderer->GetTextureID = GL_GetTextureID;
    renderer->CompileShader = GL_CompileShader;
    renderer->BindTexture = GL_BindTexture;
    renderer->UnbindTexture = GL_UnbindTexture;
    renderer->info = GL_RenderDriver.info;
    // The driver's advertised flags are replaced by the one known to hold; vsync and render
    // targets are added below only once they are confirmed.
    renderer->info.flags = SDL_RENDERER_ACCELERATED;
    renderer->driverData = data;
    renderer->window = window;

    // From here on, failures go through GL_DestroyRenderer, which frees data and renderer
    // together, so neither may be freed here as well.
    data->context = SDL_GL_CreateContext(window);
    if (!data->context) {
        GL_DestroyRenderer(renderer);
        return nullptr;
    }
    // The context is made current before the lookup because on some platforms, such as Windows,
    // function addresses depend on the current context.
    if (SDL_GL_MakeCurrent(window, data->context) < 0 || GL_LoadFunctions(data) < 0) {
        GL_DestroyRenderer(renderer);
        return nullptr;
    }

    SDL_GL_SetSwapInterval((flags & SDL_RENDERER_PRESENTVSYNC) ? 1 : 0);
    // The driver may refuse the requested interval, so the flag follows what SDL reports
    // afterwards, not what the caller asked for.
    if (SDL_GL_GetSwapInterval() > 0) {
        renderer->info.flags |= SDL_RENDERER_PRESENTVSYNC;
    }

    GL_SetupDebugOutput(renderer, data);

    std::fputs("GL_ARB_texture_rectangle: ", stdout);
    if (GL_ExtensionSupported("GL_ARB_texture_rectangle") ||
        GL_ExtensionSupported("GL_EXT_texture_rectangle")) {
        data->hasTextureRectangle = SDL_TRUE;
        GLint size = 0;
        // Rectangle textures have their own size limit, which is used in place of the ordinary 2D
        // limit when they are available.
        data->glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB, &size);
        renderer->info.max_texture_width = size;
        renderer->info.max_texture_height = size;
        std::printf("ENABLED\nMax-Texture:<%dx%d>\n", size, size);
    } else {
        GLint size = 0;
        data->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        renderer->info.max_texture_width = size;
        renderer->info.max_texture_height = size;
        std::fputs("DISABLED\n", stdout);
    }

    GL_SetupMultitexture(data);

    const char* shaders = SDL_GetHint(SDL_HINT_RENDER_OPENGL_SHADERS);
    // Only a hint that begins with 0 turns shaders off; an unset hint leaves them on.
    if (!shaders || *shaders != '0') {
        data->shaderContext = GL_CreateShaderContext();
    }
    // Planar YUV needs a shader to combine the planes and three texture units to hold them, one
    // each for Y, U and V.
    if (data->shaderContext && data->textureUnits >= 3) {
        renderer->info.texture_formats[renderer->info.num_texture_formats++] = SDL_PIXELFORMAT_YV12;
        renderer->info.texture_formats[renderer->info.num_texture_formats++] = SDL_PIXELFORMAT_IYUV;
    }

    GL_SetupFramebufferObjects(renderer, data);
    std::fflush(stdout);

    data->framebuffers = nullptr;
    // GL_CurrentContext does not name the new context yet, so this reset goes through
    // GL_ActivateRenderer, which records the context and sets the first viewport.
    GL_ResetState(renderer);
    return renderer;
}

// Returns the name of the first function not found, or null when all were stored. Entries before a
// missing one have already been written, so a failed record is only partly filled.
const char* GL_LoadEntryPoints(void* record, const GL_EntryPoint* entries, size_t count)
{
    char* base = static_cast<char*>(record);
    for (size_t i = 0; i < count; ++i) {
        void* proc = GL_GetProcAddress(entries[i].name);
        if (!proc) return entries[i].name;
        // Copying the bytes stores the address without a cast to each field's own function type.
        // It relies on function and object pointers having the same size.
        SDL_memcpy(base + entries[i].offset, &proc, sizeof(proc));
    }
    return nullptr;
}

int GL_LoadFunctions(GL_RenderData* data)
{
    const char* missing = GL_LoadEntryPoints(data, kEntryPoints, SDL_arraysize(kEntryPoints));
    if (!missing) return 0;
    // SDL_SetError formats into the buffer SDL_GetError returns.
    char reason[256];
    SDL_strlcpy(reason, SDL_GetError(), sizeof(reason));
    return SDL_SetError("Couldn't load GL function %s: %s\n", missing, reason);
}

// Has to run before a renderer's GL calls. Returns -1 if the switch fails, leaving
// GL_CurrentContext unchanged so that the next call tries again.
int GL_ActivateRenderer(SDL_Renderer* renderer)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    if (GL_CurrentContext != data->context) {
        if (SDL_GL_MakeCurrent(renderer->window, data->context) < 0) {
            return -1;
        }
        // Recorded before the viewport update, so that an activation made during that update finds
        // a match and does not switch again.
        GL_CurrentContext = data->context;
        GL_UpdateViewport(renderer);
    }
    // Errors left by earlier calls are dropped here, so that a later check reports only what
    // happened since activation.
    GL_DiscardErrors(renderer);
    return 0;
}

void GL_DiscardErrors(SDL_Renderer* renderer)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    if (!data->debugEnabled) {
        return;
    }
    if (data->hasDebugOutput) {
        GL_FreeErrorMessages(data);
        return;
    }
    // Each glGetError call returns and clears one error flag, and several may be set, hence the
    // loop.
    for (int i = 0; i < kMaxErrorDrain && data->glGetError() != GL_NO_ERROR; ++i) {
    }
}

// Brings the cache and GL to the same known values. The setters skip a call when the cache already
// matches, so a value changed on one side only would leave later draws with the wrong state.
void GL_ResetState(SDL_Renderer* renderer)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    if (GL_CurrentContext == data->context) {
        GL_UpdateViewport(renderer);
    } else {
        GL_ActivateRenderer(renderer);
    }
    data->currentProgram = nullptr;
    data->currentColor = 0;
    // No SDL blend mode equals -1, so the next GL_SetBlendMode sends its settings to GL.
    data->currentBlendMode = -1;
    // GL starts with white; the cache starts with 0, so GL is told the same.
    data->glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    // Without a depth test, later draws cover earlier ones, as 2D drawing expects. Without
    // culling, quads mirrored by GL_RenderCopyEx still appear.
    data->glDisable(GL_DEPTH_TEST);
    data->glDisable(GL_CULL_FACE);
    data->glMatrixMode(GL_MODELVIEW);
    data->glLoadIdentity();
    GL_CHECK_ERROR("", renderer, 322);
}

void GL_SetColor(GL_RenderData* data, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    // Packs the four bytes for a single comparison: red 255, green 128, blue 0 and alpha 255 give
    // 0xFFFF8000. The casts keep alpha's shift by 24 out of the sign bit of an int.
    const Uint32 color = (Uint32(a) << 24) | (Uint32(r) << 16) | (Uint32(g) << 8) | Uint32(b);
    if (color != data->currentColor) {
        const float inv255 = 1.0f / 255.0f;
        data->glColor4f(r * inv255, g * inv255, b * inv255, a * inv255);
        data->currentColor = color;
    }
}

// Sets blending and the texture environment together, so one cached value stands for both. Code
// that changes either directly must also set currentBlendMode to -1, or a later call may be
// skipped.
void GL_SetBlendMode(GL_RenderData* data, int blendMode)
{
    if (blendMode == data->currentBlendMode) {
        return;
    }
    switch (blendMode) {
    case SDL_BLENDMODE_NONE:
        data->glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        data->glDisable(GL_BLEND);
        break;
    case SDL_BLENDMODE_BLEND:
        data->glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        data->glEnable(GL_BLEND);
        // Alpha has its own factors so that drawing over an opaque surface keeps it opaque: source
        // alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1. With the colour factors it would give 0.25 +
        // 0.5 = 0.75.
        data->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case SDL_BLENDMODE_ADD:
        data->glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        data->glEnable(GL_BLEND);
        // Adds the source colour, scaled by its alpha, to what is there; the ZERO and ONE pair
        // keeps the destination's alpha.
        data->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case SDL_BLENDMODE_MOD:
        data->glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        data->glEnable(GL_BLEND);
        // The source term is zero and the destination is scaled by the source colour, so 0.8 drawn
        // over 0.5 gives 0.4. Destination alpha is kept.
        data->glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
        break;
    default:
        break;
    }
    data->currentBlendMode = blendMode;
}

// Returns -1 if an error was found and 0 if not. Without the debug flag it returns 0 without
// asking GL. SDL_SetError replaces its text each time, so after several errors SDL_GetError gives
// the last one.
int GL_CheckError(const char* prefix, SDL_Renderer* renderer, const char* file, int line,
                  const char* function)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    if (!data->debugEnabled) {
        return 0;
    }
    int result = 0;
    if (data->hasDebugOutput) {
        if (data->errorCount > 0) {
            for (int i = 0; i < data->errorCount; ++i) {
                SDL_SetError("%s: %s (%d): %s %s", prefix, file, line, function, data->errorMessages[i]);
            }
            result = -1;
            // With debug output in use this frees the collected messages, so the same error is not
            // reported by the next check too.
            GL_DiscardErrors(renderer);
        }
        return result;
    }
    if (!prefix || !*prefix) {
        prefix = "generic";
    }
    for (int i = 0; i < kMaxErrorDrain; ++i) {
        const GLenum error = data->glGetError();
        if (error == GL_NO_ERROR) {
            break;
        }
        SDL_SetError("%s: %s (%d): %s %s (0x%X)", prefix, file, line, function, GL_TranslateError(error),
                     error);
        result = -1;
    }
    return result;
}

void APIENTRY GL_HandleDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                                    GLsizei length, const GLchar* message, const void* userParam)
{
    auto* renderer = static_cast<SDL_Renderer*>(const_cast<void*>(userParam));
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);

    if (type == GL_DEBUG_TYPE_ERROR_ARB) {
        // The result goes into a separate pointer first, so a failed SDL_realloc leaves the old
        // list intact and still owned by data.
        auto** grown = static_cast<char**>(
            SDL_realloc(data->errorMessages, sizeof(char*) * size_t(data->errorCount + 1)));
        if (grown) {
            data->errorMessages = grown;
            // GL owns the message text only for the length of the callback, so it is copied. The
            // count rises only after the copy succeeds, which keeps each slot below errorCount a
            // string that can be freed.
            char* copy = SDL_strdup(message);
            if (copy) {
                data->errorMessages[data->errorCount++] = copy;
            }
        }
    }
    if (data->previousDebugCallback) {
        data->previousDebugCallback(source, type, id, severity, length, message, data->previousDebugParam);
    } else if (type == GL_DEBUG_TYPE_ERROR_ARB) {
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "%s", message);
    } else {
        SDL_LogDebug(SDL_LOG_CATEGORY_RENDER, "%s", message);
    }
}

int GL_RenderClear(SDL_Renderer* renderer)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    GL_ActivateRenderer(renderer);
    const float inv255 = 1.0f / 255.0f;
    // The clear colour is separate GL state from the current drawing colour, so this bypasses
    // GL_SetColor and leaves its cache valid.
    data->glClearColor(renderer->drawColor.r * inv255, renderer->drawColor.g * inv255,
                       renderer->drawColor.b * inv255, renderer->drawColor.a * inv255);
    data->glClear(GL_COLOR_BUFFER_BIT);
    return 0;
}

void GL_RenderPresent(SDL_Renderer* renderer)
{
    GL_ActivateRenderer(renderer);
    SDL_GL_SwapWindow(renderer->window);
}

void GL_DestroyRenderer(SDL_Renderer* renderer)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    if (data) {
        // GL objects can be deleted only in their own context.
        if (data->context) {
            SDL_GL_MakeCurrent(renderer->window, data->context);
            GL_CurrentContext = data->context;
        }
        GL_DiscardErrors(renderer);
        // The old callback is restored before the renderer is freed; otherwise a later GL message
        // would reach GL_HandleDebugMessage with a dangling renderer pointer.
        if (data->hasDebugOutput) {
            auto setCallback = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKARBPROC>(
                GL_GetProcAddress("glDebugMessageCallbackARB"));
            if (setCallback) {
                setCallback(data->previousDebugCallback, data->previousDebugParam);
            }
        }
        GL_DestroyShaderContext(data->shaderContext);
        data->shaderContext = nullptr;
        if (data->context) {
            while (data->framebuffers) {
                // The link is read before its node is freed, and the list head advances only after
                // the framebuffer has been deleted.
                GL_FBOList* next = data->framebuffers->next;
                data->glDeleteFramebuffersEXT(1, &data->framebuffers->framebuffer);
                GL_CHECK_ERROR("", renderer, 1505);
                SDL_free(data->framebuffers);
                data->framebuffers = next;
            }
            SDL_GL_DeleteContext(data->context);
            // The deleted context must not pass for the current one.
            GL_CurrentContext = nullptr;
        }
        // Messages are freed after the framebuffer loop, whose error checks may still use them,
        // and before data, which holds the only pointer to them.
        GL_FreeErrorMessages(data);
        SDL_free(data);
    }
    SDL_free(renderer);
}
