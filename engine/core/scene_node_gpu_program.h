#pragma once

#include <array>
#include <string>

#include "engine/core/scene_node.h"

namespace tve {

/// Where one stage of a GPU program comes from, and how it follows its files.
struct GpuProgramStage {
  std::string source;
  std::string filename;
  std::string common_filename;  ///< a file whose text goes before that of `filename`
  std::string glsl_version;     ///< a line that goes first
  bool absolute_path = false;
  bool livecoding = false;
  float update_delay = 0.2f;  ///< seconds between two looks at the files
  float last_update_time = 0;
  unsigned checksum = 0;      ///< of the text last taken
  bool update_needed = true;  ///< the text has changed and must be compiled
};

/// A GPU program as a scene file or a script describes it. It wraps the compiled `tvc::GpuProgram`.
/// Operations on a stage outside vertex (0) to task (7) store nothing and answer null, false or 0.
class SceneNodeGpuProgram : public SceneNodeOf<SCENE_NODE_GPU_PROGRAM> {
 public:
  static constexpr int kNumStages = 8;

  std::string combined_source;  ///< all stages in one text, under their section names
  std::string filename;         ///< a file that holds such a text
  bool absolute_path = false;
  std::string zip_filename;
  std::string last_stage_error;  ///< of the last live update; empty after a success
  std::array<GpuProgramStage, kNumStages> stages;

  /// Null for an unknown stage.
  GpuProgramStage* find_stage(GPU_SHADER_TYPE stage);
  const GpuProgramStage* find_stage(GPU_SHADER_TYPE stage) const;
  /// The word for a stage in messages, such as "tessellation control".
  static const char* get_shader_type_string(GPU_SHADER_TYPE stage);

  /// These answer 0 for a null or empty text, otherwise 1.
  int set_shader_filename(const char* name, bool absolute, GPU_SHADER_TYPE stage);
  int set_shader_common_filename(const char* name, GPU_SHADER_TYPE stage);
  int set_shader_glsl_version(const char* line, GPU_SHADER_TYPE stage);

  const char* get_shader_filename(GPU_SHADER_TYPE stage) const;
  const char* get_shader_common_filename(GPU_SHADER_TYPE stage) const;
  const char* get_shader_glsl_version(GPU_SHADER_TYPE stage) const;
  bool get_shader_filename_abspath_state(GPU_SHADER_TYPE stage) const;
  const char* get_source_code(GPU_SHADER_TYPE stage) const;
  size_t get_source_code_len(GPU_SHADER_TYPE stage) const;

  /// Switches live coding of every stage.
  void enable_livecoding(bool enabled);
  /// Whether any stage is live-coded.
  bool get_program_frame_update_from_file_state() const;
  bool get_frame_update_from_file_state(GPU_SHADER_TYPE stage) const;
  /// 1, at most once in each update delay, when the stage's files are due another look. `now` is in seconds.
  int check_frame_update_delay(GPU_SHADER_TYPE stage, float now);
  void reset_frame_update_delay(GPU_SHADER_TYPE stage, float time);
  bool get_shader_update_needed_state(GPU_SHADER_TYPE stage) const;
  void set_shader_update_needed_state(GPU_SHADER_TYPE stage, bool needed);

  /// Records the checksum of the text that the stage was compiled from, and returns it; 0 for an empty text.
  unsigned update_source_code_checksum(const char* text, unsigned length, GPU_SHADER_TYPE stage);
  /// 1 when `text` is new to the stage: it becomes the stage's source, and the stage needs an update.
  int check_source_code_checksum(const char* text, unsigned length, GPU_SHADER_TYPE stage);
  /// The same with the contents of a file; false when that cannot be read.
  bool update_source_code_from_file(const char* path, GPU_SHADER_TYPE stage);
};

}  // namespace tve
