#include "engine/core/scene_node_gpu_program.h"

#include <algorithm>

#include "core/runtime/files.h"
#include "engine/core/utils.h"

namespace tve {
namespace {

constexpr const char* kStageWords[SceneNodeGpuProgram::kNumStages] = {
    "vertex", "pixel", "geometry", "tessellation control", "tessellation evaluation", "compute", "mesh", "task"};

constexpr bool is_known(GPU_SHADER_TYPE stage) { return stage >= 0 && stage < SceneNodeGpuProgram::kNumStages; }

unsigned checksum_of(const char* text, unsigned length) {
  return Utils::get_buffer_checksum_v2(reinterpret_cast<const unsigned char*>(text), length);
}

int set_text(GpuProgramStage* stage, std::string GpuProgramStage::*field, const char* text) {
  if (tvc::utils::is_empty(text)) return 0;
  if (stage) stage->*field = text;
  return 1;
}

const char* get_text(const GpuProgramStage* stage, std::string GpuProgramStage::*field) {
  return stage ? (stage->*field).c_str() : nullptr;
}

bool get_flag(const GpuProgramStage* stage, bool GpuProgramStage::*field) { return stage && stage->*field; }

}  // namespace

GpuProgramStage* SceneNodeGpuProgram::find_stage(GPU_SHADER_TYPE stage) {
  return is_known(stage) ? &stages[stage] : nullptr;
}

const GpuProgramStage* SceneNodeGpuProgram::find_stage(GPU_SHADER_TYPE stage) const {
  return is_known(stage) ? &stages[stage] : nullptr;
}

const char* SceneNodeGpuProgram::get_shader_type_string(GPU_SHADER_TYPE stage) {
  return is_known(stage) ? kStageWords[stage] : nullptr;
}

int SceneNodeGpuProgram::set_shader_filename(const char* name, bool absolute, GPU_SHADER_TYPE stage) {
  if (!set_text(find_stage(stage), &GpuProgramStage::filename, name)) return 0;
  if (is_known(stage)) stages[stage].absolute_path = absolute;
  return 1;
}

int SceneNodeGpuProgram::set_shader_common_filename(const char* name, GPU_SHADER_TYPE stage) {
  return set_text(find_stage(stage), &GpuProgramStage::common_filename, name);
}

int SceneNodeGpuProgram::set_shader_glsl_version(const char* line, GPU_SHADER_TYPE stage) {
  return set_text(find_stage(stage), &GpuProgramStage::glsl_version, line);
}

const char* SceneNodeGpuProgram::get_shader_filename(GPU_SHADER_TYPE stage) const {
  return get_text(find_stage(stage), &GpuProgramStage::filename);
}

const char* SceneNodeGpuProgram::get_shader_common_filename(GPU_SHADER_TYPE stage) const {
  return get_text(find_stage(stage), &GpuProgramStage::common_filename);
}

const char* SceneNodeGpuProgram::get_shader_glsl_version(GPU_SHADER_TYPE stage) const {
  return get_text(find_stage(stage), &GpuProgramStage::glsl_version);
}

bool SceneNodeGpuProgram::get_shader_filename_abspath_state(GPU_SHADER_TYPE stage) const {
  return get_flag(find_stage(stage), &GpuProgramStage::absolute_path);
}

const char* SceneNodeGpuProgram::get_source_code(GPU_SHADER_TYPE stage) const {
  return get_text(find_stage(stage), &GpuProgramStage::source);
}

size_t SceneNodeGpuProgram::get_source_code_len(GPU_SHADER_TYPE stage) const {
  return is_known(stage) ? stages[stage].source.size() : 0;
}

void SceneNodeGpuProgram::enable_livecoding(bool enabled) {
  for (GpuProgramStage& stage : stages) stage.livecoding = enabled;
}

bool SceneNodeGpuProgram::get_program_frame_update_from_file_state() const {
  return std::ranges::any_of(stages, &GpuProgramStage::livecoding);
}

bool SceneNodeGpuProgram::get_frame_update_from_file_state(GPU_SHADER_TYPE stage) const {
  return get_flag(find_stage(stage), &GpuProgramStage::livecoding);
}

int SceneNodeGpuProgram::check_frame_update_delay(GPU_SHADER_TYPE stage, float now) {
  GpuProgramStage* record = find_stage(stage);
  if (!record || now - record->last_update_time <= record->update_delay) return 0;
  record->last_update_time = now;
  return 1;
}

void SceneNodeGpuProgram::reset_frame_update_delay(GPU_SHADER_TYPE stage, float time) {
  if (is_known(stage)) stages[stage].last_update_time = time;
}

bool SceneNodeGpuProgram::get_shader_update_needed_state(GPU_SHADER_TYPE stage) const {
  return get_flag(find_stage(stage), &GpuProgramStage::update_needed);
}

void SceneNodeGpuProgram::set_shader_update_needed_state(GPU_SHADER_TYPE stage, bool needed) {
  if (is_known(stage)) stages[stage].update_needed = needed;
}

unsigned SceneNodeGpuProgram::update_source_code_checksum(const char* text, unsigned length, GPU_SHADER_TYPE stage) {
  if (!text || length == 0 || !is_known(stage)) return 0;
  return stages[stage].checksum = checksum_of(text, length);
}

int SceneNodeGpuProgram::check_source_code_checksum(const char* text, unsigned length, GPU_SHADER_TYPE stage) {
  GpuProgramStage* record = find_stage(stage);
  if (!text || length == 0 || !record) return 0;
  const unsigned checksum = checksum_of(text, length);
  record->update_needed = checksum != record->checksum;
  if (!record->update_needed) return 0;
  record->checksum = checksum;
  record->source.assign(text, length);
  return 1;
}

bool SceneNodeGpuProgram::update_source_code_from_file(const char* path, GPU_SHADER_TYPE stage) {
  const auto text = path ? tvc::utils::file_text_read(path) : std::nullopt;
  return text && check_source_code_checksum(text->c_str(), text->size(), stage);
}

}  // namespace tve
