#include "core/math/vec.h"
#include "engine/host_api/gpu_program_create.h"
#include "engine/host_api/gpu_program_modules.h"
#include "engine/host_api/gpu_program_sources.h"
#include "engine/host_api/gpu_program_uniforms.h"
#include "engine/host_api/gpu_program_use.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

using Stored = Fixed<false>;
using AtOnce = Fixed<true>;
using LogText = text_size<2048>;
using Address = lua::detail::ReadWith<lua_touserdata>;

/// Creates a named program from one file in which each stage follows its marker. The path starts at the demo's folder
/// unless it is `absolute`.
void create_from_file_v2(const char* path, const char* name, bool absolute, int* program) {
  TVE_C_GpuProgram_Create_From_File(0, program, path, absolute, name);
}

/// (name, vertex, pixel, geometry, tess_control, tess_eval, compute): creates a program from OpenGL SPIR-V modules,
/// each held in a string.
int create_gl_spirv(lua_State* L) {
  const auto strict = [&](int index) {
    return lua_type(L, index) == LUA_TSTRING ? arg<std::string_view>(L, index) : std::string_view();
  };
  const std::string_view modules[] = {strict(2),
                                      strict(3),
                                      arg<std::string_view>(L, 4),
                                      arg<std::string_view>(L, 5),
                                      arg<std::string_view>(L, 6),
                                      arg<std::string_view>(L, 7)};
  const auto bytes = [&](int stage) { return reinterpret_cast<const unsigned char*>(modules[stage].data()); };
  const auto size = [&](int stage) { return modules[stage].size(); };
  int program = 0;
  tve_gpu_program_create_gl_spirv(0, &program, strict(1).data(), bytes(0), size(0), bytes(1), size(1), bytes(2),
                                  size(2), bytes(3), size(3), bytes(4), size(4), bytes(5), size(5));
  return push(L, program);
}

/// Gets the name of one of the vertex attributes 0 to 15.
void get_vertex_attrib_name(int program, int index, char* name) {
  tve_gpu_program_get_vertex_attrib_name(0, program, name, index);
}

/// Stores the matrix that takes the view space of `camera` (world space without one) to a light camera's shadow map.
void uniform_texture_matrix(int program, int camera, int light_camera, const char* name) {
  tve_gpu_program_shadow_mapping_set_texture_matrix(0, camera, light_camera, program, name);
}

/// (program, name, count, table): stores an array of numbers, or of vectors given as tables with the fields x, y, z and
/// w.
template <auto Set, typename Item>
int uniform_array(lua_State* L) {
  luaL_checktype(L, 4, LUA_TTABLE);
  const int count = arg<int>(L, 3);
  const std::span<Item> items = list<Item>(L, 4, count);
  if (items.empty()) return 0;
  if constexpr (std::is_arithmetic_v<Item>) {
    Set(0, arg<int>(L, 1), arg<const char*>(L, 2), items.data(), count);
  } else {
    Set(0, arg<int>(L, 1), arg<const char*>(L, 2), items.front().ptr(), count);
  }
  return 0;
}

/// Creates a Vulkan program from SPIR-V files in a zip archive; "::zip::" is the demo's own.
void vk_create_from_spirv_module_zip(const char* zip, const char* name, const char* vertex, const char* vertex_entry,
                                     const char* pixel, const char* pixel_entry, const char* geometry,
                                     const char* geometry_entry, const char* tess_control,
                                     const char* tess_control_entry, const char* tess_eval, const char* tess_eval_entry,
                                     const char* compute, const char* compute_entry, int* program) {
  tve_gpu_program_create_from_spirv_module_file_zip(0, program, name, zip, vertex, vertex_entry, pixel, pixel_entry,
                                                    geometry, geometry_entry, tess_control, tess_control_entry,
                                                    tess_eval, tess_eval_entry, compute, compute_entry);
}

/// Creates a Vulkan mesh-shader program from SPIR-V files in a zip archive.
void vk_create_mesh_task_from_spirv_module_zip(const char* zip, const char* name, const char* mesh,
                                               const char* mesh_entry, const char* task, const char* task_entry,
                                               const char* pixel, const char* pixel_entry, int* program) {
  tve_gpu_program_mesh_task_create_from_spirv_module_zip(0, program, name, zip, mesh, mesh_entry, task, task_entry,
                                                         pixel, pixel_entry);
}

/// Creates a ray-tracing program from SPIR-V files.
void vk_create_raytracing_from_spirv_module_file(const char* name, const char* ray_generation,
                                                 const char* ray_generation_entry, const char* miss,
                                                 const char* miss_entry, const char* closest_hit,
                                                 const char* closest_hit_entry, const char* any_hit,
                                                 const char* any_hit_entry, const char* intersection,
                                                 const char* intersection_entry, int* program) {
  tve_gpu_program_raytracing_create_from_spirv_module_file(0, program, name, ray_generation, ray_generation_entry,
                                                           any_hit, any_hit_entry, closest_hit, closest_hit_entry, miss,
                                                           miss_entry, intersection, intersection_entry);
}

constexpr luaL_Reg kEntries[] = {
    {"bind", in_window<TVE_C_GpuProgram_Activate>},
    {"bind2", in_window<tve_gpu_program_bind>},
    {"bind_uniforms", in_window<tve_gpu_program_bind_uniforms>},
    {"bind_vertex_attrib_location", in_window<tve_gpu_program_bind_vertex_attrib_location>},
    {"set_glsl_version", entry<tve_gpu_program_set_glsl_version, result>},
    {"create", in_window<TVE_C_GpuProgram_Create, param<3, Fixed<nullptr>>>},
    {"create_from_file", in_window<TVE_C_GpuProgram_Create_From_File, param<3, StringOnly>, param<5, Fixed<nullptr>>>},
    {"create_from_file_v2", entry<create_from_file_v2, param<1, StringOnly>, param<2, StringOnly>>},
    {"create_from_file_v3", in_window<TVE_C_GpuProgram_Create_From_File_v2>},
    {"create_from_shader_files", in_window<tve_gpu_program_create_from_shader_files>},
    {"create_v2", in_window<TVE_C_GpuProgram_Create, param<3, StringOnly>, param<4, StringOnly>, param<5, StringOnly>>},
    {"create_from_zip_file", in_window<tve_gpu_program_create_from_zip_file, param<3, StringOnly>, param<4, StringOnly>,
                                       param<5, StringOnly>, param<6, StringOnly>>},
    {"create_empty", in_window<tve_gpu_program_create_empty>},
    {"add_shader_from_buffer",
     in_window<tve_gpu_program_add_shader_from_buffer, result, param<3, Address>, param<4, Int>>},
    {"add_shader_from_file", in_window<tve_gpu_program_add_shader_from_file, result>},
    {"add_shader_from_zip_file", in_window<tve_gpu_program_add_shader_from_zip_file, result>},
    {"d3d_create_from_file", in_window<tve_gpu_program_d3d_create_from_file>},
    {"d3d_create_from_memory", in_window<tve_gpu_program_d3d_create_from_memory>},
    {"create_gl_spirv", body<create_gl_spirv>},
    {"create_from_shader_files_gl_spirv", in_window<tve_gpu_program_create_from_shader_files_gl_spirv>},
    {"create_from_shader_files_gl_smolv", in_window<tve_gpu_program_create_from_shader_files_gl_smolv>},
    {"create_from_zip_file_gl_spirv", in_window<tve_gpu_program_create_from_zip_file_gl_spirv, param<3, StringOnly>,
                                                param<4, StringOnly>, param<5, StringOnly>, param<6, StringOnly>>},
    {"create_mesh_task_from_shader_files", in_window<tve_gpu_program_mesh_task_create_from_shader_files>},
    {"create_mesh_task_from_shader_files_gl_spirv",
     in_window<tve_gpu_program_mesh_task_create_from_shader_files_gl_spirv>},
    {"update_shader_from_file", in_window<tve_gpu_program_update_from_file, result>},
    {"update_shader_from_memory", in_window<tve_gpu_program_update_from_memory, result>},
    {"get_generic_vertex_attribs_state", in_window<tve_gpu_program_get_generic_vertex_attribs_state>},
    {"get_info_log", in_window<tve_gpu_program_get_info_log, LogText, param<4, Limit>>},
    {"get_shader_info_log",
     in_window<tve_gpu_program_get_shader_info_log, param<3, StringOnly>, LogText, param<5, Limit>>},
    {"get_shader_info_log_v2", in_window<tve_gpu_program_get_shader_info_log_v2, LogText, param<5, Limit>>},
    {"get_interface_block_index", in_window<tve_gpu_program_get_interface_block_index, preset<-1>>},
    {"get_shader_info_log",
     in_window<tve_gpu_program_get_shader_info_log, param<3, StringOnly>, LogText, param<5, Limit>>},
    {"get_uniform_block_size", in_window<tve_gpu_program_get_uniform_block_size, param<3, Fixed<nullptr>>>},
    {"get_uniform_size_and_offset", in_window<tve_gpu_program_get_uniform_size_and_offset>},
    {"get_uniform_array_stride", in_window<tve_gpu_program_get_uniform_array_stride>},
    {"get_vertex_attrib_location", in_window<tve_gpu_program_get_vertex_attrib_location, preset<-1>>},
    {"get_vertex_attrib_name", entry<get_vertex_attrib_name>},
    {"gpu_buffer_set_uniform_1i", in_window<tve_gpu_program_gpu_buffer_set_uniform_1i>},
    {"gpu_buffer_set_uniform_1f", in_window<tve_gpu_program_gpu_buffer_set_uniform_1f>},
    {"gpu_buffer_set_uniform_4f", in_window<tve_gpu_program_gpu_buffer_set_uniform_4f>},
    {"gpu_uniform1f", in_window<TVE_C_GpuProgram_Set_Uniform_1f, param<5, AtOnce>>},
    {"gpu_uniform2f", in_window<tve_gpu_program_set_uniform2f, param<6, AtOnce>>},
    {"gpu_uniform3f", in_window<tve_gpu_program_set_uniform3f, param<7, AtOnce>>},
    {"gpu_uniform4f", in_window<TVE_C_GpuProgram_Set_Uniform_4f, param<8, AtOnce>>},
    {"gpu_uniform1i", in_window<TVE_C_GpuProgram_Set_Uniform_1i, param<5, AtOnce>>},
    {"gpu_uniform2i", in_window<TVE_C_GpuProgram_Set_Uniform_2i, param<6, AtOnce>>},
    {"gpu_uniform3i", in_window<TVE_C_GpuProgram_Set_Uniform_3i, param<7, AtOnce>>},
    {"gpu_uniform4i", in_window<TVE_C_GpuProgram_Set_Uniform_4i, param<8, AtOnce>>},
    {"reset_vertex_attribs_name_and_loc", in_window<tve_gpu_program_init_vertex_attribs_name_and_loc>},
    {"run_compute", in_window<TVE_C_GpuProgram_RunCompute, sizes<3, 4, 5>>},
    {"run_compute_group_size", in_window<tve_gpu_program_run_compute_group_size, sizes<3, 4, 5, 6, 7, 8>>},
    {"set_livecoding_state", entry<tve_gpu_program_set_livecoding_state>},
    {"enable_livecoding", entry<tve_gpu_program_enable_livecoding>},
    {"set_max_compiler_threads", in_window<tve_gpu_program_set_max_compiler_threads>},
    {"set_shader_storage_block_binding", in_window<tve_gpu_program_set_shader_storage_block_binding>},
    {"set_generic_vertex_attribs_state", in_window<tve_gpu_program_set_generic_vertex_attribs_state>},
    {"set_uniform_block_binding", in_window<tve_gpu_program_set_uniform_block_binding>},
    {"set_uniform_subroutine", in_window<tve_gpu_program_set_uniform_subroutine>},
    {"set_vertex_attrib_name", in_window<tve_gpu_program_set_vertex_attrib_name, param<3, Int>>},
    {"set_vertex_attrib_name_and_loc", in_window<tve_gpu_program_set_vertex_attrib>},
    {"unbind", in_window<TVE_C_GpuProgram_Deactivate>},
    {"uniform_3x3f", in_window<tve_gpu_program_set_uniform_3x3_matrix, param<4, Ins<9>>, param<5, Stored>>},
    {"gpu_uniform_3x3f", in_window<tve_gpu_program_set_uniform_3x3_matrix, param<4, Ins<9>>, param<5, AtOnce>>},
    {"uniform_4x4f", in_window<tve_gpu_program_set_uniform_4x4_matrix, param<4, Ins<16>>, param<5, Stored>>},
    {"gpu_uniform_4x4f", in_window<tve_gpu_program_set_uniform_4x4_matrix, param<4, Ins<16>>, param<5, AtOnce>>},
    {"uniform_camera_matrices",
     in_window<tve_gpu_program_set_uniform_camera_matrices, param<6, Fixed<nullptr>>, param<7, Stored>>},
    {"uniform_camera_matrices_v2", in_window<tve_gpu_program_set_uniform_camera_matrices, param<7, Stored>>},
    {"uniform_camera_matrices_v3", in_window<tve_gpu_program_set_uniform_camera_matrices_v2, param<8, Stored>>},
    {"uniform_matrix", in_window<tve_gpu_program_set_uniform_matrix>},
    {"uniform_object_matrix", in_window<tve_gpu_program_set_uniform_object_matrix, param<5, Stored>>},
    {"uniform_modelviewproj_matrices", in_window<tve_gpu_program_set_uniform_modelviewproj_matrices, param<7, Stored>>},
    {"uniform_texture_matrix", entry<uniform_texture_matrix, param<4, StringOnly>>},
    {"gpu_uniform_camera_matrices_v2", in_window<tve_gpu_program_set_uniform_camera_matrices, param<7, AtOnce>>},
    {"gpu_uniform_camera_matrices_v3", in_window<tve_gpu_program_set_uniform_camera_matrices_v2, param<8, AtOnce>>},
    {"gpu_uniform_object_matrix", in_window<tve_gpu_program_set_uniform_object_matrix, param<5, AtOnce>>},
    {"gpu_uniform_modelviewproj_matrices",
     in_window<tve_gpu_program_set_uniform_modelviewproj_matrices, param<7, AtOnce>>},
    {"uniform_transform_matrix_v1", in_window<tve_gpu_program_set_uniform_transform_matrix_v1, param<4, Ins<3>>,
                                              param<5, Ins<3>>, param<6, Ins<3>>, param<8, Stored>>},
    {"gpu_uniform_transform_matrix_v1", in_window<tve_gpu_program_set_uniform_transform_matrix_v1, param<4, Ins<3>>,
                                                  param<5, Ins<3>>, param<6, Ins<3>>, param<8, AtOnce>>},
    {"uniform_transform_matrix_v2", in_window<tve_gpu_program_set_uniform_transform_matrix_v2, param<4, Ins<3>>,
                                              param<5, Ins<4>>, param<6, Ins<3>>, param<8, Stored>>},
    {"gpu_uniform_transform_matrix_v2", in_window<tve_gpu_program_set_uniform_transform_matrix_v2, param<4, Ins<3>>,
                                                  param<5, Ins<4>>, param<6, Ins<3>>, param<8, AtOnce>>},
    {"uniform1i", in_window<TVE_C_GpuProgram_Set_Uniform_1i, param<5, Stored>>},
    {"uniform2i", in_window<TVE_C_GpuProgram_Set_Uniform_2i, param<6, Stored>>},
    {"uniform3i", in_window<TVE_C_GpuProgram_Set_Uniform_3i, param<7, Stored>>},
    {"uniform4i", in_window<TVE_C_GpuProgram_Set_Uniform_4i, param<8, Stored>>},
    {"uniform1iv", body<uniform_array<TVE_C_GpuProgram_Set_Uniform_1iv, int>>},
    {"uniform1ui", in_window<tve_gpu_program_set_uniform_1ui>},
    {"uniform2ui", in_window<tve_gpu_program_set_uniform_2ui>},
    {"uniform3ui", in_window<tve_gpu_program_set_uniform_3ui>},
    {"uniform4ui", in_window<tve_gpu_program_set_uniform_4ui>},
    {"uniform1f", in_window<TVE_C_GpuProgram_Set_Uniform_1f, param<5, Stored>>},
    {"uniform2f", in_window<tve_gpu_program_set_uniform2f, param<6, Stored>>},
    {"uniform3f", in_window<tve_gpu_program_set_uniform3f, param<7, Stored>>},
    {"uniform4f", in_window<TVE_C_GpuProgram_Set_Uniform_4f, param<8, Stored>>},
    {"uniform1fv", body<uniform_array<TVE_C_GpuProgram_Set_Uniform_1fv, float>>},
    {"uniform2fv", body<uniform_array<TVE_C_GpuProgram_Set_Uniform_2fv, tvc::vec2>>},
    {"uniform3fv", body<uniform_array<TVE_C_GpuProgram_Set_Uniform_3fv, tvc::vec3>>},
    {"uniform4fv", body<uniform_array<TVE_C_GpuProgram_Set_Uniform_4fv, tvc::vec4>>},
    {"uniform1d", in_window<tve_gpu_program_set_uniform_1d>},
    {"uniform_1d", in_window<tve_gpu_program_set_uniform_1d>},
    {"uniform2d", in_window<tve_gpu_program_set_uniform_2d>},
    {"uniform_2d", in_window<tve_gpu_program_set_uniform_2d>},
    {"uniform3d", in_window<tve_gpu_program_set_uniform_3d>},
    {"uniform_3d", in_window<tve_gpu_program_set_uniform_3d>},
    {"uniform4d", in_window<tve_gpu_program_set_uniform_4d>},
    {"uniform_4d", in_window<tve_gpu_program_set_uniform_4d>},
    {"uniform1ui64v", body<uniform_array<tve_gpu_program_set_uniform_1ui64v, uint64_t>>},
    {"uniform_1ui64v", body<uniform_array<tve_gpu_program_set_uniform_1ui64v, uint64_t>>},
    {"uniform1ui64", in_window<tve_gpu_program_set_uniform_1ui64>},
    {"uniform_1ui64", in_window<tve_gpu_program_set_uniform_1ui64>},
    {"uniform_1ui64_bindless_texture", in_window<tve_gpu_program_set_uniform_1ui64_bindless_texture>},
    {"uniform_subroutine", in_window<tve_gpu_program_set_uniform_subroutine>},
    {"uniform4i_array", in_window<TVE_C_GpuProgram_Set_Uniform_4iv, param<4, Ins<4>>, param<5, Fixed<1>>>},
    {"uniform4f_array", in_window<TVE_C_GpuProgram_Set_Uniform_4fv, param<4, Ins<4>>, param<5, Fixed<1>>>},
    {"upload_uniforms", in_window<tve_gpu_program_upload_uniforms>},
    {"vk_create_from_spirv_module_file", in_window<tve_gpu_program_create_from_spirv_module_file>},
    {"vk_create_from_spirv_module_zip", entry<vk_create_from_spirv_module_zip>},
    {"vk_create_from_smolv_module_file", in_window<tve_gpu_program_create_from_smolv_module_file>},
    {"vk_create_mesh_task_from_spirv_module_file", in_window<tve_gpu_program_mesh_task_create_from_spirv_module_file>},
    {"vk_create_mesh_task_from_spirv_module_zip", entry<vk_create_mesh_task_from_spirv_module_zip>},
    {"vk_create_raytracing_from_spirv_module_file", entry<vk_create_raytracing_from_spirv_module_file>},
    {"vk_add_spirv_module_file", in_window<tve_gpu_program_vk_add_spirv_module_file, result, sizes<5>>},
    {"vk_add_spirv_module_zip", in_window<tve_gpu_program_vk_add_spirv_module_zip, result, sizes<6>>},
    {"_stop_dump_", _stop_dump_},
    {"update_mvp_matrix", in_window<TVE_C_GpuProgram_Update_MVP_Matrix>},
    {"update_modelviewproj_matrices", in_window<TVE_C_GpuProgram_Update_Model_View_Proj_Matrices>},
    {"uniform1i_ptr", entry<TVE_C_GpuProgram_Set_Uniform_1i_ptr>},
    {"uniform1f_ptr", entry<TVE_C_GpuProgram_Set_Uniform_1f_ptr>},
    {"uniform2f_ptr", entry<tve_gpu_program_set_uniform2f_ptr>},
    {"uniform3f_ptr", entry<tve_gpu_program_set_uniform3f_ptr>},
    {"uniform4f_ptr", entry<TVE_C_GpuProgram_Set_Uniform_4f_ptr>},
    {"bind_ptr", entry<TVE_C_GpuProgram_Activate_ptr>},
    {"unbind_ptr", entry<TVE_C_GpuProgram_Deactivate_ptr>},
    {"activate_ptr", entry<TVE_C_GpuProgram_Activate_ptr>},
    {"deactivate_ptr", entry<TVE_C_GpuProgram_Deactivate_ptr>},
    {"run_compute_ptr", entry<TVE_C_GpuProgram_RunCompute_ptr, sizes<3, 4, 5>>},
    {"update_modelviewproj_matrices_ptr", entry<TVE_C_GpuProgram_Update_Model_View_Proj_Matrices_ptr>},
    {"update_mvp_matrix_ptr", entry<TVE_C_GpuProgram_Update_MVP_Matrix_ptr>},
};

}  // namespace

const ScriptLibrary LuaLibTveGpuProgram{"gpu_program", kEntries};

}  // namespace tve
