#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "core/render/shader_check/shader_check.h"
#include "core/runtime/thread.h"
#include "engine/core/types.h"

namespace tve {

class Core3D;
class SceneNodeGpuProgram;
class Window3D;

/// A new source for one stage of a GPU program, waiting for a frame of the program's window.
struct Core3D_Message_GpuProgram {
  int id;
  std::string name;  ///< Empty keeps the program's name.
  GPU_SHADER_TYPE stage;
  std::string source;
};

/// Changes shaders and scripts while the demo runs. Changes are queued where they arrive and applied by the frame of
/// the window that shows them. (Script files are watched by the Lua module.)
class LiveCoding {
 public:
  explicit LiveCoding(Core3D& core) : core_(core) {}

  /// While it is off, frames neither poll files nor apply what is queued. On at first.
  void livecoding_set_state(bool on) { enabled_ = on; }
  bool livecoding_get_state() const { return enabled_; }

  // For any thread.

  /// Queues a stage's new source without testing it. A name, of which 127 characters count, renames the program.
  bool update_gpu_program_shader(int id, const char* name, GPU_SHADER_TYPE stage, const char* text);

  /// Queues a script's new source in place of one still waiting. When the scene has no script with this id, one is
  /// added with the given language and run mode.
  bool update_script(int id, const char* text, SCRIPT_LANGUAGE language, SCRIPT_RUN_MODE run_mode);

  /// Syntax checks; false also when the language has no module or the file cannot be read.
  bool is_script_valid(SCRIPT_LANGUAGE language, const char* text, const char* chunk_name) const;
  bool script_check_file_compilation(SCRIPT_LANGUAGE language, const char* path, const char* chunk_name) const;

  /// Compiles a text alone with a window's renderer and writes the compiler's log. With `make_current` the window's
  /// context is bound for the test and released afterwards. `refused`, where given, says whether the renderer refused
  /// the text before its driver saw it.
  bool is_gpu_program_shader_valid_v2(int window, bool make_current, GPU_SHADER_TYPE stage, const char* text, char* log,
                                      size_t log_size, bool* refused = nullptr) const;
  bool is_gpu_program_shader_valid(int window, GPU_SHADER_TYPE stage, const char* text, char* log,
                                   size_t log_size) const {
    return is_gpu_program_shader_valid_v2(window, true, stage, text, log, log_size);
  }

  // For the thread of window 0. These answer true when a new source compiled and was queued; one that does not
  // compile is logged once, and the program keeps running as it was.

  /// Reads a live-coded stage's files when its delay has passed at `time` (seconds), or at once with `force`.
  bool update_gpu_program_from_file(SceneNodeGpuProgram* node, GPU_SHADER_TYPE stage, float time, bool force);
  /// With `ahead`, a new text is checked on another thread and tested and queued by a later frame, once its checks
  /// have ended (at once where they could not be begun there); the answer is then whether it was read.
  bool update_gpu_program_shader_from_file(SceneNodeGpuProgram* node, GPU_SHADER_TYPE stage, bool ahead = false);
  /// `file` names the file that the text was read from, or is null.
  bool update_gpu_program_shader_from_memory(SceneNodeGpuProgram* node, GPU_SHADER_TYPE stage, const char* text,
                                             const char* file = nullptr);

  // The steps of a frame. Each touches only the window's own nodes.

  /// Polls the live-coded files, and tests and queues the texts read before whose checks have ended.
  void update_all_gpu_programs_from_file(Window3D& window);
  void render_scene_update_gpu_programs(Window3D& window);
  void render_scene_update_scripts(Window3D& window);

  /// Whether texts read from live-coded files wait for their checks, to be tested by a later frame of window 0.
  bool has_texts_being_checked() const { return !judging_.empty(); }

  bool cleanup_gpu_program_messages_list();
  bool cleanup_script_messages_list();

 private:
  struct ScriptUpdate {
    int id;
    std::string source;
    SCRIPT_LANGUAGE language;
    SCRIPT_RUN_MODE run_mode;
  };

  /// A text read from a live-coded file, being checked ahead of its test.
  struct Judging {
    int id;
    GPU_SHADER_TYPE stage;
    std::string text;
    std::string file;
    tvc::GlslTicket ticket;
  };

  bool shows(const Window3D& window, const SceneNodeGpuProgram& node) const;
  /// Tests and queues the texts of `judging_` whose checks have ended.
  void update_judged_gpu_programs();
  /// Drops the text of the program's stage that is being checked, which a newer text replaces.
  void forget_check(int program, GPU_SHADER_TYPE stage);

  /// These answer false when the update is for another window.
  bool apply(const Core3D_Message_GpuProgram& update, Window3D& window) const;
  bool apply(const ScriptUpdate& update, Window3D& window) const;

  Core3D& core_;
  std::atomic<bool> enabled_ = true;
  tvc::ThreadLock shader_lock_;
  std::vector<Core3D_Message_GpuProgram> shader_updates_;
  /// Touched by the thread of window 0 alone; at most one text a stage, the last read.
  std::vector<Judging> judging_;
  tvc::ThreadLock script_lock_;
  std::vector<ScriptUpdate> script_updates_;
};

}  // namespace tve
