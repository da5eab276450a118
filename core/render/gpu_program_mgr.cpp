#include "core/render/gpu_program_mgr.h"

#include <algorithm>
#include <cstring>

#include "core/render/renderer.h"
#include "core/render/shader_files.h"
#include "core/render/smolv.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

/// One text, path or module for each stage; empty for a stage that is left out.
using Stages = std::array<std::string_view, kNumGlslStages>;
using Paths = GpuProgramMgr::StagePaths;
using Files = std::array<std::string, kNumGlslStages>;

constexpr GPU_SHADER_TYPE kPipelineOrder[kNumGlslStages] = {
    GPU_SHADER_VERTEX, GPU_SHADER_TESS_CONTROL, GPU_SHADER_TESS_EVAL, GPU_SHADER_GEOMETRY,
    GPU_SHADER_PIXEL,  GPU_SHADER_COMPUTE,      GPU_SHADER_MESH,      GPU_SHADER_TASK,
};

/// A program that has stages is linked as soon as they are built: one whose link fails is a failed program, with the
/// driver's line, as one whose stage does not compile, and not a program that fails at every draw.
bool links(Renderer* renderer, GpuProgram& program) {
  GpuProgramData& data = *program.get_data_ptr();
  return std::ranges::none_of(data.stages, &GpuProgramStage::loaded) || (renderer && renderer->gpu_program_link(&data));
}

/// What every initialisation does around its `load`.
template <typename Load>
bool init_program(GpuProgramMgr& manager, Renderer* renderer, GpuProgram* program, const char* name, Load load) {
  if (!program) return false;
  program->set_name(name);
  program->set_valid_state(load() && links(renderer, *program));
  manager.add_gpu_program(program);
  return program->is_valid();
}

template <typename Sources, typename LoadStage>
bool load_stages(const Sources& sources, LoadStage load_stage) {
  bool loaded = true;
  for (GPU_SHADER_TYPE stage : kPipelineOrder) {
    if (!sources[stage].empty()) loaded = load_stage(stage, std::string_view(sources[stage])) && loaded;
  }
  return loaded;
}

/// `origins`, where given, are the files that the texts come from, for a refusal to name.
template <typename Sources>
bool load_texts(const GpuProgramMgr& manager, Renderer* renderer, GpuProgram& program, const Sources& texts,
                const Paths* origins = nullptr) {
  // The stages are checked side by side, and each is compiled once its checks have ended.
  for (std::size_t stage = 0; stage < texts.size(); ++stage) {
    const auto type = GPU_SHADER_TYPE(stage);
    if (std::string_view(texts[stage]).empty()) continue;
    program.shader_set_glsl_version(manager.gpu_program_get_glsl_version(type), type);
    program.shader_judge_soon(renderer, type, std::string_view(texts[stage]).data(),
                              std::string_view(texts[stage]).size());
  }
  return load_stages(texts, [&](GPU_SHADER_TYPE stage, std::string_view text) {
    program.shader_set_glsl_version(manager.gpu_program_get_glsl_version(stage), stage);
    return program.shader_load_from_memory(renderer, stage, text.data(), text.size(),
                                           origins ? (*origins)[stage] : nullptr);
  });
}

/// `origins`, where given, are the files that the modules come from, for a refusal to name.
template <typename Sources>
bool load_modules(Renderer* renderer, GpuProgram& program, const Sources& modules, const Paths* origins = nullptr) {
  return load_stages(modules, [&](GPU_SHADER_TYPE stage, std::string_view module) {
    return program.gl_spirv_shader_load_from_memory(renderer, stage, as_bytes(module).data(), module.size(),
                                                    origins ? (*origins)[stage] : nullptr);
  });
}

Files read_files(const GpuProgram& program, const Paths& paths) {
  Files files;
  for (std::size_t i = 0; i < paths.size(); ++i) files[i] = read_shader_file(program.get_name(), paths[i]).value_or("");
  return files;
}

Files read_smolv_files(const GpuProgram& program, const Paths& paths) {
  Files files = read_files(program, paths);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (files[i].empty()) continue;
    const std::optional<Bytes> spirv = smolv::decode(as_bytes(files[i]));
    if (!spirv) tracef_warning("GPU program %s - the shader file %s is no valid SMOL-V.", program.get_name(), paths[i]);
    files[i] = spirv ? as_text(*spirv) : "";
  }
  return files;
}

std::string_view module_of(const unsigned char* bytes, std::size_t size) { return bytes ? as_text({bytes, size}) : ""; }

}  // namespace

GpuProgramMgr* GpuProgramMgr::get() {
  // Never destroyed: programs may still be released while the process ends.
  static auto* const manager = new GpuProgramMgr;
  return manager;
}

GpuProgram* GpuProgramMgr::create_gpu_program(const char* name) {
  auto* program = new GpuProgram;
  program->set_name(name);
  add_gpu_program(program);
  return program;
}

bool GpuProgramMgr::add_gpu_program(GpuProgram* program) { return add_resource(program); }

bool GpuProgramMgr::gpu_program_set_glsl_version(const char* text, GPU_SHADER_TYPE stage) {
  if (!text || static_cast<std::size_t>(stage) >= version_lines_.size()) return false;
  version_lines_[stage] = text;
  return true;
}

const char* GpuProgramMgr::gpu_program_get_glsl_version(GPU_SHADER_TYPE stage) const {
  return static_cast<std::size_t>(stage) < version_lines_.size() ? version_lines_[stage].c_str() : nullptr;
}

GpuProgram* GpuProgramMgr::create_gpu_program_from_file(Renderer* renderer, const char* path, const char* name) {
  GpuProgram* program = create_gpu_program(name);
  init_gpu_program_from_file(renderer, program, path, name);
  return program;
}

GpuProgram* GpuProgramMgr::create_gpu_program_from_memory(Renderer* renderer, const char* text, std::size_t length,
                                                          const char* name) {
  GpuProgram* program = create_gpu_program(name);
  init_gpu_program_from_memory(renderer, program, text, length, name);
  return program;
}

GpuProgram* GpuProgramMgr::create_gpu_program_from_shaders(Renderer* renderer, const char* vertex, const char* pixel,
                                                           const char* geometry, const char* tess_control,
                                                           const char* tess_eval, const char* compute,
                                                           const char* name) {
  GpuProgram* program = create_gpu_program(name);
  init_gpu_program_from_shaders(renderer, program, vertex, pixel, geometry, tess_control, tess_eval, compute, name);
  return program;
}

GpuProgram* GpuProgramMgr::create_gpu_program_from_effect(Renderer* renderer, const char* text, const char* name) {
  GpuProgram* program = create_gpu_program(name);
  init_gpu_program_from_effect(renderer, program, text, name);
  return program;
}

bool GpuProgramMgr::init_gpu_program_from_file(Renderer* renderer, GpuProgram* program, const char* path,
                                               const char* name) {
  return init_program(*this, renderer, program, name, [&] { return program->load_from_file(renderer, path); });
}

bool GpuProgramMgr::init_gpu_program_from_memory(Renderer* renderer, GpuProgram* program, const char* text,
                                                 std::size_t length, const char* name, const char* file) {
  return init_program(*this, renderer, program, name,
                      [&] { return program->load_from_memory(renderer, text, length, file); });
}

bool GpuProgramMgr::init_gpu_program_from_shaders(Renderer* renderer, GpuProgram* program, const char* vertex,
                                                  const char* pixel, const char* geometry, const char* tess_control,
                                                  const char* tess_eval, const char* compute, const char* name) {
  return init_gpu_program_from_shaders_v2(renderer, program, vertex, pixel, geometry, tess_control, tess_eval, compute,
                                          nullptr, nullptr, name);
}

bool GpuProgramMgr::init_gpu_program_from_shaders_v2(Renderer* renderer, GpuProgram* program, const char* vertex,
                                                     const char* pixel, const char* geometry, const char* tess_control,
                                                     const char* tess_eval, const char* compute, const char* mesh,
                                                     const char* task, const char* name) {
  using utils::view;
  const Stages texts = {view(vertex),    view(pixel),   view(geometry), view(tess_control),
                        view(tess_eval), view(compute), view(mesh),     view(task)};
  return init_program(*this, renderer, program, name, [&] { return load_texts(*this, renderer, *program, texts); });
}

bool GpuProgramMgr::init_gpu_program_from_read_shaders(Renderer* renderer, GpuProgram* program, const StagePaths& texts,
                                                       const StagePaths& files, const char* name) {
  Stages views;
  std::ranges::transform(texts, views.begin(), utils::view);
  return init_program(*this, renderer, program, name,
                      [&] { return load_texts(*this, renderer, *program, views, &files); });
}

bool GpuProgramMgr::init_gpu_program_from_gl_spirv_shaders(
    Renderer* renderer, GpuProgram* program, const unsigned char* vertex, std::size_t vertex_size,
    const unsigned char* pixel, std::size_t pixel_size, const unsigned char* geometry, std::size_t geometry_size,
    const unsigned char* tess_control, std::size_t tess_control_size, const unsigned char* tess_eval,
    std::size_t tess_eval_size, const unsigned char* compute, std::size_t compute_size, const unsigned char* mesh,
    std::size_t mesh_size, const unsigned char* task, std::size_t task_size, const char* name) {
  const Stages modules = {module_of(vertex, vertex_size),       module_of(pixel, pixel_size),
                          module_of(geometry, geometry_size),   module_of(tess_control, tess_control_size),
                          module_of(tess_eval, tess_eval_size), module_of(compute, compute_size),
                          module_of(mesh, mesh_size),           module_of(task, task_size)};
  return init_program(*this, renderer, program, name, [&] { return load_modules(renderer, *program, modules); });
}

bool GpuProgramMgr::init_gpu_program_from_shader_files(Renderer* renderer, GpuProgram* program, const char* name,
                                                       const char* vertex, const char* pixel, const char* geometry,
                                                       const char* tess_control, const char* tess_eval,
                                                       const char* compute) {
  return init_gpu_program_from_shader_files_v2(renderer, program, name, vertex, pixel, geometry, tess_control,
                                               tess_eval, compute, nullptr, nullptr);
}

bool GpuProgramMgr::init_gpu_program_from_shader_files_v2(Renderer* renderer, GpuProgram* program, const char* name,
                                                          const char* vertex, const char* pixel, const char* geometry,
                                                          const char* tess_control, const char* tess_eval,
                                                          const char* compute, const char* mesh, const char* task) {
  const Paths paths = {vertex, pixel, geometry, tess_control, tess_eval, compute, mesh, task};
  return init_program(*this, renderer, program, name,
                      [&] { return load_texts(*this, renderer, *program, read_files(*program, paths), &paths); });
}

bool GpuProgramMgr::init_gpu_program_from_gl_spirv_shader_files(Renderer* renderer, GpuProgram* program,
                                                                const char* name, const char* vertex, const char* pixel,
                                                                const char* geometry, const char* tess_control,
                                                                const char* tess_eval, const char* compute,
                                                                const char* mesh, const char* task) {
  const Paths paths = {vertex, pixel, geometry, tess_control, tess_eval, compute, mesh, task};
  return init_program(*this, renderer, program, name,
                      [&] { return load_modules(renderer, *program, read_files(*program, paths), &paths); });
}

bool GpuProgramMgr::init_gpu_program_from_gl_smolv_shader_files(Renderer* renderer, GpuProgram* program,
                                                                const char* name, const char* vertex, const char* pixel,
                                                                const char* geometry, const char* tess_control,
                                                                const char* tess_eval, const char* compute,
                                                                const char* mesh, const char* task) {
  const Paths paths = {vertex, pixel, geometry, tess_control, tess_eval, compute, mesh, task};
  return init_program(*this, renderer, program, name,
                      [&] { return load_modules(renderer, *program, read_smolv_files(*program, paths), &paths); });
}

bool GpuProgramMgr::init_gpu_program_from_effect(Renderer* renderer, GpuProgram* program, const char* text,
                                                 const char* name) {
  return text && init_program(*this, renderer, program, name, [&] {
           return program->shader_load_from_memory(renderer, GPU_SHADER_D3D_EFFECT, text, std::strlen(text));
         });
}

}  // namespace tvc
