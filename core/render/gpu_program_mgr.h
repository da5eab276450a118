#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/node/resource_mgr.h"
#include "core/render/gpu_program.h"

namespace tvc {

/// The process-wide owner of GPU programs.
///
/// Each init_ operation names the program, loads it, records the result as its valid flag and lists it, also when
/// loading failed. Each create_ operation does the same with a new program and gives it whatever the result.
/// Stages that are null or empty are left out, and so, with a warning, are stage files that cannot be read.
class GpuProgramMgr : public ResourceMgr {
 public:
  static GpuProgramMgr* get();

  /// A new, empty, listed program. A null name keeps the default one.
  GpuProgram* create_gpu_program(const char* name);
  bool add_gpu_program(GpuProgram* program);

  /// The version line that separate stage texts get (combined text gets none), for stages 0 to 7.
  bool gpu_program_set_glsl_version(const char* text, GPU_SHADER_TYPE stage);
  const char* gpu_program_get_glsl_version(GPU_SHADER_TYPE stage) const;

  GpuProgram* create_gpu_program_from_file(Renderer* renderer, const char* path, const char* name);
  GpuProgram* create_gpu_program_from_memory(Renderer* renderer, const char* text, std::size_t length,
                                             const char* name);
  GpuProgram* create_gpu_program_from_shaders(Renderer* renderer, const char* vertex, const char* pixel,
                                              const char* geometry, const char* tess_control, const char* tess_eval,
                                              const char* compute, const char* name);
  GpuProgram* create_gpu_program_from_effect(Renderer* renderer, const char* text, const char* name);

  /// From combined shader text.
  bool init_gpu_program_from_file(Renderer* renderer, GpuProgram* program, const char* path, const char* name);
  /// `file`, where given, is the one that the text was read from, which the lines of a stage that fails name.
  bool init_gpu_program_from_memory(Renderer* renderer, GpuProgram* program, const char* text, std::size_t length,
                                    const char* name, const char* file = nullptr);

  /// From one text for each stage. Every stage is tried, so that all errors are reported at once.
  bool init_gpu_program_from_shaders(Renderer* renderer, GpuProgram* program, const char* vertex, const char* pixel,
                                     const char* geometry, const char* tess_control, const char* tess_eval,
                                     const char* compute, const char* name);
  bool init_gpu_program_from_shaders_v2(Renderer* renderer, GpuProgram* program, const char* vertex, const char* pixel,
                                        const char* geometry, const char* tess_control, const char* tess_eval,
                                        const char* compute, const char* mesh, const char* task, const char* name);
  /// As init_gpu_program_from_shaders_v2, for texts read from files (from vertex to task; null for a stage without
  /// one), which the lines of a stage that fails name.
  using StagePaths = std::array<const char*, kNumGlslStages>;
  bool init_gpu_program_from_read_shaders(Renderer* renderer, GpuProgram* program, const StagePaths& texts,
                                          const StagePaths& files, const char* name);
  bool init_gpu_program_from_gl_spirv_shaders(
      Renderer* renderer, GpuProgram* program, const unsigned char* vertex, std::size_t vertex_size,
      const unsigned char* pixel, std::size_t pixel_size, const unsigned char* geometry, std::size_t geometry_size,
      const unsigned char* tess_control, std::size_t tess_control_size, const unsigned char* tess_eval,
      std::size_t tess_eval_size, const unsigned char* compute, std::size_t compute_size, const unsigned char* mesh,
      std::size_t mesh_size, const unsigned char* task, std::size_t task_size, const char* name);

  /// From one file for each stage.
  bool init_gpu_program_from_shader_files(Renderer* renderer, GpuProgram* program, const char* name, const char* vertex,
                                          const char* pixel, const char* geometry, const char* tess_control,
                                          const char* tess_eval, const char* compute);
  bool init_gpu_program_from_shader_files_v2(Renderer* renderer, GpuProgram* program, const char* name,
                                             const char* vertex, const char* pixel, const char* geometry,
                                             const char* tess_control, const char* tess_eval, const char* compute,
                                             const char* mesh, const char* task);
  bool init_gpu_program_from_gl_spirv_shader_files(Renderer* renderer, GpuProgram* program, const char* name,
                                                   const char* vertex, const char* pixel, const char* geometry,
                                                   const char* tess_control, const char* tess_eval, const char* compute,
                                                   const char* mesh, const char* task);
  bool init_gpu_program_from_gl_smolv_shader_files(Renderer* renderer, GpuProgram* program, const char* name,
                                                   const char* vertex, const char* pixel, const char* geometry,
                                                   const char* tess_control, const char* tess_eval, const char* compute,
                                                   const char* mesh, const char* task);

  /// From the text of a Direct3D effect; false with nothing done for a null text.
  bool init_gpu_program_from_effect(Renderer* renderer, GpuProgram* program, const char* text, const char* name);

 private:
  GpuProgramMgr() = default;

  std::array<std::string, kNumGlslStages> version_lines_;
};

}  // namespace tvc
