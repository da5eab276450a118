#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <set>
#include <string>

namespace tvc {
class Plugin;
}

namespace tve {

class ScriptModules;

/// The optional plug-ins that the engine knows, in the order in which they are unloaded.
enum class PluginKind {
  kOpenCl,
  kCuda,
  kPhysX3,
  kPhysX4,
  kPhysX5,
  kFlex,
  kFfmpeg,
  kGpuMonitor,
  kFmod,
  kDemoLib,
  kAntTweakBar,
  kLeapMotion,
  kArtifactScanner,
  kFreeTypeGl,
  kSpout,
  kHeman,
  kLogitechLed,
  kDravikHalor,
  kOpenVr,
  kImageMagick,
  kBullet3,
  kBox2d,
  kFreeImage,
  kAssimp,
  kFbx,
};

inline constexpr size_t kNumPluginKinds = static_cast<size_t>(PluginKind::kFbx) + 1;

/// Loads optional plug-ins and files each under its kind, which is a plug-in type together with a plug-in name. The
/// first one loaded of a kind stays filed. Safe on any thread, but nothing may be using a plug-in that is unloaded.
class PluginRegistry {
 public:
  /// Each kind that has a file of its own, such as CUDA's plugin_tvc_cuda_x64.so, is registered with it.
  explicit PluginRegistry(ScriptModules& modules);

  /// The filed plug-in, or null. Takes no lock.
  tvc::Plugin* get(PluginKind kind) const { return slots_[static_cast<size_t>(kind)].plugin; }

  /// The same, as the interface that plug-ins of this kind implement.
  template <typename Interface>
  Interface* get(PluginKind kind) const {
    return static_cast<Interface*>(get(kind));
  }

  /// The filed plug-in, loaded and started from its registered file when there is none yet. A missing file is looked
  /// for at every call but reported only once.
  tvc::Plugin* load(PluginKind kind);

  /// Stops and unloads the filed plug-in, if any.
  void unload(PluginKind kind);

  /// Notes the file of the kind with this plug-in name ("OpenCL", "PhysX4", ...), in place of the one that it has.
  /// False for a null or unknown name.
  bool register_plugin_filename(const char* plugin_name, const char* filename);

  /// Loads a new instance and files it; with `start`, also initialises and starts it. Null when it cannot be loaded,
  /// and when it fails to initialise or to start: it is then named in the log and let go.
  tvc::Plugin* load_plugin_v2(const char* filename, bool start);

  /// Loads, files and starts a plug-in, and answers its id, or 0.
  int load_plugin(const char* filename);

  /// Stops and unloads any plug-in, script modules included. -1 for an unknown id.
  int unload_plugin(int id);

  /// Start and stop every plug-in of the plug-in manager.
  bool start_plugins();
  void stop_plugins();

  /// Unloads the filed plug-ins, except a GPU monitor that may not be stopped, and the Lua and Python 2 modules.
  bool unload_all_plugins();

  /// Unloads the script modules first, then the filed plug-ins, then stops all that are left.
  bool plugins_unload_all();

  /// Whether file names are looked up in the folders of the plug-in search path. On at first.
  void set_load_plugin_use_seach_path_state(bool on) { use_search_path_ = on; }
  bool get_load_plugin_use_seach_path_state() const { return use_search_path_; }

 private:
  struct Slot {
    std::atomic<tvc::Plugin*> plugin = nullptr;
    std::string filename;
    bool missed = false;    ///< Loading the file has failed...
    bool unusable = false;  ///< ...although it was there.
  };

  /// load_plugin_v2(), which sets `refused` when the plug-in loaded but failed to initialise or to start, then or
  /// before: a file whose plug-in refused once is not opened again, so that it is made, set up and named once.
  tvc::Plugin* open(const char* filename, bool start, bool& refused);
  bool can_find(const std::string& filename) const;
  bool is_filed(const tvc::Plugin& plugin) const;
  void file(tvc::Plugin& plugin);
  int release(tvc::Plugin& plugin);

  ScriptModules& modules_;
  std::recursive_mutex mutex_;
  std::array<Slot, kNumPluginKinds> slots_;
  std::set<std::string, std::less<>> refused_files_;  ///< as they were asked for
  std::atomic<bool> use_search_path_ = true;
};

}  // namespace tve
