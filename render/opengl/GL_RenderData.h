#pragma once
#include <SDL.h>
#include <SDL_opengl.h>

#include "render/opengl/GL_FBOList.h"
#include "render/opengl/GL_ShaderContext.h"

// The OpenGL back end's driver data of a renderer: its GL entry points and
// state cache, with its framebuffer-object list and shader context.

struct GL_ShaderProgram;

// The "opengl" driver's data, allocated with the renderer.
struct GL_RenderData {
    SDL_GLContext context;
    SDL_bool debugEnabled;           // context made with the debug flag
    SDL_bool hasDebugOutput;         // "GL_ARB_debug_output" in use
    int errorCount;                  // messages collected by the debug callback
    char** errorMessages;            // owned copies
    GLDEBUGPROCARB previousDebugCallback;
    void* previousDebugParam;
    SDL_bool hasTextureRectangle;    // ARB or EXT texture rectangles
    GL_ShaderProgram* currentProgram;  // last selected, null for none
    Uint32 currentColor;             // last colour given to GL: a, r, g, b
    int currentBlendMode;            // last blend mode applied; -1 unknown
    SDL_bool hasFramebufferObjects;  // "GL_EXT_framebuffer_object"
    GL_FBOList* framebuffers;

    // The core entry points, in lookup order.
    void (APIENTRY* glBegin)(GLenum mode);
    void (APIENTRY* glBindTexture)(GLenum target, GLuint texture);
    void (APIENTRY* glBlendFunc)(GLenum sfactor, GLenum dfactor);
    void (APIENTRY* glBlendFuncSeparate)(GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha);
    void (APIENTRY* glClear)(GLbitfield mask);
    void (APIENTRY* glClearColor)(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
    void (APIENTRY* glColor3fv)(const GLfloat* v);
    void (APIENTRY* glColor4f)(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void (APIENTRY* glDeleteTextures)(GLsizei n, const GLuint* textures);
    void (APIENTRY* glDepthFunc)(GLenum func);
    void (APIENTRY* glDisable)(GLenum cap);
    void (APIENTRY* glDrawPixels)(GLsizei w, GLsizei h, GLenum format, GLenum type, const GLvoid* pixels);
    void (APIENTRY* glEnable)(GLenum cap);
    void (APIENTRY* glEnd)(void);
    void (APIENTRY* glGenTextures)(GLsizei n, GLuint* textures);
    GLenum (APIENTRY* glGetError)(void);
    void (APIENTRY* glGetIntegerv)(GLenum pname, GLint* params);
    void (APIENTRY* glGetPointerv)(GLenum pname, GLvoid** params);
    const GLubyte* (APIENTRY* glGetString)(GLenum name);
    void (APIENTRY* glLineWidth)(GLfloat width);
    void (APIENTRY* glLoadIdentity)(void);
    void (APIENTRY* glMatrixMode)(GLenum mode);
    void (APIENTRY* glOrtho)(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f);
    void (APIENTRY* glPixelStorei)(GLenum pname, GLint param);
    void (APIENTRY* glPointSize)(GLfloat size);
    void (APIENTRY* glPopMatrix)(void);
    void (APIENTRY* glPushMatrix)(void);
    void (APIENTRY* glRasterPos2i)(GLint x, GLint y);
    void (APIENTRY* glReadBuffer)(GLenum mode);
    void (APIENTRY* glReadPixels)(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid* pixels);
    void (APIENTRY* glRectf)(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2);
    void (APIENTRY* glRotated)(GLdouble angle, GLdouble x, GLdouble y, GLdouble z);
    void (APIENTRY* glRotatef)(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
    void (APIENTRY* glScissor)(GLint x, GLint y, GLsizei w, GLsizei h);
    void (APIENTRY* glShadeModel)(GLenum mode);
    void (APIENTRY* glTexCoord2f)(GLfloat s, GLfloat t);
    void (APIENTRY* glTexEnvf)(GLenum target, GLenum pname, GLfloat param);
    void (APIENTRY* glTexImage2D)(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h,
                                  GLint border, GLenum format, GLenum type, const GLvoid* pixels);
    void (APIENTRY* glTexParameteri)(GLenum target, GLenum pname, GLint param);
    void (APIENTRY* glTexSubImage2D)(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                                     GLenum format, GLenum type, const GLvoid* pixels);
    void (APIENTRY* glTranslatef)(GLfloat x, GLfloat y, GLfloat z);
    void (APIENTRY* glVertex2f)(GLfloat x, GLfloat y);
    void (APIENTRY* glVertex3fv)(const GLfloat* v);
    void (APIENTRY* glViewport)(GLint x, GLint y, GLsizei w, GLsizei h);

    SDL_bool hasMultitexture;        // "GL_ARB_multitexture" and glActiveTextureARB found
    PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
    GLint textureUnits;              // 0 without multitexture

    // Looked up only with framebuffer-object support.
    PFNGLGENFRAMEBUFFERSEXTPROC glGenFramebuffersEXT;
    PFNGLDELETEFRAMEBUFFERSEXTPROC glDeleteFramebuffersEXT;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC glFramebufferTexture2DEXT;
    PFNGLBINDFRAMEBUFFEREXTPROC glBindFramebufferEXT;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC glCheckFramebufferStatusEXT;

    GL_ShaderContext* shaderContext;  // null when shaders are off or unsupported
};
