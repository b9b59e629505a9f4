// The table of OpenGL entry points the renderer calls. The library is loaded at run time,
// so every call goes through these pointers; a test can install a table of its own
// (for example one that records calls) in place of the loaded one.
#pragma once

#include <GL/gl.h>

// Every GL 1.1 entry point the renderer needs, in the order they are resolved.
// X(return type, name, parameter list)
#define ORBITFALL_GL_CORE_ENTRY_POINTS(X) \
    X(void, glAlphaFunc, (GLenum func, GLclampf ref)) \
    X(void, glArrayElement, (GLint i)) \
    X(void, glBegin, (GLenum mode)) \
    X(void, glBindTexture, (GLenum target, GLuint texture)) \
    X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor)) \
    X(void, glClear, (GLbitfield mask)) \
    X(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)) \
    X(void, glClearDepth, (GLclampd depth)) \
    X(void, glClearStencil, (GLint s)) \
    X(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue)) \
    X(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)) \
    X(void, glColor4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha)) \
    X(void, glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha)) \
    X(void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)) \
    X(void, glCopyTexImage1D, (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLint border)) \
    X(void, glCopyTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLsizei height, GLint border)) \
    X(void, glCopyTexSubImage1D, (GLenum target, GLint level, GLint xoffset, GLint x, GLint y, GLsizei width)) \
    X(void, glCopyTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height)) \
    X(void, glCullFace, (GLenum mode)) \
    X(void, glDeleteTextures, (GLsizei n, const GLuint* textures)) \
    X(void, glDepthFunc, (GLenum func)) \
    X(void, glDepthMask, (GLboolean flag)) \
    X(void, glDisable, (GLenum cap)) \
    X(void, glDisableClientState, (GLenum cap)) \
    X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count)) \
    X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)) \
    X(void, glEnable, (GLenum cap)) \
    X(void, glEnableClientState, (GLenum cap)) \
    X(void, glEnd, (void)) \
    X(void, glFinish, (void)) \
    X(void, glFlush, (void)) \
    X(void, glFrontFace, (GLenum mode)) \
    X(void, glFrustum, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)) \
    X(void, glGenTextures, (GLsizei n, GLuint* textures)) \
    X(void, glGetBooleanv, (GLenum pname, GLboolean* params)) \
    X(void, glGetDoublev, (GLenum pname, GLdouble* params)) \
    X(void, glGetFloatv, (GLenum pname, GLfloat* params)) \
    X(GLenum, glGetError, (void)) \
    X(void, glGetIntegerv, (GLenum pname, GLint* params)) \
    X(const GLubyte*, glGetString, (GLenum name)) \
    X(void, glHint, (GLenum target, GLenum mode)) \
    X(void, glLoadIdentity, (void)) \
    X(void, glLoadMatrixf, (const GLfloat* m)) \
    X(void, glMatrixMode, (GLenum mode)) \
    X(void, glMultMatrixf, (const GLfloat* m)) \
    X(void, glNormal3f, (GLfloat nx, GLfloat ny, GLfloat nz)) \
    X(void, glNormalPointer, (GLenum type, GLsizei stride, const GLvoid* pointer)) \
    X(void, glOrtho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)) \
    X(void, glPixelStoref, (GLenum pname, GLfloat param)) \
    X(void, glPixelStorei, (GLenum pname, GLint param)) \
    X(void, glPolygonMode, (GLenum face, GLenum mode)) \
    X(void, glPrioritizeTextures, (GLsizei n, const GLuint* textures, const GLclampf* priorities)) \
    X(void, glReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels)) \
    X(void, glShadeModel, (GLenum mode)) \
    X(void, glStencilFunc, (GLenum func, GLint ref, GLuint mask)) \
    X(void, glStencilMask, (GLuint mask)) \
    X(void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass)) \
    X(void, glTexCoord2f, (GLfloat s, GLfloat t)) \
    X(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)) \
    X(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param)) \
    X(void, glTexEnvi, (GLenum target, GLenum pname, GLint param)) \
    X(void, glTexEnvfv, (GLenum target, GLenum pname, const GLfloat* params)) \
    X(void, glTexEnviv, (GLenum target, GLenum pname, const GLint* params)) \
    X(void, glTexImage1D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border, GLenum format, GLenum type, const GLvoid* pixels)) \
    X(void, glTexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const GLvoid* pixels)) \
    X(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param)) \
    X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param)) \
    X(void, glTexParameterfv, (GLenum target, GLenum pname, const GLfloat* params)) \
    X(void, glTexParameteriv, (GLenum target, GLenum pname, const GLint* params)) \
    X(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z)) \
    X(void, glVertex4f, (GLfloat x, GLfloat y, GLfloat z, GLfloat w)) \
    X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)) \
    X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height))

// Entry points of extensions, taken only when the driver names the extension; and the one
// more GL call the Direct3D device layer makes (reading the front buffer), taken by it.
#define ORBITFALL_GL_EXTENSION_ENTRY_POINTS(X) \
    X(void, glMultiTexCoord1fARB, (GLenum target, GLfloat s)) \
    X(void, glMultiTexCoord2fARB, (GLenum target, GLfloat s, GLfloat t)) \
    X(void, glMultiTexCoord3fARB, (GLenum target, GLfloat s, GLfloat t, GLfloat r)) \
    X(void, glClientActiveTextureARB, (GLenum texture)) \
    X(void, glActiveTextureARB, (GLenum texture)) \
    X(void, glLockArraysEXT, (GLint first, GLsizei count)) \
    X(void, glUnlockArraysEXT, (void)) \
    X(void, glReadBuffer, (GLenum mode))

// One pointer per entry point, named after the GL function it holds.
struct CGLEntryPoints
{
#define ORBITFALL_GL_MEMBER(ret, name, params) ret (*name) params = nullptr;
    ORBITFALL_GL_CORE_ENTRY_POINTS(ORBITFALL_GL_MEMBER)
    ORBITFALL_GL_EXTENSION_ENTRY_POINTS(ORBITFALL_GL_MEMBER)
#undef ORBITFALL_GL_MEMBER
};

// The table every GL call goes through. Points at the loaded table unless a test put its own.
extern CGLEntryPoints* g_pGL;

// Puts a table of the caller's in place of the loaded one; nullptr restores the loaded one.
void SetGLEntryPoints(CGLEntryPoints* table);

// The process-wide table that LoadGLCoreEntryPoints fills.
CGLEntryPoints& GetLoadedGLEntryPoints();

// Resolves every core entry point by name through the loaded GL library. Stops at the first
// missing one and returns false (the table is then cleared).
bool LoadGLCoreEntryPoints();

// Resolves one named extension entry point into the loaded table; false when missing.
bool LoadGLExtensionEntryPoint(const char* name);

// Clears every pointer of the loaded table (the library is about to go).
void ClearGLEntryPoints();

// Number of core entry points, for the log and tests.
int GetGLCoreEntryPointCount();
