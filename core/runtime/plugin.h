#pragma once

#include <string>

#include "core/runtime/text.h"
#include "core/runtime/thread.h"

namespace tvc {

/// The author of everything that ships with the engine.
inline constexpr const char* kMakerName = "The Tarvon Project";

enum PLUGIN_TYPE : int {
  PLUGIN_TYPE_UNKNOWN = 0,
  PLUGIN_TYPE_RENDERER = 1,
  PLUGIN_TYPE_AUDIO = 2,
  PLUGIN_TYPE_IMAGE_CODEC = 3,
  PLUGIN_TYPE_VIDEO = 4,
  PLUGIN_TYPE_LOADER_3D = 5,
  PLUGIN_TYPE_SCRIPT_MODULE = 9,
  PLUGIN_TYPE_COMPUTE = 10,
  PLUGIN_TYPE_PHYSICS = 11,
  PLUGIN_TYPE_GPU_MONITOR = 12,
  PLUGIN_TYPE_OTHER = 13,
};

struct Version {
  int major = 0, minor = 0, patch = 0;
};

/// Base of every plug-in, built in or loaded from a file. The order of the virtual operations is part of the
/// plug-in ABI. A plug-in file exports `tvc_plugin_create` and `tvc_plugin_destroy` (see below).
class Plugin {
 public:
  Plugin();
  virtual ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // "[name] message" to the default log. The message is cut at 4095 bytes.
  virtual void tracef(const char* format, ...) const TVC_PRINTF(2, 3);
  virtual void tracef_warning(const char* format, ...) const TVC_PRINTF(2, 3);
  virtual void tracef_error(const char* format, ...) const TVC_PRINTF(2, 3);
  virtual void tracef_debug(const char* format, ...) const TVC_PRINTF(2, 3);

  /// Logs the description and sets the initialised flag, unless it is set already.
  virtual int initialize();
  /// Clears the initialised flag.
  virtual int terminate();
  /// Sets the started flag.
  virtual int start();
  /// Clears the started flag.
  virtual int stop();

  bool is_initialized() const { return initialized_; }
  bool is_started() const { return started_; }

  /// Above 0 and fixed from construction.
  int get_id() const { return id_; }
  int getid() const { return id_; }

  // Texts are cut at 127 characters, the description at 255. Null changes nothing.
  void set_name(const char* name);
  void set_description(const char* description);
  void set_author(const char* author);
  void set_build_info(const char* build_info);
  void set_version(int major, int minor, int patch) { version_ = {major, minor, patch}; }
  void set_type(PLUGIN_TYPE type) { type_ = type; }

  const char* get_name() const { return name_.c_str(); }
  const char* get_description() const { return description_.c_str(); }
  const char* get_author() const { return author_.c_str(); }
  const char* get_build_info() const { return build_info_.c_str(); }
  Version get_version() const { return version_; }
  PLUGIN_TYPE get_type() const { return type_; }

  /// The file that the plug-in came from, and its folder with a closing slash; empty for a built-in one.
  const std::string& get_file_name() const { return file_name_; }
  std::string get_directory() const;

  /// Core plug-ins are those that the core kernel made.
  bool is_core() const { return core_; }
  void set_core(bool core) { core_ = core; }

  /// Whether stopping all plug-ins includes this one. It does by default.
  void stop_enable(bool enabled) { stop_enabled_ = enabled; }
  bool stop_is_enabled() const { return stop_enabled_; }

  /// The thread that uses the plug-in: the one that made it, or the last to call update_thread().
  const Thread& get_thread() const { return thread_; }
  void update_thread() { thread_.update(); }

  /// The references keep a plug-in loaded (see PluginMgr). Each of these returns the new count.
  int add_ref();
  int dec_ref();
  int get_ref_count() const;

 protected:
  /// The whole identity of one of the project's own plug-ins, with its author and build date.
  void set_identity(PLUGIN_TYPE type, const char* name, const char* description, Version version);

  bool initialized_ = false;
  bool started_ = false;

 private:
  friend class PluginMgr;

  const int id_;
  PLUGIN_TYPE type_ = PLUGIN_TYPE_UNKNOWN;
  std::string name_, description_, author_, build_info_, file_name_;
  Version version_;
  bool core_ = false;
  bool stop_enabled_ = true;
  Thread thread_;
  mutable ThreadLock references_lock_;
  int references_ = 0;
};

}  // namespace tvc

// What a plug-in file defines.
extern "C" {
tvc::Plugin* tvc_plugin_create();
void tvc_plugin_destroy(tvc::Plugin* plugin);
}
