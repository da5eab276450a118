#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/module_slots.h"

namespace tvc {
class Plugin;
}

namespace tve {

class Core3D;
class Window3D;

/// Creates, loads and releases the engine-wide script-language modules, which windows only borrow. Lua is built in;
/// the Python modules are outside plug-ins; there is no module for Wren. Safe on any thread, but no script may be
/// running in a module that is released.
class ScriptModules : public ModuleSlots {
 public:
  explicit ScriptModules(Core3D& core);

  /// The prefix of the script libraries' names, "tv_" at first. Keeps 31 characters; null is ignored.
  void set_scripting_lib_prefix(const char* prefix);
  const char* get_scripting_lib_prefix() const { return prefix_.c_str(); }

  /// Makes every module register its libraries under the prefix, unless that is empty.
  void init_scripting_plugins_lib_prefix();

  void set_lua_scripts_share_state(bool share) { lua_scripts_share_state_ = share; }
  bool get_lua_scripts_share_state() const { return lua_scripts_share_state_; }

  /// Lends a window every module, making the Lua module first when there is none. False for no window.
  bool init_window3d_scripting_plugins(Window3D* window);

  /// Takes them back; they stay loaded.
  bool cleanup_window3d_scripting_plugins(Window3D* window);

  /// The id of the Lua module, which is made when there is none.
  int load_lua_core_plugin();

  /// False when there is no Lua module.
  bool unload_lua_core_plugin();

  // Python. Major version 2 stands for 2.7 whatever the minor; major 3 takes the minors 7 to 14. For any other
  // version setters store nothing, and loaders and getters answer 0 or null.

  /// The file that scene compilation loads when a script needs the version. False for an empty name.
  bool set_python_plugin_filename(const char* filename, int major, int minor);

  /// Null while none is set.
  const char* get_python_plugin_filename(int major, int minor) const;

  /// A module receives its home folder and search path when it is loaded. Empty texts are refused.
  int python_set_home_dir(const char* directory, int major, int minor);
  const char* python_get_home_dir(int major, int minor) const;

  /// For Python 3 only.
  int python_set_path(const char* path, int major, int minor);

  /// The id of the version's module, which is loaded from the file, but not started, when there is none; else 0.
  int load_python_plugin(const char* filename, int major, int minor);

  /// Releases the version's module; 0 when there is none.
  int unload_python_plugin(int major, int minor);

  int python_init(const char* filename, int major, int minor) { return load_python_plugin(filename, major, minor) > 0; }
  int python_cleanup(int major, int minor) { return unload_python_plugin(major, minor); }

  /// Starts the module of a version for a scene's scripts. One that is not loaded yet is loaded from its configured
  /// file only when `needed`. Answers whether the module is there.
  bool start_python_module(int major, int minor, bool needed);

  /// Releases the Lua and Python 2 modules, which do not outlive a scene.
  void unload_scene_modules();

  /// Releases the Python 3 modules, which otherwise outlive scenes.
  void python_plugins_unload();

  /// Whether the plug-in is one of the modules.
  bool holds(const tvc::Plugin* plugin) const;

  /// Takes a module from the windows and the slots, stops it and unloads it. -1 for null.
  int release_scripting_plugin(KmodScript* module);

 private:
  struct PythonSetup {
    std::string filename;
    std::string home;
    std::string path;
  };

  KmodScript* create_lua_scripting_core_plugin();
  KmodScript* load_scripting_plugin(const char* filename);
  PythonSetup* python_setup(int major, int minor);
  const PythonSetup* python_setup(int major, int minor) const;
  const PythonSetup* python_setup_of(std::string_view plugin_name) const;

  Core3D& core_;
  mutable std::recursive_mutex mutex_;
  std::string prefix_ = "tv_";
  std::atomic<bool> lua_scripts_share_state_ = false;
  std::map<SCRIPT_LANGUAGE, PythonSetup> python_;
};

}  // namespace tve
