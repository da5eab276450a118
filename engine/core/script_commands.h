#pragma once

#include <string>
#include <vector>

#include "core/runtime/thread.h"
#include "engine/core/types.h"

namespace tve {

class Window3D;

struct Core3D_ScriptCommand {
  std::string text;
  SCRIPT_LANGUAGE language;
};

/// Pieces of script text that any thread queues and the next frame of any window runs.
class ScriptCommands {
 public:
  /// False for a null text.
  bool script_send_im_command(const char* text, SCRIPT_LANGUAGE language);

  /// Runs and empties the queue. Lua commands see the globals of the window's scripts; a command in a language for
  /// which the window has no module is dropped.
  bool render_frame_execute_im_scripts(Window3D* window);

  bool cleanup_script_im_commands();

 private:
  tvc::ThreadLock lock_;
  std::vector<Core3D_ScriptCommand> commands_;
};

}  // namespace tve
