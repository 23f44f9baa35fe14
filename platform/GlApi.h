/*
 * Keeps the OpenGL functions as lists of X(...) entries that other macros expand, so that one line
 * yields both a typed pointer in GlApi and its lookup in Load. The main list ends by pulling in
 * the fixed-function and the shader-program lists; these may be defined after it because a macro's
 * body is expanded only where it is used. A caller makes a context current, calls Load on a table,
 * and then calls OpenGL through its members.
 */
#pragma once
// The OpenGL entry points the drawing device uses, loaded once per context through the
// context's get-proc-address into one table (no GL library is linked). Only the OpenGL
// back end's sources include this header.

#include <SDL.h>
#include <SDL_opengl.h>

#include <string>

namespace platform::gl {

// X(return type, name without "gl", parameter list)
#define PLATFORM_GL_FUNCTIONS(X)                                                                   \
    X(const GLubyte*, GetString, (GLenum name))                                                    \
    X(const GLubyte*, GetStringi, (GLenum name, GLuint index))                                     \
    X(void, GetIntegerv, (GLenum name, GLint * data))                                              \
    X(GLenum, GetError, (void))                                                                    \
    X(void, Enable, (GLenum cap))                                                                  \
    X(void, Disable, (GLenum cap))                                                                 \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                    \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                     \
    X(void, DepthRange, (GLdouble n, GLdouble f))                                                  \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                              \
    X(void, ClearDepth, (GLdouble d))                                                              \
    X(void, ClearStencil, (GLint s))                                                               \
    X(void, Clear, (GLbitfield mask))                                                              \
    X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a))                       \
    X(void, ColorMaski, (GLuint buffer, GLboolean r, GLboolean g, GLboolean b, GLboolean a))       \
    X(void, ClearBufferfv, (GLenum buffer, GLint drawBuffer, const GLfloat* value))                \
    X(void, DepthMask, (GLboolean flag))                                                           \
    X(void, StencilMask, (GLuint mask))                                                            \
    X(void, DepthFunc, (GLenum func))                                                              \
    X(void, BlendFunc, (GLenum s, GLenum d))                                                       \
    X(void, BlendEquation, (GLenum mode))                                                          \
    X(void, AlphaFunc, (GLenum func, GLclampf ref))                                                \
    X(void, CullFace, (GLenum mode))                                                               \
    X(void, FrontFace, (GLenum mode))                                                              \
    X(void, StencilFunc, (GLenum func, GLint ref, GLuint mask))                                    \
    X(void, StencilOp, (GLenum fail, GLenum zfail, GLenum zpass))                                  \
    X(void, PolygonMode, (GLenum face, GLenum mode))                                               \
    X(void, ShadeModel, (GLenum mode))                                                             \
    X(void, PixelStorei, (GLenum name, GLint value))                                               \
    X(void, ReadPixels,                                                                            \
      (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data))            \
    X(void, Finish, (void))                                                                        \
    X(void, Flush, (void))                                                                         \
    X(void, MatrixMode, (GLenum mode))                                                             \
    X(void, LoadMatrixf, (const GLfloat* m))                                                       \
    X(void, LoadIdentity, (void))                                                                  \
    X(void, TexEnvi, (GLenum target, GLenum name, GLint value))                                    \
    X(void, TexEnvf, (GLenum target, GLenum name, GLfloat value))                                  \
    X(void, TexEnvfv, (GLenum target, GLenum name, const GLfloat* value))                          \
    X(void, EnableClientState, (GLenum array))                                                     \
    X(void, DisableClientState, (GLenum array))                                                    \
    X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const void* p))               \
    X(void, NormalPointer, (GLenum type, GLsizei stride, const void* p))                           \
    X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const void* p))                \
    X(void, SecondaryColorPointer, (GLint size, GLenum type, GLsizei stride, const void* p))       \
    X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* p))             \
    X(void, ClientActiveTexture, (GLenum unit))                                                    \
    X(void, ActiveTexture, (GLenum unit))                                                          \
    X(void, Color4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                 \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                 \
    X(void, DrawElementsBaseVertex,                                                                \
      (GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base))                  \
    X(void, GenTextures, (GLsizei n, GLuint * names))                                              \
    X(void, DeleteTextures, (GLsizei n, const GLuint* names))                                      \
    X(void, BindTexture, (GLenum target, GLuint name))                                             \
    X(void, TexParameteri, (GLenum target, GLenum name, GLint value))                              \
    X(void, TexParameterfv, (GLenum target, GLenum name, const GLfloat* value))                    \
    X(void, TexImage2D,                                                                            \
      (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,             \
       GLenum format, GLenum type, const void* data))                                              \
    X(void, TexSubImage2D,                                                                         \
      (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,          \
       GLenum type, const void* data))                                                             \
    X(void, TexImage3D,                                                                            \
      (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLsizei d, GLint border,  \
       GLenum format, GLenum type, const void* data))                                              \
    X(void, TexSubImage3D,                                                                         \
      (GLenum target, GLint level, GLint x, GLint y, GLint z, GLsizei w, GLsizei h, GLsizei d,     \
       GLenum format, GLenum type, const void* data))                                              \
    X(void, CompressedTexImage2D,                                                                  \
      (GLenum target, GLint level, GLenum internal, GLsizei w, GLsizei h, GLint border,            \
       GLsizei size, const void* data))                                                            \
    X(void, GetTexImage, (GLenum target, GLint level, GLenum format, GLenum type, void* data))     \
    X(void, GenBuffers, (GLsizei n, GLuint * names))                                               \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* names))                                       \
    X(void, BindBuffer, (GLenum target, GLuint name))                                              \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))          \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))    \
    X(void, GenFramebuffers, (GLsizei n, GLuint * names))                                          \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* names))                                  \
    X(void, BindFramebuffer, (GLenum target, GLuint name))                                         \
    X(void, FramebufferTexture2D,                                                                  \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level))           \
    X(void, FramebufferRenderbuffer,                                                               \
      (GLenum target, GLenum attachment, GLenum rbtarget, GLuint renderbuffer))                    \
    X(GLenum, CheckFramebufferStatus, (GLenum target))                                             \
    X(void, DrawBuffers, (GLsizei n, const GLenum* buffers))                                       \
    X(void, ReadBuffer, (GLenum buffer))                                                           \
    X(void, BlitFramebuffer,                                                                       \
      (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,     \
       GLbitfield mask, GLenum filter))                                                            \
    X(void, GenRenderbuffers, (GLsizei n, GLuint * names))                                         \
    X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* names))                                 \
    X(void, BindRenderbuffer, (GLenum target, GLuint name))                                        \
    X(void, RenderbufferStorage, (GLenum target, GLenum internal, GLsizei w, GLsizei h))           \
    X(void, GenSamplers, (GLsizei n, GLuint * names))                                              \
    X(void, DeleteSamplers, (GLsizei n, const GLuint* names))                                      \
    X(void, BindSampler, (GLuint unit, GLuint sampler))                                            \
    X(void, SamplerParameteri, (GLuint sampler, GLenum name, GLint value))                         \
    X(void, ClipControl, (GLenum origin, GLenum depth))                                            \
    PLATFORM_GL_FIXED_FUNCTIONS(X)                                                                 \
    PLATFORM_GL_PROGRAM_FUNCTIONS(X)

// Lighting, material, fog, texture-coordinate generation and the separate blend and
// stencil forms of the compatibility profile's fixed-function pipeline.
#define PLATFORM_GL_FIXED_FUNCTIONS(X)                                                             \
    X(void, Lightfv, (GLenum light, GLenum name, const GLfloat* value))                            \
    X(void, Lightf, (GLenum light, GLenum name, GLfloat value))                                    \
    X(void, LightModelfv, (GLenum name, const GLfloat* value))                                     \
    X(void, LightModeli, (GLenum name, GLint value))                                               \
    X(void, Materialfv, (GLenum face, GLenum name, const GLfloat* value))                          \
    X(void, Materialf, (GLenum face, GLenum name, GLfloat value))                                  \
    X(void, ColorMaterial, (GLenum face, GLenum mode))                                             \
    X(void, Normal3f, (GLfloat x, GLfloat y, GLfloat z))                                           \
    X(void, SecondaryColor3f, (GLfloat r, GLfloat g, GLfloat b))                                   \
    X(void, Fogf, (GLenum name, GLfloat value))                                                    \
    X(void, Fogfv, (GLenum name, const GLfloat* value))                                            \
    X(void, Fogi, (GLenum name, GLint value))                                                      \
    X(void, TexGeni, (GLenum coord, GLenum name, GLint value))                                     \
    X(void, TexGenfv, (GLenum coord, GLenum name, const GLfloat* value))                           \
    X(void, ProvokingVertex, (GLenum mode))                                                        \
    X(void, BlendFuncSeparate, (GLenum sc, GLenum dc, GLenum sa, GLenum da))                       \
    X(void, BlendEquationSeparate, (GLenum colour, GLenum alpha))                                  \
    X(void, BlendColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                              \
    X(void, StencilFuncSeparate, (GLenum face, GLenum func, GLint ref, GLuint mask))               \
    X(void, StencilOpSeparate, (GLenum face, GLenum fail, GLenum zfail, GLenum zpass))             \
    X(void, PolygonOffset, (GLfloat factor, GLfloat units))                                        \
    X(void, PointSize, (GLfloat size))                                                             \
    X(void, ClipPlane, (GLenum plane, const GLdouble* equation))                                   \
    X(void, PushMatrix, (void))                                                                    \
    X(void, PopMatrix, (void))                                                                     \
    X(void, SamplerParameterf, (GLuint sampler, GLenum name, GLfloat value))                       \
    X(void, SamplerParameterfv, (GLuint sampler, GLenum name, const GLfloat* value))

// Shader programs: compiling and linking, their uniforms, uniform blocks and generic
// vertex attributes.
#define PLATFORM_GL_PROGRAM_FUNCTIONS(X)                                                           \
    X(GLuint, CreateShader, (GLenum type))                                                         \
    X(void, ShaderSource,                                                                          \
      (GLuint shader, GLsizei count, const GLchar* const* text, const GLint* lengths))             \
    X(void, CompileShader, (GLuint shader))                                                        \
    X(void, GetShaderiv, (GLuint shader, GLenum name, GLint * value))                              \
    X(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei * length, GLchar * log))       \
    X(void, DeleteShader, (GLuint shader))                                                         \
    X(GLuint, CreateProgram, (void))                                                               \
    X(void, AttachShader, (GLuint program, GLuint shader))                                         \
    X(void, BindAttribLocation, (GLuint program, GLuint index, const GLchar* name))                \
    X(void, LinkProgram, (GLuint program))                                                         \
    X(void, GetProgramiv, (GLuint program, GLenum name, GLint * value))                            \
    X(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei * length, GLchar * log))     \
    X(void, DeleteProgram, (GLuint program))                                                       \
    X(void, UseProgram, (GLuint program))                                                          \
    X(GLint, GetUniformLocation, (GLuint program, const GLchar* name))                             \
    X(void, Uniform1i, (GLint location, GLint value))                                              \
    X(void, Uniform1iv, (GLint location, GLsizei count, const GLint* value))                       \
    X(void, Uniform4iv, (GLint location, GLsizei count, const GLint* value))                       \
    X(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat* value))                     \
    X(GLuint, GetUniformBlockIndex, (GLuint program, const GLchar* name))                          \
    X(void, UniformBlockBinding, (GLuint program, GLuint block, GLuint binding))                   \
    X(void, BindBufferBase, (GLenum target, GLuint index, GLuint buffer))                          \
    X(void, VertexAttribPointer,                                                                   \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,                \
       const void* p))                                                                             \
    X(void, EnableVertexAttribArray, (GLuint index))                                               \
    X(void, DisableVertexAttribArray, (GLuint index))                                              \
    X(void, VertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w))

// A plain table of function pointers that owns nothing; a copy holds the same pointers. Members
// carry the OpenGL name without its prefix, so glEnable is called as Enable on the table. Every
// entry is null until Load has filled it, so no member may be called before Load has returned
// true. The pointers are looked up for the context current at that time, and another context calls
// for a Load of its own.
struct GlApi {
// Turns one list entry into a member: X(void, Enable, (GLenum cap)) becomes void(APIENTRY*
// Enable)(GLenum cap) = nullptr. The parameter list is wrapped in parentheses so that its commas
// do not split it into several macro arguments, and it lands in the declaration unchanged.
// APIENTRY gives the pointer the calling convention of the OpenGL functions, which matters on
// 32-bit Windows, where it differs from the default.
#define PLATFORM_GL_MEMBER(ret, name, params) ret(APIENTRY* name) params = nullptr;
    // A new function needs only a new entry in one of the lists, and it is then required: Load
    // fails on a context where its lookup gives null. An entry's return type and parameters must
    // match the real function, because Load casts the address to the type written there and the
    // compiler cannot check it. Each line of a list but the last must end in a backslash, and a //
    // comment inside a list would swallow the entries after it, since lines are joined before
    // comments are removed.
    PLATFORM_GL_FUNCTIONS(PLATFORM_GL_MEMBER)
#undef PLATFORM_GL_MEMBER

    // Fills every entry from the current context; false with the first missing name.
    bool Load(std::string& missing);
};

} // namespace platform::gl
