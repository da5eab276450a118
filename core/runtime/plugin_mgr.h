#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime/plugin.h"

namespace tvc {

/// The list of all plug-ins, in the order of their arrival. It may be used from any thread; a plug-in's
/// pointer is good for as long as the caller's reference to it.
class PluginMgr {
 public:
  static PluginMgr* get();

  /// The file name of a plug-in: "plugin_tvc_as" lives in "plugin_tvc_as_x64.so".
  static std::string file_name_of(std::string_view plugin_name);

  /// Loads a plug-in file and returns the plug-in's id, or -1 and a log line. A file that is already loaded
  /// gives the same plug-in with one more reference, unless `force_new` asks for another instance.
  /// The plug-in is neither initialised nor started.
  int load_plugin(const char* file, bool force_new);

  /// Lists a plug-in made in this process, with one reference. The caller keeps it alive until it is unloaded.
  int insert_plugin(Plugin* plugin);
  /// The same, but the manager deletes the plug-in with its last reference.
  int insert_plugin(std::unique_ptr<Plugin> plugin);

  /// Drops one reference. With the last one the plug-in is stopped, terminated and unlisted, and one that came
  /// from a file is destroyed by that file, which is then closed. Returns 0 for a plug-in that is not listed.
  int unload_plugin(Plugin* plugin);
  int unload_plugin(int id);
  /// The same for a plug-in that never started, or whose start failed: with the last reference it is unlisted and
  /// destroyed, but neither stopped nor terminated.
  int discard_plugin(Plugin* plugin);

  int get_num_plugins() const;
  // Null when there is none.
  Plugin* get_plugin(int id) const;
  Plugin* get_plugin_by_index(int index) const;
  Plugin* find_plugin(PLUGIN_TYPE type, std::string_view name) const;

  /// A copy of the list, or of its plug-ins of one type.
  std::vector<Plugin*> get_plugins() const;
  std::vector<Plugin*> get_plugins(PLUGIN_TYPE type) const;

 private:
  PluginMgr();
  ~PluginMgr();
  int unlist(Plugin* plugin, bool stop);

  struct Data;
  std::unique_ptr<Data> data_;
};

}  // namespace tvc
