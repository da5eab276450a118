#include "engine/host_api/gpu_program_sources.h"

#include <algorithm>
#include <cstring>

#include "core/render/gpu_program_mgr.h"
#include "engine/core/demo_files.h"
#include "engine/core/live_coding.h"
#include "engine/core/scene_node_gpu_program.h"
#include "engine/core/shader_sources.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/gpu_program_creation.h"
#include "engine/host_api/renderer_lookup.h"

using namespace tve;
using tvc::GpuProgram;
using tvc::Renderer;

namespace {

constexpr std::string_view kStageNames[tvc::kNumGlslStages] = {"vertex",    "pixel",   "geometry", "tess_control",
                                                               "tess_eval", "compute", "mesh",     "task"};

tvc::GPU_SHADER_TYPE stage_named(std::string_view name) {
  const auto* found = std::ranges::find(kStageNames, name);
  return found == std::end(kStageNames) ? tvc::GPU_SHADER_VERTEX : tvc::GPU_SHADER_TYPE(found - kStageNames);
}

/// `action(SceneNodeGpuProgram&)` or `action(SceneNodeGpuProgram&, Window3D&)`.
template <typename Action>
int with_node(int window, int program, Action action) {
  Window3D* found = find_window(window);
  return detail::act(
      action, found ? node_cast<SceneNodeGpuProgram>(found->fetch_scene_node_from_cache(program)) : nullptr, found);
}

/// `action(SceneNodeGpuProgram&)`, whichever window the program belongs to.
template <typename Action>
int with_node(int program, Action action) {
  auto* node = node_cast<SceneNodeGpuProgram>(Kernel::get()->find_scene_node(program));
  return detail::act(action, node, node);
}

const SceneNode* program_at(size_t index) {
  const SceneData* scene = Kernel::get()->get_scene_data();
  return scene ? scene->at<SceneNodeGpuProgram>(index) : nullptr;
}

/// Only for use while a window exists.
Core3D& core() { return *Kernel::get()->get_core3d(); }

/// `file` names the file that the text was read from, or is null.
int compile_stage(int window, int program, int stage, const std::string& text, const char* file) {
  Renderer* renderer = find_renderer(window);
  return renderer && with<GpuProgram>(window, program, [&](GpuProgram& p) {
           const auto type = tvc::GPU_SHADER_TYPE(stage);
           if (tvc::GpuProgramStage* slot = p.get_data_ptr()->get_stage(type)) slot->refused = false;
           const int compiled =
               renderer->gpu_program_load_shader_from_memory(p.get_data_ptr(), type, text.c_str(), text.size());
           if (!compiled) p.report_text_failure(type, file);
           return compiled;
         });
}

/// Compiles the text that `read(GpuProgramStage&, const SceneNodeGpuProgram&)` puts together from a stage's files, and
/// has the scene node remember them.
template <typename Read>
int add_stage(int window, int program, const char* file, const char* version, const char* common, int stage,
              Read read) {
  return file && with_node(window, program, [&](SceneNodeGpuProgram& node) {
           GpuProgramStage files;
           files.filename = file;
           files.glsl_version = tvc::utils::view(version);
           files.common_filename = tvc::utils::view(common);
           files.absolute_path = true;
           const std::optional<std::string> text = read(files, node);
           if (!text) return 0;

           const auto type = tvc::GPU_SHADER_TYPE(stage);
           node.set_shader_filename(file, true, type);
           node.set_shader_glsl_version(version, type);
           node.set_shader_common_filename(common, type);
           node.update_source_code_checksum(text->c_str(), text->size(), type);
           return compile_stage(window, program, stage, *text + '\n', file);
         });
}

}  // namespace

int tve_gpu_program_add_shader_from_buffer(int window, int program, const char* buffer, size_t size, int stage) {
  return can_read(buffer, size) &&
         compile_stage(window, program, stage, std::string(buffer, strnlen(buffer, size)), nullptr);
}

int tve_gpu_program_add_shader_from_file(int window, int program, const char* path, const char* version_line,
                                         const char* common_path, int stage) {
  return add_stage(window, program, path, version_line, common_path, stage,
                   [](GpuProgramStage& files, const SceneNodeGpuProgram&) {
                     return read_stage_from_disk(core().demo_files(), files, false);
                   });
}

int tve_gpu_program_add_shader_from_zip_file(int window, int program, const char* zip, const char* file,
                                             const char* version_line, const char* common_file, int stage) {
  return zip &&
         add_stage(window, program, file, version_line, common_file, stage,
                   [&](const GpuProgramStage& files, const SceneNodeGpuProgram& node) {
                     return read_stage(files, [&](const std::string& name) {
                       return read_zipped_shader(*tvc::node_cast<GpuProgram>(node.get_TVC_node()), zip, name.c_str());
                     });
                   });
}

int tve_gpu_program_set_glsl_version(const char* line, const char* stage_name) {
  return stage_name && tvc::GpuProgramMgr::get()->gpu_program_set_glsl_version(line, stage_named(stage_name));
}

int tve_gpu_program_set_max_compiler_threads(int window, unsigned count) {
  return call<&Renderer::gpu_program_set_max_compiler_threads>(window, count);
}

int tve_gpu_program_update_from_file(int window, int program, const char* path, bool absolute, const char* stage_name) {
  return stage_name && with_node(window, program, [&](SceneNodeGpuProgram& node, Window3D& w) {
           const tvc::GPU_SHADER_TYPE stage = stage_named(stage_name);
           node.set_shader_filename(path, absolute, stage);
           return core().live_coding().update_gpu_program_from_file(&node, stage, w.get_elapsed_time(), true);
         });
}

int tve_gpu_program_update_from_memory(int window, int program, const char* text, const char* stage_name) {
  return stage_name && with_node(window, program, [&](SceneNodeGpuProgram& node) {
           return core().live_coding().update_gpu_program_shader_from_memory(&node, stage_named(stage_name), text);
         });
}

int tve_gpu_program_set_livecoding_state(int program, int stage, bool state) {
  return with_node(program, [&](SceneNodeGpuProgram& node) {
    if (GpuProgramStage* found = node.find_stage(tvc::GPU_SHADER_TYPE(stage))) found->livecoding = state;
  });
}

int tve_gpu_program_enable_livecoding(int program, bool state) {
  return with_node(program, [&](SceneNodeGpuProgram& node) { node.enable_livecoding(state); });
}

int tve_gpu_program_get_shader_info_log(int window, int program, const char* stage_name, char* log, size_t max_length) {
  return !tvc::utils::is_empty(stage_name) &&
         tve_gpu_program_get_shader_info_log_v2(window, program, stage_named(stage_name), log, max_length);
}

int tve_gpu_program_get_shader_info_log_v2(int window, int program, int stage, char* log, size_t max_length) {
  return log && with<GpuProgram>(window, program, [&](GpuProgram& p) {
           put_text(log, p.get_data_ptr()->get_shader_info_log(tvc::GPU_SHADER_TYPE(stage)), max_length + 1);
         });
}

int tve_gpu_program_get_info_log(int window, int program, char* log, size_t max_length) {
  return log && with<GpuProgram>(window, program, [&](GpuProgram& p) {
           put_text(log, call<&Renderer::gpu_program_get_info_log>(window, p.get_data_ptr()), max_length + 1);
         });
}

int TVE_C_GpuProgram_GetNumOf(size_t* count) {
  const SceneData* scene = Kernel::get()->get_scene_data();
  if (scene) put(count, scene->get_num_nodes(SCENE_NODE_GPU_PROGRAM));
  return scene && count;
}

int TVE_C_GpuProgram_GetId_ByIndex(size_t index, int* program) { return put_id(program, program_at(index)); }

int TVE_C_GpuProgram_GetName_ByIndex(size_t index, char* name) {
  const SceneNode* node = program_at(index);
  return node && put_text(name, node->get_name());
}

int TVE_C_GpuProgram_GetSourceCodeByShaderType(int program, int stage, char* text, size_t* length) {
  return with_node(program, [&](SceneNodeGpuProgram& node) {
    const GpuProgramStage* found = node.find_stage(tvc::GPU_SHADER_TYPE(stage));
    if (!found || found->source.empty()) return 0;
    put(length, found->source.size());
    if (text) std::ranges::copy(found->source, text);
    return 1;
  });
}
