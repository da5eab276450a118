#include "engine/core/live_coding.h"

#include <algorithm>
#include <iterator>

#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "engine/core/core3d.h"
#include "engine/core/kmod_script.h"
#include "engine/core/run_points.h"
#include "engine/core/scene_data.h"
#include "engine/core/scene_node_gpu_program.h"
#include "engine/core/script_modules.h"
#include "engine/core/shader_sources.h"
#include "engine/core/utils.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"

namespace tve {
namespace {

constexpr size_t kCompileLogSize = 2048;

bool is_stage(GPU_SHADER_TYPE stage) { return stage >= 0 && stage < SceneNodeGpuProgram::kNumStages; }

tvc::GpuProgram* program_of(const SceneNodeGpuProgram& node) {
  return tvc::node_cast<tvc::GpuProgram>(node.get_TVC_node());
}

tvc::GpuProgramData* program_data_of(const SceneNodeGpuProgram& node) {
  tvc::GpuProgram* program = program_of(node);
  return program ? program->get_data_ptr() : nullptr;
}

}  // namespace

bool LiveCoding::update_gpu_program_shader(int id, const char* name, GPU_SHADER_TYPE stage, const char* text) {
  if (!text) return false;
  const std::string kept_name(tvc::utils::view(name).substr(0, tvc::Node::kMaxNameLength));
  const tvc::ScopedLock lock(shader_lock_);
  shader_updates_.push_back({id, kept_name, stage, text});
  return true;
}

bool LiveCoding::update_script(int id, const char* text, SCRIPT_LANGUAGE language, SCRIPT_RUN_MODE run_mode) {
  if (!text) return false;
  ScriptUpdate update{id, text, language, run_mode};
  const tvc::ScopedLock lock(script_lock_);
  const auto waiting = std::ranges::find(script_updates_, id, &ScriptUpdate::id);
  (waiting == script_updates_.end() ? script_updates_.emplace_back() : *waiting) = std::move(update);
  return true;
}

bool LiveCoding::is_script_valid(SCRIPT_LANGUAGE language, const char* text, const char* chunk_name) const {
  KmodScript* module = core_.script_modules().get_module(language);
  return module && text && module->check_script_validity(text, chunk_name, true);
}

bool LiveCoding::script_check_file_compilation(SCRIPT_LANGUAGE language, const char* path,
                                               const char* chunk_name) const {
  const auto text = path ? tvc::utils::file_text_read(path) : std::nullopt;
  return text && is_script_valid(language, text->c_str(), chunk_name);
}

bool LiveCoding::is_gpu_program_shader_valid_v2(int window_id, bool make_current, GPU_SHADER_TYPE stage,
                                                const char* text, char* log, size_t log_size, bool* refused) const {
  Window3D* window = core_.get_win3d(window_id);
  if (!window || !window->get_renderer()) return false;
  if (!is_stage(stage)) stage = tvc::GPU_SHADER_VERTEX;
  if (make_current) window->apply_ctx(true);
  const bool valid = window->get_renderer()->gpu_program_get_shader_compile_status(stage, text, log, log_size, refused);
  if (make_current) window->apply_ctx(false);
  return valid;
}

bool LiveCoding::update_gpu_program_from_file(SceneNodeGpuProgram* node, GPU_SHADER_TYPE stage, float time,
                                              bool force) {
  if (!node || !node->get_frame_update_from_file_state(stage)) return false;
  if (force) node->reset_frame_update_delay(stage, time);
  // The poll of window 0's frames leaves the check of what it reads to another thread; a script's call answers whether
  // the text compiled.
  const bool ahead = !force && CurrentWindow::get() && CurrentWindow::get() == core_.get_win3d(0);
  return (force || node->check_frame_update_delay(stage, time)) &&
         update_gpu_program_shader_from_file(node, stage, ahead);
}

bool LiveCoding::update_gpu_program_shader_from_file(SceneNodeGpuProgram* node, GPU_SHADER_TYPE stage, bool ahead) {
  GpuProgramStage* files = node ? node->find_stage(stage) : nullptr;
  if (!files || files->filename.empty()) return false;
  auto text = read_stage_from_disk(core_.demo_files(), *files, false);
  if (!text || !node->check_source_code_checksum(text->c_str(), text->size(), stage)) return false;
  Window3D* window = ahead ? core_.get_win3d(0) : nullptr;
  tvc::GlslTicket ticket;
  if (window && window->get_renderer()) ticket = window->get_renderer()->gpu_program_judge_soon(stage, text->c_str());
  if (ticket.ready()) return update_gpu_program_shader_from_memory(node, stage, text->c_str(), files->filename.c_str());
  forget_check(node->getid(), stage);
  judging_.push_back({node->getid(), stage, std::move(*text), files->filename, std::move(ticket)});
  return true;
}

void LiveCoding::forget_check(int program, GPU_SHADER_TYPE stage) {
  std::erase_if(judging_, [&](const Judging& judging) { return judging.id == program && judging.stage == stage; });
}

void LiveCoding::update_judged_gpu_programs() {
  const SceneData* scene = core_.get_scene_data();
  const auto checked = std::stable_partition(judging_.begin(), judging_.end(),
                                             [](const Judging& judging) { return !judging.ticket.ready(); });
  std::vector<Judging> ready(std::make_move_iterator(checked), std::make_move_iterator(judging_.end()));
  judging_.erase(checked, judging_.end());
  for (const Judging& judging : ready) {
    SceneNodeGpuProgram* node = scene ? scene->find<SceneNodeGpuProgram>(judging.id) : nullptr;
    if (node) update_gpu_program_shader_from_memory(node, judging.stage, judging.text.c_str(), judging.file.c_str());
  }
}

bool LiveCoding::update_gpu_program_shader_from_memory(SceneNodeGpuProgram* node, GPU_SHADER_TYPE stage,
                                                       const char* text, const char* file) {
  if (!node || !is_stage(stage) || tvc::utils::is_empty(text)) return false;
  // A text given now is newer than one of the stage's that is still being checked, which would replace it later.
  forget_check(node->getid(), stage);
  char log[kCompileLogSize] = {};
  bool refused = false;
  const bool valid = is_gpu_program_shader_valid_v2(0, false, stage, text, log, sizeof log - 1, &refused);
  node->last_stage_error = valid ? "" : log;
  tvc::GpuProgram* program = program_of(*node);
  if (program) {
    tvc::GpuProgramStage& slot = program->get_data_ptr()->stages[stage];
    slot.info_log = node->last_stage_error;
    slot.refused = refused;
  }
  if (valid) {
    update_gpu_program_shader(node->getid(), node->get_name(), stage, text);
  } else if (program) {
    // The program's own report, so that an edit is logged as a load of the same text would be.
    program->report_text_failure(stage, file);
  } else {
    Utils::tracef_error("GPU program %s - %s shader error: %s", node->get_name(),
                        SceneNodeGpuProgram::get_shader_type_string(stage), log);
  }
  node->set_shader_update_needed_state(stage, false);
  return valid;
}

/// A program's GPU objects are those of the window that made it; the layer decides only when that one has no frames.
bool LiveCoding::shows(const Window3D& window, const SceneNodeGpuProgram& node) const {
  const int owner = node.get_owner_win3d_id();
  if (owner == window.getid()) return true;
  if (node.get_layer_id() != window.get_layer_id()) return false;
  bool owner_has_frames = false;
  core_.windows().for_each([&](Window3D& other) { owner_has_frames |= other.getid() == owner && !other.is_worker(); });
  return !owner_has_frames;
}

void LiveCoding::update_all_gpu_programs_from_file(Window3D& window) {
  const SceneData* scene = core_.get_scene_data();
  if (!scene) return;
  const CurrentWindow current(&window);
  if (&window == core_.get_win3d(0)) update_judged_gpu_programs();
  const auto time = static_cast<float>(window.get_elapsed_time());
  scene->for_each<SceneNodeGpuProgram>([&](SceneNodeGpuProgram& node) {
    if (!shows(window, node) || !node.get_program_frame_update_from_file_state()) return true;
    for (int stage = 0; stage < SceneNodeGpuProgram::kNumStages; ++stage) {
      update_gpu_program_from_file(&node, static_cast<GPU_SHADER_TYPE>(stage), time, false);
    }
    return true;
  });
}

void LiveCoding::render_scene_update_gpu_programs(Window3D& window) {
  const tvc::ScopedLock lock(shader_lock_);
  std::erase_if(shader_updates_, [&](const Core3D_Message_GpuProgram& update) { return apply(update, window); });
}

bool LiveCoding::apply(const Core3D_Message_GpuProgram& update, Window3D& window) const {
  const SceneData* scene = core_.get_scene_data();
  SceneNodeGpuProgram* node = scene ? scene->find<SceneNodeGpuProgram>(update.id) : nullptr;
  if (!node) return true;
  if (!shows(window, *node)) return false;
  tvc::GpuProgramData* data = program_data_of(*node);
  if (!data) return true;
  if (!update.name.empty() && update.name != node->get_name()) node->set_name(update.name.c_str());
  if (is_stage(update.stage)) {
    window.get_renderer()->gpu_program_update_shader(data, update.stage, update.source.c_str(), update.source.size());
  }
  return true;
}

void LiveCoding::render_scene_update_scripts(Window3D& window) {
  const auto scripts_lock = lock_scripts_of(window);
  const tvc::ScopedLock lock(script_lock_);
  std::erase_if(script_updates_, [&](const ScriptUpdate& update) { return apply(update, window); });
}

bool LiveCoding::apply(const ScriptUpdate& update, Window3D& window) const {
  SceneData* scene = core_.get_scene_data();
  if (!scene) return false;
  const auto fresh = std::make_shared<SceneNodeScript>();
  fresh->set_source_code(update.source.c_str());

  if (SceneNode* node = scene->get_node(update.id)) {
    SceneNodeScript* script = node_cast<SceneNodeScript>(node);
    if (script && script->get_layer_id() != window.get_layer_id()) return false;
    if (script) script->update(fresh.get());
    return true;
  }

  fresh->setid(update.id);
  fresh->make_default_name(nullptr);
  fresh->set_language(update.language);
  fresh->set_run_mode(update.run_mode);
  fresh->get_script()->set_name(fresh->get_name());
  if (update.language == SCRIPT_LANGUAGE_LUA && window.get_layer_id() == fresh->get_layer_id()) {
    fresh->get_script()->set_script_state(window.get_lua_master_state());
  }
  scene->add_node(fresh.get());
  return true;
}

bool LiveCoding::cleanup_gpu_program_messages_list() {
  const tvc::ScopedLock lock(shader_lock_);
  shader_updates_.clear();
  judging_.clear();
  return true;
}

bool LiveCoding::cleanup_script_messages_list() {
  const tvc::ScopedLock lock(script_lock_);
  script_updates_.clear();
  return true;
}

}  // namespace tve
