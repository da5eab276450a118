#include "engine/host_api/gpu_program_modules.h"

#include <cstring>
#include <memory>

#include "core/runtime/bytes.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/core/log_messages.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/gpu_program_creation.h"
#include "engine/host_api/lookup.h"

using namespace tve;
using tvc::GpuProgram;
using tvc::Renderer;
using enum tvc::GPU_SHADER_TYPE;

namespace {

struct Module {
  tvc::GPU_SHADER_TYPE stage;
  const char* source;  ///< A file name, or the text itself.
  const char* entry_point;
};

/// Whether a stage loaded; nothing when it is left out because its file cannot be had.
using Outcome = std::optional<bool>;

Outcome spirv_file(GpuProgram& program, Renderer* renderer, const Module& module) {
  return program.spirv_shader_module_load_from_file(renderer, module.stage, module.source, module.entry_point);
}

Outcome smolv_file(GpuProgram& program, Renderer* renderer, const Module& module) {
  size_t size = 0;
  const std::unique_ptr<unsigned char[]> bytes(GpuProgram::smolv_file_to_spirv_memory(module.source, &size));
  if (!bytes) return std::nullopt;
  return program.spirv_shader_module_load_from_memory(renderer, module.stage, bytes.get(), size, module.entry_point,
                                                      module.source);
}

/// A module that is not there is most often one that was never compiled from its GLSL text: the line says where it
/// was looked for, and how to make it. It reaches the console, and the stress test's list of missing files.
void name_missing_module(const GpuProgram& program, const char* file) {
  std::string_view text = file;
  if (text.ends_with(".spv")) text.remove_suffix(4);
  const std::string line = with_core([&](Core3D& core) {
    const DemoFiles& files = core.demo_files();
    const char* archive = files.get_main_scene_zip_filename();
    const std::string path = files.find_on_disk(file, false);
    const std::string where =
        archive ? tvc::utils::format("neither in the archive %s nor at %s", archive, path.c_str()) : "not at " + path;
    return tvc::utils::format(
        "GPU program %s - the SPIR-V module %s is missing: it is %s. Compile it from its GLSL text first, as README "
        "says: glslangValidator -V -o %s %.*s",
        program.get_name(), file, where.c_str(), file, static_cast<int>(text.size()), text.data());
  });
  with_core([&](Core3D& core) { core.log_messages().add(LogMessages::List::kMissingFile, line); });
  tvc::tracef_error("%s", line.c_str());
}

auto spirv_in(const char* zip) {
  return [zip](GpuProgram& program, Renderer* renderer, const Module& module) -> Outcome {
    // The demo's own files are looked for as scene nodes look for theirs: in its folder and in its archive.
    const bool own = tvc::utils::is_empty(zip) || zip == DemoFiles::kMainZip;
    const auto bytes = own ? read_demo_file(module.source, false) : read_demo_zip_entry(zip, module.source);
    if (!bytes) {
      name_missing_module(program, module.source);
      return std::nullopt;
    }
    return program.spirv_shader_module_load_from_memory(renderer, module.stage, bytes->data(), bytes->size(),
                                                        module.entry_point, module.source);
  };
}

Outcome hlsl_file(GpuProgram& program, Renderer* renderer, const Module& module) {
  return program.d3d_load_from_file(renderer, module.stage, module.source, module.entry_point);
}

Outcome hlsl_text(GpuProgram& program, Renderer* renderer, const Module& module) {
  return program.d3d_shader_load_from_memory(renderer, module.stage, module.source, std::strlen(module.source),
                                             module.entry_point);
}

/// Tries every stage, so that all errors are reported at once. Leaving all of them out is a failure.
template <typename Load>
int create(int window, int* program, const char* name, Load load, std::initializer_list<Module> modules) {
  return create_program(window, program, name, Naming::kProgramAndNode, [&](NewProgram& made) {
    int named = 0, loaded = 0, failed = 0;
    for (const Module& module : modules) {
      if (tvc::utils::is_empty(module.source)) continue;
      ++named;
      if (const Outcome outcome = load(made.program, made.renderer, module)) ++(*outcome ? loaded : failed);
    }
    if (failed > 0 || (named > 0 && loaded == 0)) return false;
    made.program.set_valid_state(true);
    keep_sources(made);
    return true;
  });
}

/// Adds the module as the stage it names, which must be one that a module can be. A refusal names `entry`.
template <typename Load>
int add(const char* entry, int window, int program, Load load, const Module& module) {
  if (module.stage < GPU_SHADER_VERTEX || module.stage > GPU_SHADER_INTERSECTION) {
    tvc::tracef_warning("%s refused: stage %d is none of the module stages %d to %d", entry, module.stage,
                        GPU_SHADER_VERTEX, GPU_SHADER_INTERSECTION);
    return 0;
  }
  if (tvc::utils::is_empty(module.source)) return 0;
  return with<GpuProgram>(
      window, program, [&](GpuProgram& p, Window3D& w) { return load(p, w.get_renderer(), module).value_or(false); });
}

}  // namespace

int tve_gpu_program_create_from_spirv_module_file(int window, int* program, const char* name, const char* vertex,
                                                  const char* vertex_entry, const char* pixel, const char* pixel_entry,
                                                  const char* geometry, const char* geometry_entry,
                                                  const char* tess_control, const char* tess_control_entry,
                                                  const char* tess_eval, const char* tess_eval_entry,
                                                  const char* compute, const char* compute_entry) {
  return create(window, program, name, spirv_file,
                {{GPU_SHADER_VERTEX, vertex, vertex_entry},
                 {GPU_SHADER_PIXEL, pixel, pixel_entry},
                 {GPU_SHADER_GEOMETRY, geometry, geometry_entry},
                 {GPU_SHADER_TESS_CONTROL, tess_control, tess_control_entry},
                 {GPU_SHADER_TESS_EVAL, tess_eval, tess_eval_entry},
                 {GPU_SHADER_COMPUTE, compute, compute_entry}});
}

int tve_gpu_program_mesh_task_create_from_spirv_module_file(int window, int* program, const char* name,
                                                            const char* mesh, const char* mesh_entry, const char* task,
                                                            const char* task_entry, const char* pixel,
                                                            const char* pixel_entry) {
  return create(window, program, name, spirv_file,
                {{GPU_SHADER_MESH, mesh, mesh_entry},
                 {GPU_SHADER_TASK, task, task_entry},
                 {GPU_SHADER_PIXEL, pixel, pixel_entry}});
}

int tve_gpu_program_create_from_spirv_module_file_zip(int window, int* program, const char* name, const char* zip,
                                                      const char* vertex, const char* vertex_entry, const char* pixel,
                                                      const char* pixel_entry, const char* geometry,
                                                      const char* geometry_entry, const char* tess_control,
                                                      const char* tess_control_entry, const char* tess_eval,
                                                      const char* tess_eval_entry, const char* compute,
                                                      const char* compute_entry) {
  return create(window, program, name, spirv_in(zip),
                {{GPU_SHADER_VERTEX, vertex, vertex_entry},
                 {GPU_SHADER_PIXEL, pixel, pixel_entry},
                 {GPU_SHADER_GEOMETRY, geometry, geometry_entry},
                 {GPU_SHADER_TESS_CONTROL, tess_control, tess_control_entry},
                 {GPU_SHADER_TESS_EVAL, tess_eval, tess_eval_entry},
                 {GPU_SHADER_COMPUTE, compute, compute_entry}});
}

int tve_gpu_program_mesh_task_create_from_spirv_module_zip(int window, int* program, const char* name, const char* zip,
                                                           const char* mesh, const char* mesh_entry, const char* task,
                                                           const char* task_entry, const char* pixel,
                                                           const char* pixel_entry) {
  return create(window, program, name, spirv_in(zip),
                {{GPU_SHADER_MESH, mesh, mesh_entry},
                 {GPU_SHADER_TASK, task, task_entry},
                 {GPU_SHADER_PIXEL, pixel, pixel_entry}});
}

int tve_gpu_program_create_from_smolv_module_file(int window, int* program, const char* name, const char* vertex,
                                                  const char* vertex_entry, const char* pixel, const char* pixel_entry,
                                                  const char* geometry, const char* geometry_entry,
                                                  const char* tess_control, const char* tess_control_entry,
                                                  const char* tess_eval, const char* tess_eval_entry,
                                                  const char* compute, const char* compute_entry) {
  return create(window, program, name, smolv_file,
                {{GPU_SHADER_VERTEX, vertex, vertex_entry},
                 {GPU_SHADER_PIXEL, pixel, pixel_entry},
                 {GPU_SHADER_GEOMETRY, geometry, geometry_entry},
                 {GPU_SHADER_TESS_CONTROL, tess_control, tess_control_entry},
                 {GPU_SHADER_TESS_EVAL, tess_eval, tess_eval_entry},
                 {GPU_SHADER_COMPUTE, compute, compute_entry}});
}

int tve_gpu_program_mesh_task_create_from_smolv_module_file(int window, int* program, const char* name,
                                                            const char* mesh, const char* mesh_entry, const char* task,
                                                            const char* task_entry, const char* pixel,
                                                            const char* pixel_entry) {
  return create(window, program, name, smolv_file,
                {{GPU_SHADER_MESH, mesh, mesh_entry},
                 {GPU_SHADER_TASK, task, task_entry},
                 {GPU_SHADER_PIXEL, pixel, pixel_entry}});
}

int tve_gpu_program_raytracing_create_from_spirv_module_file(
    int window, int* program, const char* name, const char* ray_generation, const char* ray_generation_entry,
    const char* any_hit, const char* any_hit_entry, const char* closest_hit, const char* closest_hit_entry,
    const char* miss, const char* miss_entry, const char* intersection, const char* intersection_entry) {
  return create(window, program, name, spirv_file,
                {{GPU_SHADER_RAY_GENERATION, ray_generation, ray_generation_entry},
                 {GPU_SHADER_ANY_HIT, any_hit, any_hit_entry},
                 {GPU_SHADER_CLOSEST_HIT, closest_hit, closest_hit_entry},
                 {GPU_SHADER_MISS, miss, miss_entry},
                 {GPU_SHADER_INTERSECTION, intersection, intersection_entry}});
}

int tve_gpu_program_d3d_create_from_file(int window, int* program, const char* name, const char* vertex,
                                         const char* vertex_entry, const char* pixel, const char* pixel_entry,
                                         const char* geometry, const char* geometry_entry, const char* tess_control,
                                         const char* tess_control_entry, const char* tess_eval,
                                         const char* tess_eval_entry, const char* compute, const char* compute_entry) {
  return create(window, program, name, hlsl_file,
                {{GPU_SHADER_VERTEX, vertex, vertex_entry},
                 {GPU_SHADER_PIXEL, pixel, pixel_entry},
                 {GPU_SHADER_GEOMETRY, geometry, geometry_entry},
                 {GPU_SHADER_TESS_CONTROL, tess_control, tess_control_entry},
                 {GPU_SHADER_TESS_EVAL, tess_eval, tess_eval_entry},
                 {GPU_SHADER_COMPUTE, compute, compute_entry}});
}

int tve_gpu_program_d3d_create_from_memory(int window, int* program, const char* name, const char* vertex,
                                           const char* vertex_entry, const char* pixel, const char* pixel_entry,
                                           const char* geometry, const char* geometry_entry, const char* tess_control,
                                           const char* tess_control_entry, const char* tess_eval,
                                           const char* tess_eval_entry, const char* compute,
                                           const char* compute_entry) {
  return create(window, program, name, hlsl_text,
                {{GPU_SHADER_VERTEX, vertex, vertex_entry},
                 {GPU_SHADER_PIXEL, pixel, pixel_entry},
                 {GPU_SHADER_GEOMETRY, geometry, geometry_entry},
                 {GPU_SHADER_TESS_CONTROL, tess_control, tess_control_entry},
                 {GPU_SHADER_TESS_EVAL, tess_eval, tess_eval_entry},
                 {GPU_SHADER_COMPUTE, compute, compute_entry}});
}

int tve_gpu_program_vk_add_spirv_module_file(int window, int program, const char* path, const char* entry_point,
                                             int stage) {
  return add(__func__, window, program, spirv_file, {tvc::GPU_SHADER_TYPE(stage), path, entry_point});
}

int tve_gpu_program_vk_add_spirv_module_zip(int window, const char* zip, int program, const char* file,
                                            const char* entry_point, int stage) {
  return add(__func__, window, program, spirv_in(zip), {tvc::GPU_SHADER_TYPE(stage), file, entry_point});
}
