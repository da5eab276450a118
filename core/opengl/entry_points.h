#pragma once

#include <GL/gl.h>

#include <vector>

#include "core/opengl/context_info.h"

namespace tvc {

class Renderer;
class TVC_Renderer_OpenGL_Func;

/// The address that GLX gives for `name`. It gives one for any name, so this says nothing about support.
void* _TVC_get_proc_address(const char* name);

namespace gl {

/// A slot of the entry-point table, whatever its signature.
class EntryPointSlot {
 public:
  EntryPointSlot(TVC_Renderer_OpenGL_Func* table, const char* name, Feature feature);
  EntryPointSlot(const EntryPointSlot&) = delete;

  explicit operator bool() const { return address_ != nullptr; }

 protected:
  void* address_ = nullptr;

 private:
  friend TVC_Renderer_OpenGL_Func;
  const char* name_;
  Feature feature_;
};

template <typename Pointer>
class EntryPoint;

/// A GL function that the context may lack. Calling a missing one does nothing and gives 0.
template <typename Result, typename... Args>
class EntryPoint<Result (*)(Args...)> : public EntryPointSlot {
 public:
  using EntryPointSlot::EntryPointSlot;

  Result operator()(Args... args) const {
    return address_ ? reinterpret_cast<Result (*)(Args...)>(address_)(args...) : Result();
  }
};

}  // namespace gl

/// Every GL function after OpenGL 1.1 that the system calls, each with the version or extension that offers it.
class TVC_Renderer_OpenGL_Func {
 public:
  using Lookup = void* (*)(const char* name);

  TVC_Renderer_OpenGL_Func();

  /// Looks up the functions that the current context offers and leaves the others null. With `log_lookups` each
  /// outcome goes to the log and the terminal. Returns 1.
  int init(bool log_lookups);
  int init(bool log_lookups, const gl::ContextInfo& context, Lookup lookup = _TVC_get_proc_address);
  void copy_from(const TVC_Renderer_OpenGL_Func& other);
  void clear();
  bool is_initialized() const { return initialized_; }

 private:
  template <typename Pointer>
  using EntryPoint = gl::EntryPoint<Pointer>;
  static constexpr int kNoVersion = gl::Feature::kNoVersion;

  friend gl::EntryPointSlot;
  std::vector<gl::EntryPointSlot*> slots_;  // Declared before the slots, which add themselves to it.
  bool initialized_ = false;

 public:
  // OpenGL 1.2 to 1.5
  EntryPoint<PFNGLDRAWRANGEELEMENTSPROC> glDrawRangeElements{this, "glDrawRangeElements", {12}};
  EntryPoint<PFNGLTEXIMAGE3DPROC> glTexImage3D{this, "glTexImage3D", {12}};
  EntryPoint<PFNGLTEXSUBIMAGE3DPROC> glTexSubImage3D{this, "glTexSubImage3D", {12}};
  EntryPoint<PFNGLACTIVETEXTUREPROC> glActiveTexture{this, "glActiveTexture", {13}};
  EntryPoint<PFNGLCLIENTACTIVETEXTUREARBPROC> glClientActiveTexture{this, "glClientActiveTexture", {13}};
  EntryPoint<PFNGLSAMPLECOVERAGEPROC> glSampleCoverage{this, "glSampleCoverage", {13}};
  EntryPoint<PFNGLBLENDCOLORPROC> glBlendColor{this, "glBlendColor", {14}};
  EntryPoint<PFNGLBLENDEQUATIONPROC> glBlendEquation{this, "glBlendEquation", {14}};
  EntryPoint<PFNGLBLENDFUNCSEPARATEPROC> glBlendFuncSeparate{this, "glBlendFuncSeparate", {14}};
  EntryPoint<PFNGLGENBUFFERSPROC> glGenBuffers{this, "glGenBuffers", {15}};
  EntryPoint<PFNGLDELETEBUFFERSPROC> glDeleteBuffers{this, "glDeleteBuffers", {15}};
  EntryPoint<PFNGLBINDBUFFERPROC> glBindBuffer{this, "glBindBuffer", {15}};
  EntryPoint<PFNGLBUFFERDATAPROC> glBufferData{this, "glBufferData", {15}};
  EntryPoint<PFNGLBUFFERSUBDATAPROC> glBufferSubData{this, "glBufferSubData", {15}};
  EntryPoint<PFNGLGETBUFFERSUBDATAPROC> glGetBufferSubData{this, "glGetBufferSubData", {15}};
  EntryPoint<PFNGLMAPBUFFERPROC> glMapBuffer{this, "glMapBuffer", {15}};
  EntryPoint<PFNGLUNMAPBUFFERPROC> glUnmapBuffer{this, "glUnmapBuffer", {15}};
  EntryPoint<PFNGLGETBUFFERPARAMETERIVPROC> glGetBufferParameteriv{this, "glGetBufferParameteriv", {15}};
  EntryPoint<PFNGLGENQUERIESPROC> glGenQueries{this, "glGenQueries", {15}};
  EntryPoint<PFNGLDELETEQUERIESPROC> glDeleteQueries{this, "glDeleteQueries", {15}};
  EntryPoint<PFNGLISQUERYPROC> glIsQuery{this, "glIsQuery", {15}};
  EntryPoint<PFNGLBEGINQUERYPROC> glBeginQuery{this, "glBeginQuery", {15}};
  EntryPoint<PFNGLENDQUERYPROC> glEndQuery{this, "glEndQuery", {15}};
  EntryPoint<PFNGLGETQUERYIVPROC> glGetQueryiv{this, "glGetQueryiv", {15}};
  EntryPoint<PFNGLGETQUERYOBJECTIVPROC> glGetQueryObjectiv{this, "glGetQueryObjectiv", {15}};
  EntryPoint<PFNGLGETQUERYOBJECTUIVPROC> glGetQueryObjectuiv{this, "glGetQueryObjectuiv", {15}};

  // OpenGL 2.0
  EntryPoint<PFNGLCREATEPROGRAMPROC> glCreateProgram{this, "glCreateProgram", {20}};
  EntryPoint<PFNGLDELETEPROGRAMPROC> glDeleteProgram{this, "glDeleteProgram", {20}};
  EntryPoint<PFNGLISPROGRAMPROC> glIsProgram{this, "glIsProgram", {20}};
  EntryPoint<PFNGLUSEPROGRAMPROC> glUseProgram{this, "glUseProgram", {20}};
  EntryPoint<PFNGLBLENDEQUATIONSEPARATEPROC> glBlendEquationSeparate{this, "glBlendEquationSeparate", {20}};
  EntryPoint<PFNGLLINKPROGRAMPROC> glLinkProgram{this, "glLinkProgram", {20}};
  EntryPoint<PFNGLVALIDATEPROGRAMPROC> glValidateProgram{this, "glValidateProgram", {20}};
  EntryPoint<PFNGLGETPROGRAMIVPROC> glGetProgramiv{this, "glGetProgramiv", {20}};
  EntryPoint<PFNGLGETPROGRAMINFOLOGPROC> glGetProgramInfoLog{this, "glGetProgramInfoLog", {20}};
  EntryPoint<PFNGLCREATESHADERPROC> glCreateShader{this, "glCreateShader", {20}};
  EntryPoint<PFNGLDELETESHADERPROC> glDeleteShader{this, "glDeleteShader", {20}};
  EntryPoint<PFNGLSHADERSOURCEPROC> glShaderSource{this, "glShaderSource", {20}};
  EntryPoint<PFNGLCOMPILESHADERPROC> glCompileShader{this, "glCompileShader", {20}};
  EntryPoint<PFNGLGETSHADERIVPROC> glGetShaderiv{this, "glGetShaderiv", {20}};
  EntryPoint<PFNGLGETSHADERINFOLOGPROC> glGetShaderInfoLog{this, "glGetShaderInfoLog", {20}};
  EntryPoint<PFNGLATTACHSHADERPROC> glAttachShader{this, "glAttachShader", {20}};
  EntryPoint<PFNGLDETACHSHADERPROC> glDetachShader{this, "glDetachShader", {20}};
  EntryPoint<PFNGLGETACTIVEATTRIBPROC> glGetActiveAttrib{this, "glGetActiveAttrib", {20}};
  EntryPoint<PFNGLGETATTRIBLOCATIONPROC> glGetAttribLocation{this, "glGetAttribLocation", {20}};
  EntryPoint<PFNGLBINDATTRIBLOCATIONPROC> glBindAttribLocation{this, "glBindAttribLocation", {20}};
  EntryPoint<PFNGLGETUNIFORMLOCATIONPROC> glGetUniformLocation{this, "glGetUniformLocation", {20}};
  EntryPoint<PFNGLUNIFORM1IPROC> glUniform1i{this, "glUniform1i", {20}};
  EntryPoint<PFNGLUNIFORM2IPROC> glUniform2i{this, "glUniform2i", {20}};
  EntryPoint<PFNGLUNIFORM3IPROC> glUniform3i{this, "glUniform3i", {20}};
  EntryPoint<PFNGLUNIFORM4IPROC> glUniform4i{this, "glUniform4i", {20}};
  EntryPoint<PFNGLUNIFORM1IVPROC> glUniform1iv{this, "glUniform1iv", {20}};
  EntryPoint<PFNGLUNIFORM2IVPROC> glUniform2iv{this, "glUniform2iv", {20}};
  EntryPoint<PFNGLUNIFORM3IVPROC> glUniform3iv{this, "glUniform3iv", {20}};
  EntryPoint<PFNGLUNIFORM4IVPROC> glUniform4iv{this, "glUniform4iv", {20}};
  EntryPoint<PFNGLUNIFORM1FPROC> glUniform1f{this, "glUniform1f", {20}};
  EntryPoint<PFNGLUNIFORM2FPROC> glUniform2f{this, "glUniform2f", {20}};
  EntryPoint<PFNGLUNIFORM3FPROC> glUniform3f{this, "glUniform3f", {20}};
  EntryPoint<PFNGLUNIFORM4FPROC> glUniform4f{this, "glUniform4f", {20}};
  EntryPoint<PFNGLUNIFORM1FVPROC> glUniform1fv{this, "glUniform1fv", {20}};
  EntryPoint<PFNGLUNIFORM2FVPROC> glUniform2fv{this, "glUniform2fv", {20}};
  EntryPoint<PFNGLUNIFORM3FVPROC> glUniform3fv{this, "glUniform3fv", {20}};
  EntryPoint<PFNGLUNIFORM4FVPROC> glUniform4fv{this, "glUniform4fv", {20}};
  EntryPoint<PFNGLUNIFORMMATRIX3FVPROC> glUniformMatrix3fv{this, "glUniformMatrix3fv", {20}};
  EntryPoint<PFNGLUNIFORMMATRIX4FVPROC> glUniformMatrix4fv{this, "glUniformMatrix4fv", {20}};
  EntryPoint<PFNGLVERTEXATTRIB1FPROC> glVertexAttrib1f{this, "glVertexAttrib1f", {20}};
  EntryPoint<PFNGLVERTEXATTRIB1FVPROC> glVertexAttrib1fv{this, "glVertexAttrib1fv", {20}};
  EntryPoint<PFNGLVERTEXATTRIB2FVPROC> glVertexAttrib2fv{this, "glVertexAttrib2fv", {20}};
  EntryPoint<PFNGLVERTEXATTRIB3FVPROC> glVertexAttrib3fv{this, "glVertexAttrib3fv", {20}};
  EntryPoint<PFNGLVERTEXATTRIB4FVPROC> glVertexAttrib4fv{this, "glVertexAttrib4fv", {20}};
  EntryPoint<PFNGLENABLEVERTEXATTRIBARRAYPROC> glEnableVertexAttribArray{this, "glEnableVertexAttribArray", {20}};
  EntryPoint<PFNGLDISABLEVERTEXATTRIBARRAYPROC> glDisableVertexAttribArray{this, "glDisableVertexAttribArray", {20}};
  EntryPoint<PFNGLVERTEXATTRIBPOINTERPROC> glVertexAttribPointer{this, "glVertexAttribPointer", {20}};
  EntryPoint<PFNGLDRAWBUFFERSPROC> glDrawBuffers{this, "glDrawBuffers", {20}};
  EntryPoint<PFNGLSTENCILOPSEPARATEPROC> glStencilOpSeparate{this, "glStencilOpSeparate", {20}};

  // OpenGL 3.x
  EntryPoint<PFNGLUNIFORM1UIPROC> glUniform1ui{this, "glUniform1ui", {30}};
  EntryPoint<PFNGLUNIFORM2UIPROC> glUniform2ui{this, "glUniform2ui", {30}};
  EntryPoint<PFNGLUNIFORM3UIPROC> glUniform3ui{this, "glUniform3ui", {30}};
  EntryPoint<PFNGLUNIFORM4UIPROC> glUniform4ui{this, "glUniform4ui", {30}};
  EntryPoint<PFNGLVERTEXATTRIBIPOINTERPROC> glVertexAttribIPointer{this, "glVertexAttribIPointer", {30}};
  EntryPoint<PFNGLCLEARBUFFERIVPROC> glClearBufferiv{this, "glClearBufferiv", {30}};
  EntryPoint<PFNGLCLEARBUFFERUIVPROC> glClearBufferuiv{this, "glClearBufferuiv", {30}};
  EntryPoint<PFNGLCLEARBUFFERFVPROC> glClearBufferfv{this, "glClearBufferfv", {30}};
  EntryPoint<PFNGLCLEARBUFFERFIPROC> glClearBufferfi{this, "glClearBufferfi", {30}};
  EntryPoint<PFNGLGETSTRINGIPROC> glGetStringi{this, "glGetStringi", {30}};
  EntryPoint<PFNGLGENERATEMIPMAPPROC> glGenerateMipmap{this, "glGenerateMipmap", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLGENFRAMEBUFFERSPROC> glGenFramebuffers{this, "glGenFramebuffers", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLDELETEFRAMEBUFFERSPROC> glDeleteFramebuffers{
      this, "glDeleteFramebuffers", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLBINDFRAMEBUFFERPROC> glBindFramebuffer{this, "glBindFramebuffer", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLCHECKFRAMEBUFFERSTATUSPROC> glCheckFramebufferStatus{
      this, "glCheckFramebufferStatus", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLFRAMEBUFFERRENDERBUFFERPROC> glFramebufferRenderbuffer{
      this, "glFramebufferRenderbuffer", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLFRAMEBUFFERTEXTURE2DPROC> glFramebufferTexture2D{
      this, "glFramebufferTexture2D", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLFRAMEBUFFERTEXTURELAYERPROC> glFramebufferTextureLayer{
      this, "glFramebufferTextureLayer", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLBLITFRAMEBUFFERPROC> glBlitFramebuffer{this, "glBlitFramebuffer", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC> glGetFramebufferAttachmentParameteriv{
      this, "glGetFramebufferAttachmentParameteriv", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLGENRENDERBUFFERSPROC> glGenRenderbuffers{
      this, "glGenRenderbuffers", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLDELETERENDERBUFFERSPROC> glDeleteRenderbuffers{
      this, "glDeleteRenderbuffers", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLBINDRENDERBUFFERPROC> glBindRenderbuffer{
      this, "glBindRenderbuffer", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLRENDERBUFFERSTORAGEPROC> glRenderbufferStorage{
      this, "glRenderbufferStorage", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC> glRenderbufferStorageMultisample{
      this, "glRenderbufferStorageMultisample", {30, "GL_ARB_framebuffer_object"}};
  EntryPoint<PFNGLGENVERTEXARRAYSPROC> glGenVertexArrays{this, "glGenVertexArrays", {30, "GL_ARB_vertex_array_object"}};
  EntryPoint<PFNGLDELETEVERTEXARRAYSPROC> glDeleteVertexArrays{
      this, "glDeleteVertexArrays", {30, "GL_ARB_vertex_array_object"}};
  EntryPoint<PFNGLISVERTEXARRAYPROC> glIsVertexArray{this, "glIsVertexArray", {30, "GL_ARB_vertex_array_object"}};
  EntryPoint<PFNGLBINDVERTEXARRAYPROC> glBindVertexArray{this, "glBindVertexArray", {30, "GL_ARB_vertex_array_object"}};
  EntryPoint<PFNGLMAPBUFFERRANGEPROC> glMapBufferRange{this, "glMapBufferRange", {30, "GL_ARB_map_buffer_range"}};
  EntryPoint<PFNGLFLUSHMAPPEDBUFFERRANGEPROC> glFlushMappedBufferRange{
      this, "glFlushMappedBufferRange", {30, "GL_ARB_map_buffer_range"}};
  EntryPoint<PFNGLBINDBUFFERBASEPROC> glBindBufferBase{this, "glBindBufferBase", {30, "GL_ARB_uniform_buffer_object"}};
  EntryPoint<PFNGLBINDBUFFERRANGEPROC> glBindBufferRange{
      this, "glBindBufferRange", {30, "GL_ARB_uniform_buffer_object"}};
  EntryPoint<PFNGLGETINTEGERI_VPROC> glGetIntegeri_v{this, "glGetIntegeri_v", {30, "GL_ARB_uniform_buffer_object"}};
  EntryPoint<PFNGLGETPROGRAMINTERFACEIVPROC> glGetProgramInterfaceiv{
      this, "glGetProgramInterfaceiv", {43, "GL_ARB_program_interface_query"}};
  EntryPoint<PFNGLGETPROGRAMRESOURCEIVPROC> glGetProgramResourceiv{
      this, "glGetProgramResourceiv", {43, "GL_ARB_program_interface_query"}};
  EntryPoint<PFNGLGETUNIFORMBLOCKINDEXPROC> glGetUniformBlockIndex{
      this, "glGetUniformBlockIndex", {31, "GL_ARB_uniform_buffer_object"}};
  EntryPoint<PFNGLGETACTIVEUNIFORMBLOCKIVPROC> glGetActiveUniformBlockiv{
      this, "glGetActiveUniformBlockiv", {31, "GL_ARB_uniform_buffer_object"}};
  EntryPoint<PFNGLUNIFORMBLOCKBINDINGPROC> glUniformBlockBinding{
      this, "glUniformBlockBinding", {31, "GL_ARB_uniform_buffer_object"}};
  EntryPoint<PFNGLGETUNIFORMINDICESPROC> glGetUniformIndices{
      this, "glGetUniformIndices", {31, "GL_ARB_uniform_buffer_object"}};
  EntryPoint<PFNGLGETACTIVEUNIFORMSIVPROC> glGetActiveUniformsiv{
      this, "glGetActiveUniformsiv", {31, "GL_ARB_uniform_buffer_object"}};
  EntryPoint<PFNGLCOPYBUFFERSUBDATAPROC> glCopyBufferSubData{this, "glCopyBufferSubData", {31, "GL_ARB_copy_buffer"}};
  EntryPoint<PFNGLDRAWARRAYSINSTANCEDARBPROC> glDrawArraysInstancedARB{
      this, "glDrawArraysInstancedARB", {31, "GL_ARB_draw_instanced"}};
  EntryPoint<PFNGLDRAWELEMENTSINSTANCEDARBPROC> glDrawElementsInstancedARB{
      this, "glDrawElementsInstancedARB", {31, "GL_ARB_draw_instanced"}};
  EntryPoint<PFNGLDRAWELEMENTSBASEVERTEXPROC> glDrawElementsBaseVertex{
      this, "glDrawElementsBaseVertex", {32, "GL_ARB_draw_elements_base_vertex"}};
  EntryPoint<PFNGLTEXIMAGE2DMULTISAMPLEPROC> glTexImage2DMultisample{
      this, "glTexImage2DMultisample", {32, "GL_ARB_texture_multisample"}};
  EntryPoint<PFNGLVERTEXATTRIBDIVISORARBPROC> glVertexAttribDivisorARB{
      this, "glVertexAttribDivisorARB", {33, "GL_ARB_instanced_arrays"}};
  EntryPoint<PFNGLBINDSAMPLERPROC> glBindSampler{this, "glBindSampler", {33, "GL_ARB_sampler_objects"}};

  // OpenGL 4.x
  EntryPoint<PFNGLPATCHPARAMETERIPROC> glPatchParameteri{this, "glPatchParameteri", {40, "GL_ARB_tessellation_shader"}};
  EntryPoint<PFNGLUNIFORM1DPROC> glUniform1d{this, "glUniform1d", {40, "GL_ARB_gpu_shader_fp64"}};
  EntryPoint<PFNGLUNIFORM2DPROC> glUniform2d{this, "glUniform2d", {40, "GL_ARB_gpu_shader_fp64"}};
  EntryPoint<PFNGLUNIFORM3DPROC> glUniform3d{this, "glUniform3d", {40, "GL_ARB_gpu_shader_fp64"}};
  EntryPoint<PFNGLUNIFORM4DPROC> glUniform4d{this, "glUniform4d", {40, "GL_ARB_gpu_shader_fp64"}};
  EntryPoint<PFNGLUNIFORM1DVPROC> glUniform1dv{this, "glUniform1dv", {40, "GL_ARB_gpu_shader_fp64"}};
  EntryPoint<PFNGLUNIFORM2DVPROC> glUniform2dv{this, "glUniform2dv", {40, "GL_ARB_gpu_shader_fp64"}};
  EntryPoint<PFNGLUNIFORM3DVPROC> glUniform3dv{this, "glUniform3dv", {40, "GL_ARB_gpu_shader_fp64"}};
  EntryPoint<PFNGLUNIFORM4DVPROC> glUniform4dv{this, "glUniform4dv", {40, "GL_ARB_gpu_shader_fp64"}};
  EntryPoint<PFNGLUNIFORMMATRIX3DVPROC> glUniformMatrix3dv{this, "glUniformMatrix3dv", {40, "GL_ARB_gpu_shader_fp64"}};
  EntryPoint<PFNGLUNIFORMMATRIX4DVPROC> glUniformMatrix4dv{this, "glUniformMatrix4dv", {40, "GL_ARB_gpu_shader_fp64"}};
  EntryPoint<PFNGLUNIFORMSUBROUTINESUIVPROC> glUniformSubroutinesuiv{
      this, "glUniformSubroutinesuiv", {40, "GL_ARB_shader_subroutine"}};
  EntryPoint<PFNGLGETSUBROUTINEUNIFORMLOCATIONPROC> glGetSubroutineUniformLocation{
      this, "glGetSubroutineUniformLocation", {40, "GL_ARB_shader_subroutine"}};
  EntryPoint<PFNGLGETSUBROUTINEINDEXPROC> glGetSubroutineIndex{
      this, "glGetSubroutineIndex", {40, "GL_ARB_shader_subroutine"}};
  EntryPoint<PFNGLGETUNIFORMSUBROUTINEUIVPROC> glGetUniformSubroutineuiv{
      this, "glGetUniformSubroutineuiv", {40, "GL_ARB_shader_subroutine"}};
  EntryPoint<PFNGLGETPROGRAMSTAGEIVPROC> glGetProgramStageiv{
      this, "glGetProgramStageiv", {40, "GL_ARB_shader_subroutine"}};
  EntryPoint<PFNGLDEPTHRANGEFPROC> glDepthRangef{this, "glDepthRangef", {41, "GL_ARB_ES2_compatibility"}};
  EntryPoint<PFNGLCLEARDEPTHFPROC> glClearDepthf{this, "glClearDepthf", {41, "GL_ARB_ES2_compatibility"}};
  EntryPoint<PFNGLSHADERBINARYPROC> glShaderBinary{this, "glShaderBinary", {41, "GL_ARB_ES2_compatibility"}};
  EntryPoint<PFNGLBINDIMAGETEXTUREPROC> glBindImageTexture{
      this, "glBindImageTexture", {42, "GL_ARB_shader_image_load_store"}};
  EntryPoint<PFNGLMEMORYBARRIERPROC> glMemoryBarrier{this, "glMemoryBarrier", {42, "GL_ARB_shader_image_load_store"}};
  EntryPoint<PFNGLTEXSTORAGE1DPROC> glTexStorage1D{this, "glTexStorage1D", {42, "GL_ARB_texture_storage"}};
  EntryPoint<PFNGLTEXSTORAGE2DPROC> glTexStorage2D{this, "glTexStorage2D", {42, "GL_ARB_texture_storage"}};
  EntryPoint<PFNGLTEXSTORAGE3DPROC> glTexStorage3D{this, "glTexStorage3D", {42, "GL_ARB_texture_storage"}};
  EntryPoint<PFNGLDISPATCHCOMPUTEPROC> glDispatchCompute{this, "glDispatchCompute", {43, "GL_ARB_compute_shader"}};
  EntryPoint<PFNGLDISPATCHCOMPUTEINDIRECTPROC> glDispatchComputeIndirect{
      this, "glDispatchComputeIndirect", {43, "GL_ARB_compute_shader"}};
  EntryPoint<PFNGLSHADERSTORAGEBLOCKBINDINGPROC> glShaderStorageBlockBinding{
      this, "glShaderStorageBlockBinding", {43, "GL_ARB_shader_storage_buffer_object"}};
  EntryPoint<PFNGLGETPROGRAMRESOURCEINDEXPROC> glGetProgramResourceIndex{
      this, "glGetProgramResourceIndex", {43, "GL_ARB_program_interface_query"}};
  EntryPoint<PFNGLBUFFERSTORAGEPROC> glBufferStorage{this, "glBufferStorage", {44, "GL_ARB_buffer_storage"}};
  EntryPoint<PFNGLCLIPCONTROLPROC> glClipControl{this, "glClipControl", {45, "GL_ARB_clip_control"}};
  EntryPoint<PFNGLMAPNAMEDBUFFERPROC> glMapNamedBuffer{this, "glMapNamedBuffer", {45, "GL_ARB_direct_state_access"}};
  EntryPoint<PFNGLUNMAPNAMEDBUFFERPROC> glUnmapNamedBuffer{
      this, "glUnmapNamedBuffer", {45, "GL_ARB_direct_state_access"}};
  EntryPoint<PFNGLENABLEVERTEXARRAYATTRIBPROC> glEnableVertexArrayAttrib{
      this, "glEnableVertexArrayAttrib", {45, "GL_ARB_direct_state_access"}};
  EntryPoint<PFNGLDISABLEVERTEXARRAYATTRIBPROC> glDisableVertexArrayAttrib{
      this, "glDisableVertexArrayAttrib", {45, "GL_ARB_direct_state_access"}};
  EntryPoint<PFNGLSPECIALIZESHADERPROC> glSpecializeShader{this, "glSpecializeShader", {46, "GL_ARB_gl_spirv"}};

  // Extensions only
  EntryPoint<PFNGLGETTEXTUREHANDLEARBPROC> glGetTextureHandleARB{
      this, "glGetTextureHandleARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLGETTEXTURESAMPLERHANDLEARBPROC> glGetTextureSamplerHandleARB{
      this, "glGetTextureSamplerHandleARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLMAKETEXTUREHANDLERESIDENTARBPROC> glMakeTextureHandleResidentARB{
      this, "glMakeTextureHandleResidentARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLMAKETEXTUREHANDLENONRESIDENTARBPROC> glMakeTextureHandleNonResidentARB{
      this, "glMakeTextureHandleNonResidentARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLGETIMAGEHANDLEARBPROC> glGetImageHandleARB{
      this, "glGetImageHandleARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLMAKEIMAGEHANDLERESIDENTARBPROC> glMakeImageHandleResidentARB{
      this, "glMakeImageHandleResidentARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLMAKEIMAGEHANDLENONRESIDENTARBPROC> glMakeImageHandleNonResidentARB{
      this, "glMakeImageHandleNonResidentARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLUNIFORMHANDLEUI64ARBPROC> glUniformHandleui64ARB{
      this, "glUniformHandleui64ARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLUNIFORMHANDLEUI64VARBPROC> glUniformHandleui64vARB{
      this, "glUniformHandleui64vARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLPROGRAMUNIFORMHANDLEUI64ARBPROC> glProgramUniformHandleui64ARB{
      this, "glProgramUniformHandleui64ARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLPROGRAMUNIFORMHANDLEUI64VARBPROC> glProgramUniformHandleui64vARB{
      this, "glProgramUniformHandleui64vARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLISTEXTUREHANDLERESIDENTARBPROC> glIsTextureHandleResidentARB{
      this, "glIsTextureHandleResidentARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLISIMAGEHANDLERESIDENTARBPROC> glIsImageHandleResidentARB{
      this, "glIsImageHandleResidentARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLVERTEXATTRIBL1UI64ARBPROC> glVertexAttribL1ui64ARB{
      this, "glVertexAttribL1ui64ARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLVERTEXATTRIBL1UI64VARBPROC> glVertexAttribL1ui64vARB{
      this, "glVertexAttribL1ui64vARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLGETVERTEXATTRIBLUI64VARBPROC> glGetVertexAttribLui64vARB{
      this, "glGetVertexAttribLui64vARB", {kNoVersion, "GL_ARB_bindless_texture"}};
  EntryPoint<PFNGLDISPATCHCOMPUTEGROUPSIZEARBPROC> glDispatchComputeGroupSizeARB{
      this, "glDispatchComputeGroupSizeARB", {kNoVersion, "GL_ARB_compute_variable_group_size"}};
  EntryPoint<PFNGLDEBUGMESSAGECONTROLARBPROC> glDebugMessageControlARB{
      this, "glDebugMessageControlARB", {kNoVersion, "GL_ARB_debug_output"}};
  EntryPoint<PFNGLDEBUGMESSAGEINSERTARBPROC> glDebugMessageInsertARB{
      this, "glDebugMessageInsertARB", {kNoVersion, "GL_ARB_debug_output"}};
  EntryPoint<PFNGLDEBUGMESSAGECALLBACKARBPROC> glDebugMessageCallbackARB{
      this, "glDebugMessageCallbackARB", {kNoVersion, "GL_ARB_debug_output"}};
  EntryPoint<PFNGLGETDEBUGMESSAGELOGARBPROC> glGetDebugMessageLogARB{
      this, "glGetDebugMessageLogARB", {kNoVersion, "GL_ARB_debug_output"}};
  EntryPoint<PFNGLMAXSHADERCOMPILERTHREADSARBPROC> glMaxShaderCompilerThreadsARB{
      this, "glMaxShaderCompilerThreadsARB", {kNoVersion, "GL_ARB_parallel_shader_compile"}};
  EntryPoint<PFNGLDEPTHBOUNDSEXTPROC> glDepthBoundsEXT{
      this, "glDepthBoundsEXT", {kNoVersion, "GL_EXT_depth_bounds_test"}};
  EntryPoint<PFNGLAPPLYFRAMEBUFFERATTACHMENTCMAAINTELPROC> glApplyFramebufferAttachmentCMAAINTEL{
      this, "glApplyFramebufferAttachmentCMAAINTEL", {kNoVersion, "GL_INTEL_framebuffer_CMAA"}};
  EntryPoint<PFNGLSUBPIXELPRECISIONBIASNVPROC> glSubpixelPrecisionBiasNV{
      this, "glSubpixelPrecisionBiasNV", {kNoVersion, "GL_NV_conservative_raster"}};
  EntryPoint<PFNGLDRAWMESHTASKSNVPROC> glDrawMeshTasksNV{this, "glDrawMeshTasksNV", {kNoVersion, "GL_NV_mesh_shader"}};
  EntryPoint<PFNGLDRAWMESHTASKSINDIRECTNVPROC> glDrawMeshTasksIndirectNV{
      this, "glDrawMeshTasksIndirectNV", {kNoVersion, "GL_NV_mesh_shader"}};
  EntryPoint<PFNGLMULTIDRAWMESHTASKSINDIRECTNVPROC> glMultiDrawMeshTasksIndirectNV{
      this, "glMultiDrawMeshTasksIndirectNV", {kNoVersion, "GL_NV_mesh_shader"}};
  EntryPoint<PFNGLMULTIDRAWMESHTASKSINDIRECTCOUNTNVPROC> glMultiDrawMeshTasksIndirectCountNV{
      this, "glMultiDrawMeshTasksIndirectCountNV", {kNoVersion, "GL_NV_mesh_shader"}};
};

namespace gl {

/// The process-wide table, for back ends that draw beside the renderer. Empty until _gl_init_func_pointers().
const TVC_Renderer_OpenGL_Func& shared_entry_points();

}  // namespace gl
}  // namespace tvc

/// Fills gl::shared_entry_points() from the first started OpenGL renderer that is passed. 0 for other renderers.
extern "C" int _gl_init_func_pointers(tvc::Renderer* renderer);
