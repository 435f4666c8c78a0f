// Placeholders for the texture and drawing slots until they are written;
// each one is removed as its real definition lands.
#include "render/opengl/GL_Backend.h"

// Fills the renderer's texture and drawing slots with functions that do no work. Those returning
// int report failure through SDL_Unsupported, which sets SDL's error text and returns -1, while
// the two void ones return silently. GL_CreateRenderer stores these names in the renderer's
// function pointers, so each signature has to match its slot.
int GL_CreateTexture(SDL_Renderer*, SDL_Texture*) { return SDL_Unsupported(); }
int GL_UpdateTexture(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const void*, int) { return SDL_Unsupported(); }
int GL_UpdateTextureYUV(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const Uint8*, int, const Uint8*, int,
                        const Uint8*, int) { return SDL_Unsupported(); }
// The pixel pointer and pitch are left unwritten, so a caller must check the result before using
// them.
int GL_LockTexture(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, void**, int*) { return SDL_Unsupported(); }
void GL_UnlockTexture(SDL_Renderer*, SDL_Texture*) {}
void GL_DestroyTexture(SDL_Renderer*, SDL_Texture*) {}
int GL_BindTexture(SDL_Renderer*, SDL_Texture*, float*, float*) { return SDL_Unsupported(); }
int GL_UnbindTexture(SDL_Renderer*, SDL_Texture*) { return SDL_Unsupported(); }
int GL_RenderDrawPoints(SDL_Renderer*, const SDL_FPoint*, int) { return SDL_Unsupported(); }
int GL_RenderDrawLines(SDL_Renderer*, const SDL_FPoint*, int) { return SDL_Unsupported(); }
int GL_RenderFillRects(SDL_Renderer*, const SDL_FRect*, int) { return SDL_Unsupported(); }
int GL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*) { return SDL_Unsupported(); }
int GL_RenderCopyEx(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double, const SDL_FPoint*,
                    SDL_RendererFlip) { return SDL_Unsupported(); }
int GL_RenderReadPixels(SDL_Renderer*, const SDL_Rect*, Uint32, void*, int) { return SDL_Unsupported(); }
