#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/math/vec.h"
#include "core/node/resource.h"
#include "core/render/gpu_program_data.h"

namespace tvc {

class Renderer;

/// A set of shader stages that a renderer compiles and links, with its uniforms and attribute names.
/// Without a renderer, loads give false, queries -1 or 0, and uniform values wait in the record's cache.
class GpuProgram : public Resource {
 public:
  static constexpr NodeType kType = NodeType::kGpuProgram;

  GpuProgram();

  GpuProgramData* get_data_ptr() { return &data_; }
  /// Whoever loads the program records here whether that worked.
  void set_valid_state(bool state) { data_.valid = state; }
  bool is_valid() const { return data_.valid; }
  const Thread& get_thread() const { return data_.get_thread(); }
  const Thread* get_thread_ptr() const { return data_.get_thread_ptr(); }

  // GLSL text. A stage that does not compile has the compiler's log written to the log.

  /// Loads combined text, in which each stage follows its marker ("[Vertex_Shader]", "[Pixel_Shader]" ...). It needs
  /// a compute stage, or a pixel stage with a vertex or mesh stage. Stops at the first stage that fails.
  /// `file` names the file that the text was read from, or is null.
  bool load_from_memory(Renderer* renderer, const char* text, std::size_t length, const char* file = nullptr);
  bool load_from_file(Renderer* renderer, const char* path);
  /// Compiles one stage, with its version line in front. The text ends at its terminator or after `length` bytes;
  /// `file` names the file that it was read from, or is null.
  bool shader_load_from_memory(Renderer* renderer, GPU_SHADER_TYPE stage, const char* text, std::size_t length,
                               const char* file = nullptr);
  bool shader_load_from_file(Renderer* renderer, GPU_SHADER_TYPE stage, const char* path);
  /// Begins, on another thread where the renderer can, the checks that shader_load_from_memory() of the same text
  /// makes with the stage's version line as it is now, so that a load of several stages checks them side by side.
  void shader_judge_soon(Renderer* renderer, GPU_SHADER_TYPE stage, const char* text, std::size_t length);
  /// The line put before every text of a stage from 0 to 7; an empty text for none.
  bool shader_set_glsl_version(const char* text, GPU_SHADER_TYPE stage);
  const char* shader_get_glsl_version(GPU_SHADER_TYPE stage);
  const char* get_shader_source_code(GPU_SHADER_TYPE stage) { return data_.get_shader_source_code(stage); }
  /// The logs of all stages, valid until the next call.
  const char* get_shaders_info_log();
  /// Logs why the renderer did not take a stage's text, from what it left in the stage: the one line of a refusal,
  /// naming the text's `file` where there is one, or the compiler's log. For those who hand the renderer a text.
  void report_text_failure(GPU_SHADER_TYPE stage, const char* file);

  // SPIR-V for OpenGL, shader modules for Vulkan, HLSL for Direct3D

  /// `origin` names the module in the line that a refusal logs: its file, or null.
  bool gl_spirv_shader_load_from_memory(Renderer* renderer, GPU_SHADER_TYPE stage, const unsigned char* bytes,
                                        std::size_t size, const char* origin = nullptr);
  bool gl_spirv_shader_load_from_file(Renderer* renderer, GPU_SHADER_TYPE stage, const char* path);
  /// `origin` as above.
  bool spirv_shader_module_load_from_memory(Renderer* renderer, GPU_SHADER_TYPE stage, const unsigned char* bytes,
                                            std::size_t size, const char* entry_point, const char* origin = nullptr);
  bool spirv_shader_module_load_from_file(Renderer* renderer, GPU_SHADER_TYPE stage, const char* path,
                                          const char* entry_point);
  bool d3d_shader_load_from_memory(Renderer* renderer, GPU_SHADER_TYPE stage, const char* text, std::size_t length,
                                   const char* entry_point);
  bool d3d_load_from_file(Renderer* renderer, GPU_SHADER_TYPE stage, const char* path, const char* entry_point);

  // SMOL-V conversions (see smolv.h). The memory forms give null on failure, else an array for the caller to
  // delete[]; `out_size` may be null.

  static bool spirv_to_smolv(const char* spirv_path, const char* smolv_path, unsigned flags);
  static bool smolv_to_spirv(const char* smolv_path, const char* spirv_path);
  static unsigned char* spirv_to_smolv_memory(const unsigned char* bytes, std::size_t size, std::size_t* out_size,
                                              unsigned flags);
  static unsigned char* smolv_to_spirv_memory(const unsigned char* bytes, std::size_t size, std::size_t* out_size);
  static unsigned char* smolv_file_to_spirv_memory(const char* path, std::size_t* out_size);

  // Use

  int bind(Renderer* renderer);
  int activate(Renderer* renderer) { return bind(renderer); }
  int unbind(Renderer* renderer);
  int deactivate(Renderer* renderer) { return unbind(renderer); }
  /// Uploads the cached values that are marked.
  int bind_uniforms(Renderer* renderer);
  int upload_uniforms(Renderer* renderer) { return bind_uniforms(renderer); }
  bool need_bind_uniforms() { return data_.need_bind_uniforms(); }
  /// Dispatches x by y by z work groups. A renderer that runs no compute work, Vulkan's, gives 0 and a warning, the
  /// first time for each program.
  int run_compute(Renderer* renderer, unsigned x, unsigned y, unsigned z);
  int run_compute_group_size(Renderer* renderer, unsigned x, unsigned y, unsigned z, unsigned size_x, unsigned size_y,
                             unsigned size_z);

  // Queries

  int get_vertex_attrib_location(Renderer* renderer, const char* name);
  int get_uniform_location(Renderer* renderer, const char* name);
  /// In bytes. The block is looked up by name when `block_index` is all ones.
  std::size_t get_uniform_block_size(Renderer* renderer, const char* block_name, unsigned block_index);
  int set_uniform_block_binding(Renderer* renderer, unsigned block_index, unsigned binding);
  int set_shader_storage_block_binding(Renderer* renderer, unsigned block_index, unsigned binding);
  int get_uniform_size_and_offset(Renderer* renderer, const char* name, int* size, int* offset);
  int get_uniform_array_stride(Renderer* renderer, const char* name, int* stride);
  /// `kind` contains "UNIFORM" or "SHADER_STORAGE"; otherwise -1.
  int get_interface_block_index(Renderer* renderer, const char* kind, const char* name);

  // Names

  void set_model_matrix_uniform_name(const char* name) { data_.set_model_matrix_uniform_name(name); }
  const char* get_model_matrix_uniform_name() const { return data_.get_model_matrix_uniform_name(); }
  void set_view_matrix_uniform_name(const char* name) { data_.set_view_matrix_uniform_name(name); }
  const char* get_view_matrix_uniform_name() const { return data_.get_view_matrix_uniform_name(); }
  void set_projection_matrix_uniform_name(const char* name) { data_.set_projection_matrix_uniform_name(name); }
  const char* get_projection_matrix_uniform_name() const { return data_.get_projection_matrix_uniform_name(); }
  void set_model_view_matrix_uniform_name(const char* name) { data_.set_model_view_matrix_uniform_name(name); }
  const char* get_model_view_matrix_uniform_name() const { return data_.get_model_view_matrix_uniform_name(); }
  void set_model_view_projection_matrix_uniform_name(const char* name) {
    data_.set_model_view_projection_matrix_uniform_name(name);
  }
  const char* get_model_view_projection_matrix_uniform_name() const {
    return data_.get_model_view_projection_matrix_uniform_name();
  }
  bool set_vertex_attrib_name(std::size_t index, const char* name) { return data_.set_vertex_attrib_name(index, name); }
  const char* get_vertex_attrib_name(std::size_t index) const { return data_.get_vertex_attrib_name(index); }
  void set_use_generic_vertex_attribs_state(bool state) { data_.set_use_generic_vertex_attribs_state(state); }
  bool get_use_generic_vertex_attribs_state() const { return data_.get_use_generic_vertex_attribs_state(); }

  // Uniforms. With a renderer the value goes at once to the program that is bound; without, into the cache, which
  // keeps only the first matrix of an array of matrices.

  void set_uniform_1i(Renderer* renderer, const char* name, int x);
  void set_uniform_2i(Renderer* renderer, const char* name, int x, int y);
  void set_uniform_3i(Renderer* renderer, const char* name, int x, int y, int z);
  void set_uniform_4i(Renderer* renderer, const char* name, int x, int y, int z, int w);
  void set_uniform_1ui(Renderer* renderer, const char* name, unsigned x);
  void set_uniform_2ui(Renderer* renderer, const char* name, unsigned x, unsigned y);
  void set_uniform_3ui(Renderer* renderer, const char* name, unsigned x, unsigned y, unsigned z);
  void set_uniform_4ui(Renderer* renderer, const char* name, unsigned x, unsigned y, unsigned z, unsigned w);
  void set_uniform_1f(Renderer* renderer, const char* name, float x);
  void set_uniform_2f(Renderer* renderer, const char* name, float x, float y);
  void set_uniform_3f(Renderer* renderer, const char* name, float x, float y, float z);
  void set_uniform_4f(Renderer* renderer, const char* name, float x, float y, float z, float w);
  void set_uniform_1d(Renderer* renderer, const char* name, double x);
  void set_uniform_2d(Renderer* renderer, const char* name, double x, double y);
  void set_uniform_3d(Renderer* renderer, const char* name, double x, double y, double z);
  void set_uniform_4d(Renderer* renderer, const char* name, double x, double y, double z, double w);
  void set_uniform_4f_v2(Renderer* renderer, const char* name, const vec4& value);
  void set_uniform_1ui64(Renderer* renderer, const char* name, std::uint64_t value);
  void set_uniform_1iv(Renderer* renderer, const char* name, const int* values, int count);
  void set_uniform_2iv(Renderer* renderer, const char* name, const int* values, int count);
  void set_uniform_3iv(Renderer* renderer, const char* name, const int* values, int count);
  void set_uniform_4iv(Renderer* renderer, const char* name, const int* values, int count);
  void set_uniform_1fv(Renderer* renderer, const char* name, const float* values, int count);
  void set_uniform_2fv(Renderer* renderer, const char* name, const vec2* values, int count);
  void set_uniform_3fv(Renderer* renderer, const char* name, const vec3* values, int count);
  void set_uniform_4fv(Renderer* renderer, const char* name, const vec4* values, int count);
  void set_uniform_1dv(Renderer* renderer, const char* name, const double* values, int count);
  void set_uniform_2dv(Renderer* renderer, const char* name, const double* values, int count);
  void set_uniform_3dv(Renderer* renderer, const char* name, const double* values, int count);
  void set_uniform_4dv(Renderer* renderer, const char* name, const double* values, int count);
  void set_uniform_1ui64v(Renderer* renderer, const char* name, const std::uint64_t* values, int count);
  void set_uniform_3x3fv(Renderer* renderer, const char* name, const float* values, int count);
  void set_uniform_4x4fv(Renderer* renderer, const char* name, const float* values, int count);
  /// Always cached; takes effect at the next bind_uniforms().
  bool set_uniform_subroutine(Renderer*, GPU_SHADER_TYPE stage, const char* uniform_name, const char* subroutine_name) {
    return data_.set_uniform_subroutine(stage, uniform_name, subroutine_name);
  }

  void set_name(const char* name) override;
  int get_renderer_id() const override { return data_.renderer_id; }
  /// Releases the GPU objects and the texts. Uniform values and attribute names stay.
  int _cleanup(Renderer* renderer) override;

 private:
  void report_compile_failure(GPU_SHADER_TYPE stage, const char* kind, const char* file = nullptr);
  /// Logs the one line that says why the module from `origin` (or null) was refused.
  void report_refusal(GPU_SHADER_TYPE stage, const char* origin, const std::string& why) const;
  /// What `load`, a step of loading a module, gives; when the memory left cannot hold the module and its check, false,
  /// with the stage unloaded and one line that names the module.
  bool within_memory(GPU_SHADER_TYPE stage, const char* origin, const std::function<bool()>& load);
  /// Whether the renderer runs compute work; says once when it does not.
  bool runs_compute(Renderer& renderer);

  GpuProgramData data_;
  std::string joined_logs_;
  bool said_no_compute_ = false;
};

}  // namespace tvc
