#include "engine/core/script_commands.h"

#include "engine/core/kmod_script.h"
#include "engine/core/run_points.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"

namespace tve {
namespace {

void run_in_newest_python3(const Window3D& window, const char* text) {
  for (int minor = kNewestPython3Minor; minor >= kOldestPython3Minor; --minor) {
    KmodScript* module = window.get_python_module(3, minor);
    if (module && module->execute_string(text, false)) return;
  }
}

void run(const Window3D& window, const Core3D_ScriptCommand& command) {
  const char* text = command.text.c_str();
  if (command.language == SCRIPT_LANGUAGE_PYTHON_3) return run_in_newest_python3(window, text);
  KmodScript* module = window.get_module(command.language);
  if (!module) return;
  if (command.language != SCRIPT_LANGUAGE_LUA) {
    module->execute_string(text, false);
  } else if (void* state = window.get_lua_master_state()) {
    module->execute_string_v2(state, text, command.text.size(), false);
  } else {
    module->execute_string(text, true);  // all windows share the main state
  }
}

}  // namespace

bool ScriptCommands::script_send_im_command(const char* text, SCRIPT_LANGUAGE language) {
  if (!text) return false;
  const tvc::ScopedLock lock(lock_);
  commands_.push_back({text, language});
  return true;
}

bool ScriptCommands::render_frame_execute_im_scripts(Window3D* window) {
  if (!window) return false;
  std::vector<Core3D_ScriptCommand> commands;
  {
    const tvc::ScopedLock lock(lock_);
    commands.swap(commands_);
  }
  const auto scripts_lock = lock_scripts_of(*window);
  const CurrentWindow current(window);
  for (const Core3D_ScriptCommand& command : commands) run(*window, command);
  return true;
}

bool ScriptCommands::cleanup_script_im_commands() {
  const tvc::ScopedLock lock(lock_);
  commands_.clear();
  return true;
}

}  // namespace tve
