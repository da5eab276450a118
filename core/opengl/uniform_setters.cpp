// Uniforms that go straight to the program in use.

#include "core/opengl/renderer_opengl.h"
#include "core/render/gpu_program_data.h"

namespace tvc {

template <typename Function, typename... Values>
void RendererOpenGL::set_by_name(GpuProgramData* program, const char* name, const Function& set, Values... values) {
  if (!name || !gpu_program_link(program)) return;
  // The location is sent under the same hold as it was found, so that a relink on another thread cannot move it in
  // between.
  const auto uniforms = program->lock_uniforms();
  const int location = location_of(*program, name);
  if (location >= 0) set(location, values...);
}

void RendererOpenGL::gpu_program_set_uniform_1i(GpuProgramData* program, const char* name, int x) {
  set_by_name(program, name, gl_.glUniform1i, x);
}

void RendererOpenGL::gpu_program_set_uniform_2i(GpuProgramData* program, const char* name, int x, int y) {
  set_by_name(program, name, gl_.glUniform2i, x, y);
}

void RendererOpenGL::gpu_program_set_uniform_3i(GpuProgramData* program, const char* name, int x, int y, int z) {
  set_by_name(program, name, gl_.glUniform3i, x, y, z);
}

void RendererOpenGL::gpu_program_set_uniform_4i(GpuProgramData* program, const char* name, int x, int y, int z, int w) {
  set_by_name(program, name, gl_.glUniform4i, x, y, z, w);
}

void RendererOpenGL::gpu_program_set_uniform_1ui(GpuProgramData* program, const char* name, unsigned x) {
  set_by_name(program, name, gl_.glUniform1ui, x);
}

void RendererOpenGL::gpu_program_set_uniform_2ui(GpuProgramData* program, const char* name, unsigned x, unsigned y) {
  set_by_name(program, name, gl_.glUniform2ui, x, y);
}

void RendererOpenGL::gpu_program_set_uniform_3ui(GpuProgramData* program, const char* name, unsigned x, unsigned y,
                                                 unsigned z) {
  set_by_name(program, name, gl_.glUniform3ui, x, y, z);
}

void RendererOpenGL::gpu_program_set_uniform_4ui(GpuProgramData* program, const char* name, unsigned x, unsigned y,
                                                 unsigned z, unsigned w) {
  set_by_name(program, name, gl_.glUniform4ui, x, y, z, w);
}

void RendererOpenGL::gpu_program_set_uniform_1f(GpuProgramData* program, const char* name, float x) {
  set_by_name(program, name, gl_.glUniform1f, x);
}

void RendererOpenGL::gpu_program_set_uniform_2f(GpuProgramData* program, const char* name, float x, float y) {
  set_by_name(program, name, gl_.glUniform2f, x, y);
}

void RendererOpenGL::gpu_program_set_uniform_3f(GpuProgramData* program, const char* name, float x, float y, float z) {
  set_by_name(program, name, gl_.glUniform3f, x, y, z);
}

void RendererOpenGL::gpu_program_set_uniform_4f(GpuProgramData* program, const char* name, float x, float y, float z,
                                                float w) {
  set_by_name(program, name, gl_.glUniform4f, x, y, z, w);
}

void RendererOpenGL::gpu_program_set_uniform_1d(GpuProgramData* program, const char* name, double x) {
  set_by_name(program, name, gl_.glUniform1d, x);
}

void RendererOpenGL::gpu_program_set_uniform_2d(GpuProgramData* program, const char* name, double x, double y) {
  set_by_name(program, name, gl_.glUniform2d, x, y);
}

void RendererOpenGL::gpu_program_set_uniform_3d(GpuProgramData* program, const char* name, double x, double y,
                                                double z) {
  set_by_name(program, name, gl_.glUniform3d, x, y, z);
}

void RendererOpenGL::gpu_program_set_uniform_4d(GpuProgramData* program, const char* name, double x, double y, double z,
                                                double w) {
  set_by_name(program, name, gl_.glUniform4d, x, y, z, w);
}

void RendererOpenGL::gpu_program_set_uniform_1iv(GpuProgramData* program, const char* name, const int* values,
                                                 int count) {
  if (values) set_by_name(program, name, gl_.glUniform1iv, count, values);
}

void RendererOpenGL::gpu_program_set_uniform_2iv(GpuProgramData* program, const char* name, const int* values,
                                                 int count) {
  if (values) set_by_name(program, name, gl_.glUniform2iv, count, values);
}

void RendererOpenGL::gpu_program_set_uniform_3iv(GpuProgramData* program, const char* name, const int* values,
                                                 int count) {
  if (values) set_by_name(program, name, gl_.glUniform3iv, count, values);
}

void RendererOpenGL::gpu_program_set_uniform_4iv(GpuProgramData* program, const char* name, const int* values,
                                                 int count) {
  if (values) set_by_name(program, name, gl_.glUniform4iv, count, values);
}

void RendererOpenGL::gpu_program_set_uniform_1fv(GpuProgramData* program, const char* name, const float* values,
                                                 int count) {
  if (values) set_by_name(program, name, gl_.glUniform1fv, count, values);
}

void RendererOpenGL::gpu_program_set_uniform_2fv(GpuProgramData* program, const char* name, const vec2* values,
                                                 int count) {
  if (values) set_by_name(program, name, gl_.glUniform2fv, count, &values->x);
}

void RendererOpenGL::gpu_program_set_uniform_3fv(GpuProgramData* program, const char* name, const vec3* values,
                                                 int count) {
  if (values) set_by_name(program, name, gl_.glUniform3fv, count, &values->x);
}

void RendererOpenGL::gpu_program_set_uniform_4fv(GpuProgramData* program, const char* name, const vec4* values,
                                                 int count) {
  if (values) set_by_name(program, name, gl_.glUniform4fv, count, &values->x);
}

void RendererOpenGL::gpu_program_set_uniform_1dv(GpuProgramData* program, const char* name, const double* values,
                                                 int count) {
  if (values) set_by_name(program, name, gl_.glUniform1dv, count, values);
}

void RendererOpenGL::gpu_program_set_uniform_2dv(GpuProgramData* program, const char* name, const double* values,
                                                 int count) {
  if (values) set_by_name(program, name, gl_.glUniform2dv, count, values);
}

void RendererOpenGL::gpu_program_set_uniform_3dv(GpuProgramData* program, const char* name, const double* values,
                                                 int count) {
  if (values) set_by_name(program, name, gl_.glUniform3dv, count, values);
}

void RendererOpenGL::gpu_program_set_uniform_4dv(GpuProgramData* program, const char* name, const double* values,
                                                 int count) {
  if (values) set_by_name(program, name, gl_.glUniform4dv, count, values);
}

void RendererOpenGL::gpu_program_set_uniform_3x3fv(GpuProgramData* program, const char* name, const float* values,
                                                   int count) {
  if (values) set_by_name(program, name, gl_.glUniformMatrix3fv, count, GL_FALSE, values);
}

void RendererOpenGL::gpu_program_set_uniform_4x4fv(GpuProgramData* program, const char* name, const float* values,
                                                   int count) {
  if (values) set_by_name(program, name, gl_.glUniformMatrix4fv, count, GL_FALSE, values);
}

void RendererOpenGL::gpu_program_set_uniform_1ui64(GpuProgramData* program, const char* name, uint64_t x) {
  set_by_name(program, name, gl_.glUniformHandleui64ARB, x);
}

void RendererOpenGL::gpu_program_set_uniform_1ui64v(GpuProgramData* program, const char* name, const uint64_t* values,
                                                    int count) {
  if (values) set_by_name(program, name, gl_.glUniformHandleui64vARB, count, values);
}

void RendererOpenGL::gpu_program_set_uniform_1i_loc(int location, int x) { gl_.glUniform1i(location, x); }

void RendererOpenGL::gpu_program_set_uniform_2i_loc(int location, int x, int y) { gl_.glUniform2i(location, x, y); }

void RendererOpenGL::gpu_program_set_uniform_3i_loc(int location, int x, int y, int z) {
  gl_.glUniform3i(location, x, y, z);
}

void RendererOpenGL::gpu_program_set_uniform_4i_loc(int location, int x, int y, int z, int w) {
  gl_.glUniform4i(location, x, y, z, w);
}

void RendererOpenGL::gpu_program_set_uniform_1f_loc(int location, float x) { gl_.glUniform1f(location, x); }

void RendererOpenGL::gpu_program_set_uniform_2f_loc(int location, float x, float y) { gl_.glUniform2f(location, x, y); }

void RendererOpenGL::gpu_program_set_uniform_3f(int location, float x, float y, float z) {
  gl_.glUniform3f(location, x, y, z);
}

void RendererOpenGL::gpu_program_set_uniform_4f_loc(int location, float x, float y, float z, float w) {
  gl_.glUniform4f(location, x, y, z, w);
}

void RendererOpenGL::gpu_program_set_uniform_4fv_loc(int location, const vec4* values, int count) {
  if (values) gl_.glUniform4fv(location, count, &values->x);
}

void RendererOpenGL::gpu_program_set_uniform_3x3fv_loc(int location, const float* values, int count) {
  if (values) gl_.glUniformMatrix3fv(location, count, GL_FALSE, values);
}

void RendererOpenGL::gpu_program_set_uniform_4x4fv_loc(int location, const float* values, int count) {
  if (values) gl_.glUniformMatrix4fv(location, count, GL_FALSE, values);
}

void RendererOpenGL::gpu_program_set_uniform_ui64_loc(int location, uint64_t x) {
  gl_.glUniformHandleui64ARB(location, x);
}

void RendererOpenGL::gpu_program_set_uniform_ui64v_loc(int location, size_t count, const uint64_t* values) {
  if (values) gl_.glUniformHandleui64vARB(location, count, values);
}

}  // namespace tvc
