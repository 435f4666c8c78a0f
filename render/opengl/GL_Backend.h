#pragma once
#include <SDL.h>

#include "render/SDL_Renderer.h"
#include "render/opengl/GL_EntryPoint.h"
#include "render/opengl/GL_RenderData.h"

struct GL_TextureData;

// The OpenGL back end's functions: the thirty slots and the helpers the
// slots share.

// The source file named in GL error reports.
#define GL_ERROR_FILE "SDL_render_gl.c"

// Checks GL errors at a call site; the line is given as a literal.
#define GL_CHECK_ERROR(prefix, renderer, line) \
    GL_CheckError((prefix), (renderer), GL_ERROR_FILE, (line), __func__)

// The GL context this back end last made current, null when unknown.
extern SDL_GLContext GL_CurrentContext;

// Extension and entry-point lookup; SDL's by default, replaced by tests.
extern SDL_bool (*GL_ExtensionSupported)(const char* extension);
extern void* (*GL_GetProcAddress)(const char* name);

// --- creation, state and errors (GL_Renderer.cpp) ---
// The "opengl" driver's create function.
SDL_Renderer* GL_CreateRenderer(SDL_Window* window, Uint32 flags);
// Frees the driver data and the renderer record.
void GL_DestroyRenderer(SDL_Renderer* renderer);
// Looks up the 44 core entry points: 0, or -1 at the first missing one.
int GL_LoadFunctions(GL_RenderData* data);
// Looks up each entry's function and stores it in the record at the entry's
// offset; the name of the first one missing, null when all were found.
const char* GL_LoadEntryPoints(void* record, const GL_EntryPoint* entries, size_t count);
// Makes the renderer's context current when it is not: 0 or -1.
int GL_ActivateRenderer(SDL_Renderer* renderer);
// Brings GL and the cache to the known start state.
void GL_ResetState(SDL_Renderer* renderer);
// Applies a colour through the cache.
void GL_SetColor(GL_RenderData* data, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
// Applies a blend mode through the cache.
void GL_SetBlendMode(GL_RenderData* data, int blendMode);
// Reports pending GL errors through SDL_SetError: 0, or -1 when there were any.
int GL_CheckError(const char* prefix, SDL_Renderer* renderer, const char* file, int line,
                  const char* function);
// Forgets pending GL errors.
void GL_DiscardErrors(SDL_Renderer* renderer);
// The debug-output callback; its user parameter is the renderer.
void APIENTRY GL_HandleDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                                    GLsizei length, const GLchar* message, const void* userParam);
// Slot 14: clears with the draw colour.
int GL_RenderClear(SDL_Renderer* renderer);
// Slot 21: swaps the window.
void GL_RenderPresent(SDL_Renderer* renderer);

// --- viewport and targets (GL_Viewport.cpp) ---
// Slot 1: forgets the current context on show, hide and resize.
void GL_WindowEvent(SDL_Renderer* renderer, const SDL_WindowEvent* event);
// Slot 2: the drawable size of the window.
int GL_GetOutputSize(SDL_Renderer* renderer, int* w, int* h);
// Slot 11: binds the texture's framebuffer, or the window for null.
int GL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture);
// Slot 12: pushes viewport and projection to GL when the context is current.
int GL_UpdateViewport(SDL_Renderer* renderer);
// Slot 13: the scissor from the clip rectangle.
int GL_UpdateClipRect(SDL_Renderer* renderer);
// The framebuffer node for a target size, made on first use; null on failure.
GL_FBOList* GL_GetFBO(GL_RenderData* data, int w, int h);

// --- textures (GL_Texture*.cpp) ---
// Slot 3.
int GL_CreateTexture(SDL_Renderer* renderer, SDL_Texture* texture);
// Slot 7.
int GL_UpdateTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* rect,
                     const void* pixels, int pitch);
// Slot 8.
int GL_UpdateTextureYUV(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* rect,
                        const Uint8* yPlane, int yPitch, const Uint8* uPlane, int uPitch,
                        const Uint8* vPlane, int vPitch);
// Uploads the three planes of an area of a planar YUV texture, each plane's
// rows rowLength pixels apart; the texture target must be enabled.
void GL_UploadPlanes(GL_RenderData* renderdata, GL_TextureData* data, const SDL_Rect* rect,
                     const Uint8* yPlane, int yRowLength, const Uint8* uPlane, int uRowLength,
                     const Uint8* vPlane, int vRowLength);
// Slot 9.
int GL_LockTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* rect,
                   void** pixels, int* pitch);
// Slot 10.
void GL_UnlockTexture(SDL_Renderer* renderer, SDL_Texture* texture);
// Slot 22.
void GL_DestroyTexture(SDL_Renderer* renderer, SDL_Texture* texture);
// Slot 29.
int GL_BindTexture(SDL_Renderer* renderer, SDL_Texture* texture, float* texw, float* texh);
// Slot 30.
int GL_UnbindTexture(SDL_Renderer* renderer, SDL_Texture* texture);

// --- drawing (GL_Draw*.cpp) ---
// Slot 15.
int GL_RenderDrawPoints(SDL_Renderer* renderer, const SDL_FPoint* points, int count);
// Slot 16.
int GL_RenderDrawLines(SDL_Renderer* renderer, const SDL_FPoint* points, int count);
// Slot 17.
int GL_RenderFillRects(SDL_Renderer* renderer, const SDL_FRect* rects, int count);
// Slot 18.
int GL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                  const SDL_FRect* dstrect);
// Slot 19.
int GL_RenderCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                    const SDL_FRect* dstrect, double angle, const SDL_FPoint* center,
                    SDL_RendererFlip flip);
// Slot 20.
int GL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format,
                        void* pixels, int pitch);

// --- shader programs (GL_Shader.cpp) ---
// Slot 24: selects the program through the cache.
void GL_SetShader(SDL_Renderer* renderer, GL_ShaderProgram* program);
// Slot 25: a float uniform of the program in use.
void GL_SetUniform(SDL_Renderer* renderer, int location, float value);
// Slot 26: a uniform's location in the selected program, -1 for none.
int GL_GetUniform(SDL_Renderer* renderer, const char* name);
// Slot 27: the texture's own GL name, 0 for none.
unsigned GL_GetTextureID(SDL_Texture* texture);
// Slot 28: compiles and links a program record: 1 or 0.
int GL_CompileShader(SDL_Renderer* renderer, GL_ShaderProgram* program);
// The shader context, or null (with its line printed) when shaders cannot be used.
GL_ShaderContext* GL_CreateShaderContext();
// Frees the record; deletes nothing in GL.
void GL_DestroyShaderContext(GL_ShaderContext* context);
// Compiles, links and wires the samplers tex0..tex3: 1 or 0.
int GL_CompileShaderProgram(GL_ShaderContext* context, GL_ShaderProgram* program);
// Compiles one shader from the defines and the source: 1 or 0.
int GL_CompileShaderSource(GL_ShaderContext* context, GLhandleARB shader, const char* defines,
                           const char* source);
// The location of a uniform in the record's program.
int GL_GetUniformLocation(GL_ShaderContext* context, GL_ShaderProgram* program, const char* name);
// Puts the record's program in use.
void GL_SelectShader(GL_ShaderContext* context, GL_ShaderProgram* program);
// Sets a float uniform at the location.
void GL_SetUniformFloat(GL_ShaderContext* context, int location, float value);
