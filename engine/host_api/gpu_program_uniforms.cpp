#include "engine/host_api/gpu_program_uniforms.h"

#include "core/kernel/aux.h"
#include "core/render/gpu_program.h"
#include "core/render/texture.h"
#include "core/runtime/text.h"
#include "core/scene/camera.h"
#include "engine/host_api/lookup.h"
#include "engine/host_api/named_matrix.h"
#include "engine/host_api/pointers.h"

using namespace tve;
using tvc::Camera;
using tvc::GpuProgram;
using tvc::GpuProgramData;
using tvc::mat4;
using tvc::Object;

namespace {

constexpr bool kStored = false;

/// Where values go: to the GPU with a renderer, into the program without one, and nowhere without a program.
struct Uniforms {
  tvc::Renderer* renderer = nullptr;
  GpuProgram* program = nullptr;

  template <auto Set, typename... Values>
  int set(const char* name, Values... values) const {
    if (!program || !name) return 0;
    (program->*Set)(renderer, name, values...);
    return 1;
  }

  template <auto Set, typename Element>
  int set_array(const char* name, const Element* values, int count) const {
    return values && count >= 0 && set<Set>(name, values, count);
  }

  /// Sets each matrix whose name is neither null nor empty.
  int set_matrices(std::initializer_list<std::pair<const char*, mat4>> matrices) const {
    for (const auto& [name, matrix] : matrices) {
      if (!tvc::utils::is_empty(name)) set<&GpuProgram::set_uniform_4x4fv>(name, matrix.ptr(), 1);
    }
    return program != nullptr;
  }
};

Uniforms uniforms(int window, int program, bool upload) {
  return with<GpuProgram>(window, program, [upload](GpuProgram& p, Window3D& w) {
    return Uniforms{upload ? w.get_renderer() : nullptr, &p};
  });
}

Uniforms uniforms(tvc::Renderer* renderer, GpuProgram* program) { return {checked(renderer), checked(program)}; }

/// Caches a value in the program's record with its setter `Store`, which refuses a null name.
template <auto Store, typename... Values>
int store_in(int window, int program, const char* name, Values... values) {
  return with<GpuProgram>(window, program,
                          [&](GpuProgram& p) { return static_cast<int>((p.get_data_ptr()->*Store)(name, values...)); });
}

/// `uniforms(window, program, upload).set<Send>(name, values...)` with the look-up in the setter's own body, which a
/// script may call for every object that it draws. A value that is not sent goes straight to the record's setter
/// `Store`, the one that the program's setter `Send` calls without a renderer.
template <auto Send, auto Store, typename... Values>
int set_in(int window, int program, bool upload, const char* name, Values... values) {
  return with<GpuProgram>(window, program, [&](GpuProgram& p, Window3D& w) {
    if (!upload) return static_cast<int>((p.get_data_ptr()->*Store)(name, values...));
    return Uniforms{w.get_renderer(), &p}.set<Send>(name, values...);
  });
}

template <typename T>
T* find_in(int window, int id) {
  return with<T>(window, id, [](T& node) { return &node; });
}

template <int Width>
int store_vectors(int window, int program, const char* name, const float* values, int count) {
  return store_in<&GpuProgramData::_set_uniform_fv>(window, program, name, values, count, Width);
}

int set_transform(const Uniforms& target, const char* name, const float* position, const tvc::quat& rotation,
                  const float* scale, int order) {
  if (!name || !position || !scale) return 0;
  return target.set_matrices(
      {{name, mat4().init_transform({position[0], position[1], position[2]}, rotation, {scale[0], scale[1], scale[2]},
                                    tvc::TransformOrder(order))}});
}

}  // namespace

int TVE_C_GpuProgram_Set_Uniform_1i(int window, int program, const char* name, int x, bool upload) {
  return set_in<&GpuProgram::set_uniform_1i, &GpuProgramData::set_uniform_1i>(window, program, upload, name, x);
}

int TVE_C_GpuProgram_Set_Uniform_2i(int window, int program, const char* name, int x, int y, bool upload) {
  return set_in<&GpuProgram::set_uniform_2i, &GpuProgramData::set_uniform_2i>(window, program, upload, name, x, y);
}

int TVE_C_GpuProgram_Set_Uniform_3i(int window, int program, const char* name, int x, int y, int z, bool upload) {
  return set_in<&GpuProgram::set_uniform_3i, &GpuProgramData::set_uniform_3i>(window, program, upload, name, x, y, z);
}

int TVE_C_GpuProgram_Set_Uniform_4i(int window, int program, const char* name, int x, int y, int z, int w,
                                    bool upload) {
  return set_in<&GpuProgram::set_uniform_4i, &GpuProgramData::set_uniform_4i>(window, program, upload, name, x, y, z,
                                                                              w);
}

int TVE_C_GpuProgram_Set_Uniform_1i_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, const char* name, int x) {
  return uniforms(renderer, program).set<&GpuProgram::set_uniform_1i>(name, x);
}

int TVE_C_GpuProgram_Set_Uniform_1f(int window, int program, const char* name, float x, bool upload) {
  return set_in<&GpuProgram::set_uniform_1f, &GpuProgramData::set_uniform_1f>(window, program, upload, name, x);
}

int tve_gpu_program_set_uniform2f(int window, int program, const char* name, float x, float y, bool upload) {
  return set_in<&GpuProgram::set_uniform_2f, &GpuProgramData::set_uniform_2f>(window, program, upload, name, x, y);
}

int tve_gpu_program_set_uniform3f(int window, int program, const char* name, float x, float y, float z, bool upload) {
  return set_in<&GpuProgram::set_uniform_3f, &GpuProgramData::set_uniform_3f>(window, program, upload, name, x, y, z);
}

int TVE_C_GpuProgram_Set_Uniform_4f(int window, int program, const char* name, float x, float y, float z, float w,
                                    bool upload) {
  return set_in<&GpuProgram::set_uniform_4f, &GpuProgramData::set_uniform_4f>(window, program, upload, name, x, y, z,
                                                                              w);
}

int TVE_C_GpuProgram_Set_Uniform_1f_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, const char* name, float x) {
  return uniforms(renderer, program).set<&GpuProgram::set_uniform_1f>(name, x);
}

int tve_gpu_program_set_uniform2f_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, const char* name, float x,
                                      float y) {
  return uniforms(renderer, program).set<&GpuProgram::set_uniform_2f>(name, x, y);
}

int tve_gpu_program_set_uniform3f_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, const char* name, float x,
                                      float y, float z) {
  return uniforms(renderer, program).set<&GpuProgram::set_uniform_3f>(name, x, y, z);
}

int TVE_C_GpuProgram_Set_Uniform_4f_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, const char* name, float x,
                                        float y, float z, float w) {
  return uniforms(renderer, program).set<&GpuProgram::set_uniform_4f>(name, x, y, z, w);
}

int tve_gpu_program_set_uniform_1ui(int window, int program, const char* name, unsigned x) {
  return store_in<&GpuProgramData::set_uniform_1ui>(window, program, name, x);
}

int tve_gpu_program_set_uniform_2ui(int window, int program, const char* name, unsigned x, unsigned y) {
  return store_in<&GpuProgramData::set_uniform_2ui>(window, program, name, x, y);
}

int tve_gpu_program_set_uniform_3ui(int window, int program, const char* name, unsigned x, unsigned y, unsigned z) {
  return store_in<&GpuProgramData::set_uniform_3ui>(window, program, name, x, y, z);
}

int tve_gpu_program_set_uniform_4ui(int window, int program, const char* name, unsigned x, unsigned y, unsigned z,
                                    unsigned w) {
  return store_in<&GpuProgramData::set_uniform_4ui>(window, program, name, x, y, z, w);
}

int tve_gpu_program_set_uniform_1d(int window, int program, const char* name, double x) {
  return store_in<&GpuProgramData::set_uniform_1d>(window, program, name, x);
}

int tve_gpu_program_set_uniform_2d(int window, int program, const char* name, double x, double y) {
  return store_in<&GpuProgramData::set_uniform_2d>(window, program, name, x, y);
}

int tve_gpu_program_set_uniform_3d(int window, int program, const char* name, double x, double y, double z) {
  return store_in<&GpuProgramData::set_uniform_3d>(window, program, name, x, y, z);
}

int tve_gpu_program_set_uniform_4d(int window, int program, const char* name, double x, double y, double z, double w) {
  return store_in<&GpuProgramData::set_uniform_4d>(window, program, name, x, y, z, w);
}

int TVE_C_GpuProgram_Set_Uniform_1iv(int window, int program, const char* name, const int* values, int count) {
  return uniforms(window, program, kStored).set_array<&GpuProgram::set_uniform_1iv>(name, values, count);
}

int TVE_C_GpuProgram_Set_Uniform_2iv(int window, int program, const char* name, const int* values, int count) {
  return uniforms(window, program, kStored).set_array<&GpuProgram::set_uniform_2iv>(name, values, count);
}

int TVE_C_GpuProgram_Set_Uniform_3iv(int window, int program, const char* name, const int* values, int count) {
  return uniforms(window, program, kStored).set_array<&GpuProgram::set_uniform_3iv>(name, values, count);
}

int TVE_C_GpuProgram_Set_Uniform_4iv(int window, int program, const char* name, const int* values, int count) {
  return uniforms(window, program, kStored).set_array<&GpuProgram::set_uniform_4iv>(name, values, count);
}

int TVE_C_GpuProgram_Set_Uniform_1fv(int window, int program, const char* name, const float* values, int count) {
  return store_vectors<1>(window, program, name, values, count);
}

int TVE_C_GpuProgram_Set_Uniform_2fv(int window, int program, const char* name, const float* values, int count) {
  return store_vectors<2>(window, program, name, values, count);
}

int TVE_C_GpuProgram_Set_Uniform_3fv(int window, int program, const char* name, const float* values, int count) {
  return store_vectors<3>(window, program, name, values, count);
}

int TVE_C_GpuProgram_Set_Uniform_4fv(int window, int program, const char* name, const float* values, int count) {
  return store_vectors<4>(window, program, name, values, count);
}

int tve_gpu_program_set_uniform_1ui64(int window, int program, const char* name, uint64_t value) {
  return store_in<&GpuProgramData::set_uniform_1ui64>(window, program, name, value);
}

int tve_gpu_program_set_uniform_1ui64v(int window, int program, const char* name, const uint64_t* values, int count) {
  return uniforms(window, program, kStored).set_array<&GpuProgram::set_uniform_1ui64v>(name, values, count);
}

int tve_gpu_program_set_uniform_1ui64_bindless_texture(int window, int program, const char* name, int texture) {
  return with<tvc::Texture>(window, texture, [&](tvc::Texture& t) {
    return tve_gpu_program_set_uniform_1ui64(window, program, name, t.get_data_ptr()->bindless_handle);
  });
}

int tve_gpu_program_set_uniform_subroutine(int window, int program, int stage, const char* name,
                                           const char* subroutine) {
  return name && subroutine && with<GpuProgram>(window, program, [&](GpuProgram& p) {
           return p.set_uniform_subroutine(nullptr, tvc::GPU_SHADER_TYPE(stage), name, subroutine);
         });
}

int tve_gpu_program_gpu_buffer_set_uniform_1i(int window, int program, uint64_t slot, int x) {
  return with<GpuProgram>(window, program,
                          [&](GpuProgram& p) { p.get_data_ptr()->gpu_buffer_set_uniform_1i(slot, x); });
}

int tve_gpu_program_gpu_buffer_set_uniform_1f(int window, int program, uint64_t slot, float x) {
  return with<GpuProgram>(window, program,
                          [&](GpuProgram& p) { p.get_data_ptr()->gpu_buffer_set_uniform_1f(slot, x); });
}

int tve_gpu_program_gpu_buffer_set_uniform_4f(int window, int program, uint64_t slot, float x, float y, float z,
                                              float w) {
  return with<GpuProgram>(window, program,
                          [&](GpuProgram& p) { p.get_data_ptr()->gpu_buffer_set_uniform_4f(slot, x, y, z, w); });
}

int tve_gpu_program_set_uniform_3x3_matrix(int window, int program, const char* name, const float* matrix,
                                           bool upload) {
  return uniforms(window, program, upload).set_array<&GpuProgram::set_uniform_3x3fv>(name, matrix, 1);
}

int tve_gpu_program_set_uniform_4x4_matrix(int window, int program, const char* name, const float* matrix,
                                           bool upload) {
  return uniforms(window, program, upload).set_array<&GpuProgram::set_uniform_4x4fv>(name, matrix, 1);
}

int tve_gpu_program_set_uniform_camera_matrices(int window, int program, int camera, const char* view_name,
                                                const char* projection_name, const char* view_projection_name,
                                                bool upload) {
  return with<Camera>(window, camera, [&](Camera& c) {
    const mat4& view = c.get_view_matrix();
    const mat4& projection = c.get_projection_matrix();
    return uniforms(window, program, upload)
        .set_matrices({{view_name, view}, {projection_name, projection}, {view_projection_name, projection * view}});
  });
}

int tve_gpu_program_set_uniform_camera_matrices_v2(int window, int program, int camera, const char* view_name,
                                                   const char* inverse_view_name, const char* projection_name,
                                                   const char* inverse_projection_name, bool upload) {
  return with<Camera>(window, camera, [&](Camera& c) {
    return uniforms(window, program, upload)
        .set_matrices({{view_name, c.get_view_matrix()},
                       {inverse_view_name, c.get_inv_view_matrix()},
                       {projection_name, c.get_projection_matrix()},
                       {inverse_projection_name, c.get_inv_projection_matrix()}});
  });
}

int tve_gpu_program_set_uniform_matrix(int window, int program, int node, const char* name, const char* description,
                                       bool upload) {
  return name && description && with<GpuProgram>(window, program, [&](GpuProgram&, Window3D& w) {
           const NamedMatrix matrix = find_named_matrix(w, node, description, MatrixNames::kOfUniforms);
           if (matrix.value) uniforms(window, program, upload).set_matrices({{name, *matrix.value}});
           return !matrix.node_missing;
         });
}

int tve_gpu_program_set_uniform_object_matrix(int window, int program, int object, const char* name, bool upload) {
  return with<Object>(window, object, [&](Object& o) {
    return uniforms(window, program, upload).set_matrices({{name, o.get_absolute_transform()}});
  });
}

int tve_gpu_program_set_uniform_modelviewproj_matrices(int window, int program, int camera, int object,
                                                       const char* model_view_projection_name,
                                                       const char* model_view_name, bool upload) {
  const Camera* c = find_in<Camera>(window, camera);
  const Object* o = find_in<Object>(window, object);
  if (!c || !o) return 0;
  const mat4 model_view = c->get_view_matrix() * o->get_absolute_transform();
  return uniforms(window, program, upload)
      .set_matrices(
          {{model_view_projection_name, c->get_projection_matrix() * model_view}, {model_view_name, model_view}});
}

int tve_gpu_program_set_uniform_transform_matrix_v1(int window, int program, const char* name, const float* position,
                                                    const float* angles, const float* scale, int order, bool upload) {
  return angles && set_transform(uniforms(window, program, upload), name, position,
                                 tvc::quat().from_euler_xyz(angles[0], angles[1], angles[2]), scale, order);
}

int tve_gpu_program_set_uniform_transform_matrix_v2(int window, int program, const char* name, const float* position,
                                                    const float* quaternion, const float* scale, int order,
                                                    bool upload) {
  return quaternion && set_transform(uniforms(window, program, upload), name, position,
                                     tvc::quat(tvc::vec4(quaternion)), scale, order);
}

int TVE_C_GpuProgram_Update_MVP_Matrix(int window, int program, const char* name, int camera, int object) {
  return name &&
         tve_gpu_program_set_uniform_modelviewproj_matrices(window, program, camera, object, name, nullptr, true);
}

int TVE_C_GpuProgram_Update_MVP_Matrix_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, const char* name,
                                           tvc::Camera* camera, tvc::Object* object) {
  if (!name || !checked(camera)) return 0;
  const mat4 model_view = camera->get_view_matrix() * (checked(object) ? object->get_absolute_transform() : mat4());
  return uniforms(renderer, program).set_matrices({{name, camera->get_projection_matrix() * model_view}});
}

int TVE_C_GpuProgram_Update_Model_View_Proj_Matrices(int window, int program, int camera, const char* view_name,
                                                     const char* projection_name, int object, const char* model_name) {
  const Uniforms target = uniforms(window, program, true);
  return TVE_C_GpuProgram_Update_Model_View_Proj_Matrices_ptr(
      target.renderer, target.program, find_in<Camera>(window, camera), view_name, projection_name,
      find_in<Object>(window, object), model_name);
}

int TVE_C_GpuProgram_Update_Model_View_Proj_Matrices_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program,
                                                         tvc::Camera* camera, const char* view_name,
                                                         const char* projection_name, tvc::Object* object,
                                                         const char* model_name) {
  const Uniforms target = uniforms(renderer, program);
  if (checked(camera) && view_name)
    target.set_matrices({{view_name, camera->get_view_matrix()}, {projection_name, camera->get_projection_matrix()}});
  if (checked(object)) target.set_matrices({{model_name, object->get_absolute_transform()}});
  return target.program != nullptr;
}

int tve_gpu_program_shadow_mapping_set_texture_matrix(int window, int camera, int light_camera, int program,
                                                      const char* name) {
  return with<Camera>(window, light_camera, [&](Camera& light, Window3D& w) {
    const Camera* viewer = find<Camera>(w, camera);
    GpuProgram* found = find<GpuProgram>(w, program);
    tvc::aux::shadow_mapping_compute_texture_matrix(light.get_projection_matrix(), light.get_view_matrix(),
                                                    viewer ? viewer->get_view_matrix_ptr() : nullptr,
                                                    found ? found->get_data_ptr() : nullptr, name, nullptr);
  });
}
