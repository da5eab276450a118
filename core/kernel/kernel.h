#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/runtime/plugin.h"

namespace tvc {

class Renderer;

/// Starts and stops the core library, and finds plug-ins. Model files are loaded through model_loading.h.
/// Start and stop belong to one thread; plug-ins may be loaded and unloaded from any.
class Kernel {
 public:
  static Kernel* get();

  /// Starts the built-in loaders and codecs, the resource managers and SQLite, and logs the version.
  /// Does nothing when already started.
  int start();
  /// Undoes start() and empties the plug-in search path. Does nothing when not started.
  int stop();
  bool is_started() const { return started_; }

  static Version get_version();
  static const char* get_codename();
  /// Ends in a slash.
  static std::string app_directory_get();

  /// A directory is put directly before file names, so it needs its closing slash. Returns 0 for null.
  int plugin_search_path_add_dir(const char* directory);
  /// The directories in their order, each followed by ';'.
  std::string plugin_search_path_get() const;

  /// Loads a plug-in file (see PluginMgr::load_plugin). With `use_search_path` it is looked for in each
  /// directory of the search path, and then under its bare name. Null when it cannot be loaded.
  Plugin* load_plugin(const char* file, bool force_new, bool use_search_path);
  /// Drops one reference (see PluginMgr::unload_plugin).
  int unload_plugin(Plugin* plugin);
  int unload_plugin(int id);
  Plugin* get_plugin(int id) const;

  /// Hands a built-in plug-in to the plug-in manager. Returns 0 for null.
  int insert_core_plugin(std::unique_ptr<Plugin> plugin);
  /// With `create`, a new OpenGL renderer, to be given back by unload_plugin(). Without, the first that
  /// exists, or null.
  Renderer* load_core_opengl_renderer_plugin(bool create);

  // Every listed plug-in, in the order of the list.
  int initialize_all_plugins();
  int terminate_all_plugins();
  int start_all_plugins();
  /// Leaves out the plug-ins whose stop is not enabled.
  int stop_all_plugins();

  /// Makes the built-in codecs if need be and registers every listed codec with the texture manager.
  int init_texture_mgr_core_image_plugins();
  /// Unregisters all codecs and unloads the built-in ones.
  int finalize_texture_mgr_core_image_plugins();

 private:
  Kernel() = default;

  void load_core_image_codec_plugins();
  void load_core_loader3d_plugins();
  /// Inserts, initialises and starts it, and returns its id.
  int run_core_plugin(std::unique_ptr<Plugin> plugin);
  void unload_core_plugins(std::vector<int>& ids);

  bool started_ = false;
  std::vector<int> core_codecs_, core_loaders_;
  mutable ThreadLock search_path_lock_;
  std::vector<std::string> search_path_;
};

namespace utils {

/// Loads a plug-in by its name ("plugin_tvc_as") from the search path; null when that fails.
Plugin* load_plugin(const char* name);

}  // namespace utils
}  // namespace tvc
