#include "engine/host_api/gpu_program_create.h"

#include <algorithm>

#include "core/render/gpu_program_mgr.h"
#include "core/render/renderer.h"
#include "engine/core/scene_node_gpu_program.h"
#include "engine/core/utils.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/gpu_program_creation.h"
#include "engine/host_api/lookup.h"

using namespace tve;
using tvc::GpuProgramMgr;
using tvc::kNumGlslStages;

namespace {

/// A text or a file name for each stage, from vertex to task.
using Stages = std::array<const char*, kNumGlslStages>;
/// The bytes of each stage; none for a stage that is left out.
using Codes = std::array<std::string_view, kNumGlslStages>;
using Build = bool (*)(NewProgram&, const Codes&);

template <typename Sources, typename Source>
Sources mesh_stages(Source mesh, Source task, Source pixel) {
  Sources stages{};
  stages[tvc::GPU_SHADER_MESH] = mesh;
  stages[tvc::GPU_SHADER_TASK] = task;
  stages[tvc::GPU_SHADER_PIXEL] = pixel;
  return stages;
}

std::string_view code(const char* text) { return tvc::utils::view(text); }
std::string_view code(const unsigned char* bytes, size_t size) { return bytes ? tvc::as_text({bytes, size}) : ""; }

/// The texts must be terminated.
bool build_glsl(NewProgram& made, const Codes& texts) {
  return std::apply(
      [&](auto... text) {
        return GpuProgramMgr::get()->init_gpu_program_from_shaders_v2(made.renderer, &made.program, text.data()...,
                                                                      nullptr);
      },
      texts);
}

/// Texts that were read from the files of the same stages, which the lines of a stage that fails name.
bool build_glsl_read(NewProgram& made, const std::array<std::string, kNumGlslStages>& texts, const Stages& files) {
  GpuProgramMgr::StagePaths sources;
  std::ranges::transform(texts, sources.begin(), &std::string::c_str);
  return GpuProgramMgr::get()->init_gpu_program_from_read_shaders(made.renderer, &made.program, sources, files,
                                                                  nullptr);
}

bool build_spirv(NewProgram& made, const Codes& modules) {
  const auto init = [&](auto... bytes_and_size) {
    return GpuProgramMgr::get()->init_gpu_program_from_gl_spirv_shaders(made.renderer, &made.program, bytes_and_size...,
                                                                        nullptr);
  };
  return std::apply(
      [&](auto... module) {
        return std::apply(init, std::tuple_cat(std::pair(tvc::as_bytes(module).data(), module.size())...));
      },
      modules);
}

void report_info_log(NewProgram& made) {
  const char* log = made.program.get_shaders_info_log();
  if (*log) Utils::tracef_warning("GPU program %s info log: %s", made.node.get_name(), log);
}

/// False, and the program no longer valid, when it got no stage from the files that were named.
bool check_any_file_read(NewProgram& made, const Stages& files) {
  const bool any = std::ranges::all_of(files, tvc::utils::is_empty) ||
                   std::ranges::any_of(made.program.get_data_ptr()->stages, &tvc::GpuProgramStage::loaded);
  if (!any) made.program.set_valid_state(false);
  return any;
}

int create_from_memory(int window, int* program, const char* name, Build build, const Codes& codes) {
  return create_program(window, program, name, Naming::kProgramOnly, [&](NewProgram& made) {
    const bool built = build(made, codes);
    if (built) report_info_log(made);
    return built;
  });
}

int create_from_zip(int window, int* program, const char* zip, const char* name, Build build, const Stages& files) {
  if (tvc::utils::is_empty(zip)) return 0;
  return create_program(window, program, name, Naming::kProgramOnly, [&](NewProgram& made) {
    std::array<std::string, kNumGlslStages> contents;
    Codes codes;
    for (size_t i = 0; i < files.size(); ++i)
      codes[i] = contents[i] = read_zipped_shader(made.program, zip, files[i]).value_or("");
    // The archive's GLSL texts are named by their entries, as files on disk are.
    const bool built = (build == build_glsl ? build_glsl_read(made, contents, files) : build(made, codes)) &&
                       check_any_file_read(made, files);
    if (!built)
      Utils::tracef_error("unable to create GPU program (%s) from zip archive (%s)", made.node.get_name(), zip);
    report_info_log(made);
    return built;
  });
}

/// Has the scene node remember where each GLSL stage came from, for live coding.
void keep_files(NewProgram& made, const Stages& files) {
  keep_sources(made);
  for (size_t i = 0; i < files.size(); ++i) {
    const auto stage = tvc::GPU_SHADER_TYPE(i);
    if (made.node.stages[i].source.empty()) continue;
    made.node.set_shader_filename(files[i], true, stage);
    made.node.set_shader_glsl_version(GpuProgramMgr::get()->gpu_program_get_glsl_version(stage), stage);
    const std::string text = made.program.shader_get_glsl_version(stage) + made.node.stages[i].source;
    made.node.update_source_code_checksum(text.c_str(), text.size(), stage);
  }
}

/// A program and its node from a text of all stages, which `init(NewProgram&)` builds.
template <typename Init>
int create_combined(int window, int* program, const char* name, Init init) {
  return create_program(window, program, name, Naming::kProgramAndNode, [&](NewProgram& made) {
    if (!init(made)) return false;
    keep_sources(made);
    return true;
  });
}

constexpr auto kGlslFiles = &GpuProgramMgr::init_gpu_program_from_shader_files_v2;
constexpr auto kSpirvFiles = &GpuProgramMgr::init_gpu_program_from_gl_spirv_shader_files;
constexpr auto kSmolvFiles = &GpuProgramMgr::init_gpu_program_from_gl_smolv_shader_files;

int create_from_files(int window, int* program, const char* name, decltype(kGlslFiles) init, const Stages& files) {
  return create_program(window, program, name, Naming::kProgramAndNode, [&](NewProgram& made) {
    const auto build = [&](auto... file) {
      return (GpuProgramMgr::get()->*init)(made.renderer, &made.program, nullptr, file...);
    };
    if (!std::apply(build, files) || !check_any_file_read(made, files)) return false;
    if (init == kGlslFiles) keep_files(made, files);
    return true;
  });
}

}  // namespace

int TVE_C_GpuProgram_Create(int window, int* program, const char* name, const char* vertex, const char* pixel,
                            const char* geometry, const char* tess_control, const char* tess_eval,
                            const char* compute) {
  return create_from_memory(
      window, program, name, build_glsl,
      {code(vertex), code(pixel), code(geometry), code(tess_control), code(tess_eval), code(compute)});
}

int tve_gpu_program_mesh_task_create(int window, int* program, const char* name, const char* mesh, const char* task,
                                     const char* pixel) {
  return create_from_memory(window, program, name, build_glsl, mesh_stages<Codes>(code(mesh), code(task), code(pixel)));
}

int tve_gpu_program_create_gl_spirv(int window, int* program, const char* name, const unsigned char* vertex,
                                    size_t vertex_size, const unsigned char* pixel, size_t pixel_size,
                                    const unsigned char* geometry, size_t geometry_size,
                                    const unsigned char* tess_control, size_t tess_control_size,
                                    const unsigned char* tess_eval, size_t tess_eval_size, const unsigned char* compute,
                                    size_t compute_size) {
  return create_from_memory(
      window, program, name, build_spirv,
      {code(vertex, vertex_size), code(pixel, pixel_size), code(geometry, geometry_size),
       code(tess_control, tess_control_size), code(tess_eval, tess_eval_size), code(compute, compute_size)});
}

int tve_gpu_program_mesh_task_create_gl_spirv(int window, int* program, const char* name, const unsigned char* mesh,
                                              size_t mesh_size, const unsigned char* task, size_t task_size,
                                              const unsigned char* pixel, size_t pixel_size) {
  return create_from_memory(window, program, name, build_spirv,
                            mesh_stages<Codes>(code(mesh, mesh_size), code(task, task_size), code(pixel, pixel_size)));
}

int tve_gpu_program_create_from_zip_file(int window, int* program, const char* zip, const char* name,
                                         const char* vertex, const char* pixel, const char* geometry,
                                         const char* tess_control, const char* tess_eval, const char* compute) {
  return create_from_zip(window, program, zip, name, build_glsl,
                         {vertex, pixel, geometry, tess_control, tess_eval, compute});
}

int tve_gpu_program_mesh_task_create_from_zip_file(int window, int* program, const char* zip, const char* name,
                                                   const char* mesh, const char* task, const char* pixel) {
  return create_from_zip(window, program, zip, name, build_glsl, mesh_stages<Stages>(mesh, task, pixel));
}

int tve_gpu_program_create_from_zip_file_gl_spirv(int window, int* program, const char* zip, const char* name,
                                                  const char* vertex, const char* pixel, const char* geometry,
                                                  const char* tess_control, const char* tess_eval,
                                                  const char* compute) {
  return create_from_zip(window, program, zip, name, build_spirv,
                         {vertex, pixel, geometry, tess_control, tess_eval, compute});
}

int tve_gpu_program_mesh_task_create_from_zip_file_gl_spirv(int window, int* program, const char* zip, const char* name,
                                                            const char* mesh, const char* task, const char* pixel) {
  return create_from_zip(window, program, zip, name, build_spirv, mesh_stages<Stages>(mesh, task, pixel));
}

int tve_gpu_program_create_from_shader_files(int window, int* program, const char* name, const char* vertex,
                                             const char* pixel, const char* geometry, const char* tess_control,
                                             const char* tess_eval, const char* compute) {
  return create_from_files(window, program, name, kGlslFiles,
                           {vertex, pixel, geometry, tess_control, tess_eval, compute});
}

int tve_gpu_program_mesh_task_create_from_shader_files(int window, int* program, const char* name, const char* mesh,
                                                       const char* task, const char* pixel) {
  return create_from_files(window, program, name, kGlslFiles, mesh_stages<Stages>(mesh, task, pixel));
}

int tve_gpu_program_create_from_shader_files_gl_spirv(int window, int* program, const char* name, const char* vertex,
                                                      const char* pixel, const char* geometry, const char* tess_control,
                                                      const char* tess_eval, const char* compute) {
  return create_from_files(window, program, name, kSpirvFiles,
                           {vertex, pixel, geometry, tess_control, tess_eval, compute});
}

int tve_gpu_program_mesh_task_create_from_shader_files_gl_spirv(int window, int* program, const char* name,
                                                                const char* mesh, const char* task, const char* pixel) {
  return create_from_files(window, program, name, kSpirvFiles, mesh_stages<Stages>(mesh, task, pixel));
}

int tve_gpu_program_create_from_shader_files_gl_smolv(int window, int* program, const char* name, const char* vertex,
                                                      const char* pixel, const char* geometry, const char* tess_control,
                                                      const char* tess_eval, const char* compute) {
  return create_from_files(window, program, name, kSmolvFiles,
                           {vertex, pixel, geometry, tess_control, tess_eval, compute});
}

int tve_gpu_program_mesh_task_create_from_shader_files_gl_smolv(int window, int* program, const char* name,
                                                                const char* mesh, const char* task, const char* pixel) {
  return create_from_files(window, program, name, kSmolvFiles, mesh_stages<Stages>(mesh, task, pixel));
}

int TVE_C_GpuProgram_Create_From_File(int window, int* program, const char* path, bool absolute, const char* name) {
  if (!path) return 0;
  const auto [found, packed] = find_demo_file(path, absolute);
  if (!packed) return TVE_C_GpuProgram_Create_From_File_v2(window, program, name, found.c_str());
  const std::string_view text = tvc::as_text(*packed);
  return create_combined(window, program, name, [&](NewProgram& made) {
    return GpuProgramMgr::get()->init_gpu_program_from_memory(made.renderer, &made.program, text.data(), text.size(),
                                                              nullptr);
  });
}

int TVE_C_GpuProgram_Create_From_File_v2(int window, int* program, const char* name, const char* path) {
  return path && create_combined(window, program, name, [&](NewProgram& made) {
           return GpuProgramMgr::get()->init_gpu_program_from_file(made.renderer, &made.program, path, nullptr);
         });
}

int tve_gpu_program_create_empty(int window, int* program, const char* name) {
  SceneNode* node = nullptr;
  const int created = create_program(window, program, name, Naming::kProgramOnly, [&](NewProgram& made) {
    node = &made.node;
    if (!made.renderer || !made.renderer->gpu_program_create_empty(made.program.get_data_ptr())) {
      Utils::tracef_error("unable to create an empty GPU program (%s)", node->get_name());
      return false;
    }
    GpuProgramMgr::get()->add_gpu_program(&made.program);
    made.program.set_valid_state(true);
    return true;
  });
  if (created) node->set_compiled(false);
  return created;
}
