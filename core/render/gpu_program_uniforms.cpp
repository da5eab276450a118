// A program's uniform setters: straight to the renderer when there is one, else into the record's cache.

#include "core/render/gpu_program.h"
#include "core/render/renderer.h"

namespace tvc {
namespace {

template <auto Send, auto Cache, typename... Values>
void set(Renderer* renderer, GpuProgramData& data, const char* name, Values... values) {
  if (renderer) {
    (renderer->*Send)(&data, name, values...);
  } else {
    (data.*Cache)(name, values...);
  }
}

template <auto Send, typename Vector>
void set_vectors(Renderer* renderer, GpuProgramData& data, const char* name, const Vector* values, int count) {
  if (renderer) {
    (renderer->*Send)(&data, name, values, count);
  } else if (values) {
    data._set_uniform_fv(name, values->ptr(), count, sizeof(Vector) / sizeof(float));
  }
}

template <auto Send, auto CacheFirst>
void set_matrices(Renderer* renderer, GpuProgramData& data, const char* name, const float* values, int count) {
  if (renderer) {
    (renderer->*Send)(&data, name, values, count);
  } else if (count > 0) {
    (data.*CacheFirst)(name, values);
  }
}

// The renderer also has a form of this name that takes a location.
constexpr void (Renderer::*kSend3f)(GpuProgramData*, const char*, float, float,
                                    float) = &Renderer::gpu_program_set_uniform_3f;

}  // namespace

void GpuProgram::set_uniform_1i(Renderer* renderer, const char* name, int x) {
  set<&Renderer::gpu_program_set_uniform_1i, &GpuProgramData::set_uniform_1i>(renderer, data_, name, x);
}

void GpuProgram::set_uniform_2i(Renderer* renderer, const char* name, int x, int y) {
  set<&Renderer::gpu_program_set_uniform_2i, &GpuProgramData::set_uniform_2i>(renderer, data_, name, x, y);
}

void GpuProgram::set_uniform_3i(Renderer* renderer, const char* name, int x, int y, int z) {
  set<&Renderer::gpu_program_set_uniform_3i, &GpuProgramData::set_uniform_3i>(renderer, data_, name, x, y, z);
}

void GpuProgram::set_uniform_4i(Renderer* renderer, const char* name, int x, int y, int z, int w) {
  set<&Renderer::gpu_program_set_uniform_4i, &GpuProgramData::set_uniform_4i>(renderer, data_, name, x, y, z, w);
}

void GpuProgram::set_uniform_1ui(Renderer* renderer, const char* name, unsigned x) {
  set<&Renderer::gpu_program_set_uniform_1ui, &GpuProgramData::set_uniform_1ui>(renderer, data_, name, x);
}

void GpuProgram::set_uniform_2ui(Renderer* renderer, const char* name, unsigned x, unsigned y) {
  set<&Renderer::gpu_program_set_uniform_2ui, &GpuProgramData::set_uniform_2ui>(renderer, data_, name, x, y);
}

void GpuProgram::set_uniform_3ui(Renderer* renderer, const char* name, unsigned x, unsigned y, unsigned z) {
  set<&Renderer::gpu_program_set_uniform_3ui, &GpuProgramData::set_uniform_3ui>(renderer, data_, name, x, y, z);
}

void GpuProgram::set_uniform_4ui(Renderer* renderer, const char* name, unsigned x, unsigned y, unsigned z, unsigned w) {
  set<&Renderer::gpu_program_set_uniform_4ui, &GpuProgramData::set_uniform_4ui>(renderer, data_, name, x, y, z, w);
}

void GpuProgram::set_uniform_1f(Renderer* renderer, const char* name, float x) {
  set<&Renderer::gpu_program_set_uniform_1f, &GpuProgramData::set_uniform_1f>(renderer, data_, name, x);
}

void GpuProgram::set_uniform_2f(Renderer* renderer, const char* name, float x, float y) {
  set<&Renderer::gpu_program_set_uniform_2f, &GpuProgramData::set_uniform_2f>(renderer, data_, name, x, y);
}

void GpuProgram::set_uniform_3f(Renderer* renderer, const char* name, float x, float y, float z) {
  set<kSend3f, &GpuProgramData::set_uniform_3f>(renderer, data_, name, x, y, z);
}

void GpuProgram::set_uniform_4f(Renderer* renderer, const char* name, float x, float y, float z, float w) {
  set<&Renderer::gpu_program_set_uniform_4f, &GpuProgramData::set_uniform_4f>(renderer, data_, name, x, y, z, w);
}

void GpuProgram::set_uniform_1d(Renderer* renderer, const char* name, double x) {
  set<&Renderer::gpu_program_set_uniform_1d, &GpuProgramData::set_uniform_1d>(renderer, data_, name, x);
}

void GpuProgram::set_uniform_2d(Renderer* renderer, const char* name, double x, double y) {
  set<&Renderer::gpu_program_set_uniform_2d, &GpuProgramData::set_uniform_2d>(renderer, data_, name, x, y);
}

void GpuProgram::set_uniform_3d(Renderer* renderer, const char* name, double x, double y, double z) {
  set<&Renderer::gpu_program_set_uniform_3d, &GpuProgramData::set_uniform_3d>(renderer, data_, name, x, y, z);
}

void GpuProgram::set_uniform_4d(Renderer* renderer, const char* name, double x, double y, double z, double w) {
  set<&Renderer::gpu_program_set_uniform_4d, &GpuProgramData::set_uniform_4d>(renderer, data_, name, x, y, z, w);
}

void GpuProgram::set_uniform_4f_v2(Renderer* renderer, const char* name, const vec4& value) {
  set_uniform_4f(renderer, name, value.x, value.y, value.z, value.w);
}

void GpuProgram::set_uniform_1ui64(Renderer* renderer, const char* name, std::uint64_t value) {
  set<&Renderer::gpu_program_set_uniform_1ui64, &GpuProgramData::set_uniform_1ui64>(renderer, data_, name, value);
}

void GpuProgram::set_uniform_1iv(Renderer* renderer, const char* name, const int* values, int count) {
  set<&Renderer::gpu_program_set_uniform_1iv, &GpuProgramData::set_uniform_1iv>(renderer, data_, name, values, count);
}

void GpuProgram::set_uniform_2iv(Renderer* renderer, const char* name, const int* values, int count) {
  set<&Renderer::gpu_program_set_uniform_2iv, &GpuProgramData::set_uniform_2iv>(renderer, data_, name, values, count);
}

void GpuProgram::set_uniform_3iv(Renderer* renderer, const char* name, const int* values, int count) {
  set<&Renderer::gpu_program_set_uniform_3iv, &GpuProgramData::set_uniform_3iv>(renderer, data_, name, values, count);
}

void GpuProgram::set_uniform_4iv(Renderer* renderer, const char* name, const int* values, int count) {
  set<&Renderer::gpu_program_set_uniform_4iv, &GpuProgramData::set_uniform_4iv>(renderer, data_, name, values, count);
}

void GpuProgram::set_uniform_1fv(Renderer* renderer, const char* name, const float* values, int count) {
  set<&Renderer::gpu_program_set_uniform_1fv, &GpuProgramData::set_uniform_1fv>(renderer, data_, name, values, count);
}

void GpuProgram::set_uniform_1dv(Renderer* renderer, const char* name, const double* values, int count) {
  set<&Renderer::gpu_program_set_uniform_1dv, &GpuProgramData::set_uniform_1dv>(renderer, data_, name, values, count);
}

void GpuProgram::set_uniform_2dv(Renderer* renderer, const char* name, const double* values, int count) {
  set<&Renderer::gpu_program_set_uniform_2dv, &GpuProgramData::set_uniform_2dv>(renderer, data_, name, values, count);
}

void GpuProgram::set_uniform_3dv(Renderer* renderer, const char* name, const double* values, int count) {
  set<&Renderer::gpu_program_set_uniform_3dv, &GpuProgramData::set_uniform_3dv>(renderer, data_, name, values, count);
}

void GpuProgram::set_uniform_4dv(Renderer* renderer, const char* name, const double* values, int count) {
  set<&Renderer::gpu_program_set_uniform_4dv, &GpuProgramData::set_uniform_4dv>(renderer, data_, name, values, count);
}

void GpuProgram::set_uniform_1ui64v(Renderer* renderer, const char* name, const std::uint64_t* values, int count) {
  set<&Renderer::gpu_program_set_uniform_1ui64v, &GpuProgramData::set_uniform_1ui64v>(renderer, data_, name, values,
                                                                                      count);
}

void GpuProgram::set_uniform_2fv(Renderer* renderer, const char* name, const vec2* values, int count) {
  set_vectors<&Renderer::gpu_program_set_uniform_2fv>(renderer, data_, name, values, count);
}

void GpuProgram::set_uniform_3fv(Renderer* renderer, const char* name, const vec3* values, int count) {
  set_vectors<&Renderer::gpu_program_set_uniform_3fv>(renderer, data_, name, values, count);
}

void GpuProgram::set_uniform_4fv(Renderer* renderer, const char* name, const vec4* values, int count) {
  set_vectors<&Renderer::gpu_program_set_uniform_4fv>(renderer, data_, name, values, count);
}

void GpuProgram::set_uniform_3x3fv(Renderer* renderer, const char* name, const float* values, int count) {
  set_matrices<&Renderer::gpu_program_set_uniform_3x3fv, &GpuProgramData::set_uniform_3x3f>(renderer, data_, name,
                                                                                            values, count);
}

void GpuProgram::set_uniform_4x4fv(Renderer* renderer, const char* name, const float* values, int count) {
  set_matrices<&Renderer::gpu_program_set_uniform_4x4fv, &GpuProgramData::set_uniform_4x4f>(renderer, data_, name,
                                                                                            values, count);
}

}  // namespace tvc
