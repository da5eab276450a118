#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

/// For the demos that call OpenGL themselves. The namespace keeps these from capturing other libraries' calls.
namespace qz::gl {

inline PFNGLGENSAMPLERSPROC glGenSamplers = nullptr;
inline PFNGLSAMPLERPARAMETERIPROC glSamplerParameteri = nullptr;
inline PFNGLSAMPLERPARAMETERFPROC glSamplerParameterf = nullptr;
inline PFNGLDELETESAMPLERSPROC glDeleteSamplers = nullptr;
inline PFNGLBINDSAMPLERPROC glBindSampler = nullptr;
inline PFNGLGENBUFFERSPROC glGenBuffers = nullptr;
inline PFNGLBINDBUFFERPROC glBindBuffer = nullptr;
inline PFNGLBUFFERDATAPROC glBufferData = nullptr;
inline PFNGLDELETEBUFFERSPROC glDeleteBuffers = nullptr;
inline PFNGLGENVERTEXARRAYSPROC glGenVertexArrays = nullptr;
inline PFNGLBINDVERTEXARRAYPROC glBindVertexArray = nullptr;
inline PFNGLDELETEVERTEXARRAYSPROC glDeleteVertexArrays = nullptr;
inline PFNGLVERTEXATTRIBPOINTERPROC glVertexAttribPointer = nullptr;
inline PFNGLENABLEVERTEXATTRIBARRAYPROC glEnableVertexAttribArray = nullptr;
inline PFNGLVERTEXATTRIBIPOINTERPROC glVertexAttribIPointer = nullptr;
inline PFNGLDISABLEVERTEXATTRIBARRAYPROC glDisableVertexAttribArray = nullptr;

}  // namespace qz::gl

/// Fetches the entry points above, at its first call. One that is missing stays null, and its name is printed.
void qz_gl_init_func();
