#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/core_node_lookup.h"
#include "engine/core/globals.h"
#include "engine/core/types.h"

namespace tve {

class Core3D;
class SceneData;
class SceneNode;
class Window3D;
struct Window3DDesc;

/// The engine library's one kernel. It owns the engine core, and keeps the settings that a host makes before the
/// core starts; those outlive the core. The host sets things up on one thread; the look-ups and the global
/// arrays may be used from any.
///
/// Setters ignore a null text. Whatever needs the engine core answers 0 or null while there is none.
class Kernel final : public CoreNodeLookup {
 public:
  /// Creates the kernel on the first call.
  static Kernel* get();
  /// Cleans the kernel up and deletes it.
  static int kill();

  /// Takes over the core library's application directory and creates the engine core, without starting it.
  int init();
  /// Frees the global arrays, and stops and deletes the engine core.
  int cleanup();
  /// Starts the engine core with the settings below, unless it is running.
  int start_core3d();
  int stop_core3d();
  Core3D* get_core3d() const { return core_.get(); }
  static TveGlobals* get_globals() { return &G; }

  // --- Settings that the engine core gets when it starts
  void set_kmod_scripting_module_lib_prefix(const char* prefix);
  const char* get_scripting_library_prefix() const { return lib_prefix_.c_str(); }
  void set_app_name(const char* name);
  const char* get_app_name() const { return app_name_.c_str(); }
  void set_xml_root_node_name(const char* name);
  const char* get_xml_root_node_name() const { return xml_root_name_.c_str(); }
  void set_lua_scripts_share_state(bool share) { lua_scripts_share_state_ = share; }
  /// The texts of the notice that a newer version exists; it counts as not yet shown.
  void set_new_version_texts(const char* title, const char* text, const char* link);

  // --- Other settings
  void set_platform_name(const char* name);
  const char* get_platform_name() const { return platform_name_.c_str(); }
  void set_app_version(int major, int minor, int patch, int build) { G.set_tve_version(major, minor, patch, build); }
  /// Any of the pointers may be null.
  void get_app_version(int* major, int* minor, int* patch, int* build) const;
  void set_app_buld_date(const char* date) { G.set_tve_build_date(date); }
  const char* get_app_buld_date() const { return G.get_tve_build_date(); }
  void set_command_line(const char* line);
  const char* get_command_line() const { return G.command_line.c_str(); }
  /// The directory setters answer 0 for null.
  int set_app_directory(const char* directory);
  const char* get_app_directory() const { return G.get_app_directory(); }
  int init_app_directory();
  int set_scripting_libs_directory(const char* directory);
  const char* get_scripting_libs_directory() const { return G.scripting_libs_directory.c_str(); }
  void set_hw_platform(const char* name);
  const char* get_hw_platform() const { return G.hw_platform.c_str(); }
  void set_dpi_scale(float scale) { G.dpi_scale = scale; }
  float get_dpi_scale() const { return G.dpi_scale; }

  /// The usages that the renderers of windows created from now on force on vertex and index buffers.
  int force_buffer_object_usage(tvc::BUFFER_OBJECT_USAGE vertex, tvc::BUFFER_OBJECT_USAGE index);
  tvc::BUFFER_OBJECT_USAGE get_forced_vbo_usage() const { return forced_vbo_usage_; }
  tvc::BUFFER_OBJECT_USAGE get_forced_ibo_usage() const { return forced_ibo_usage_; }
  /// The draw and read usages map to themselves; every other code, the copy usages too, to "not forced".
  static tvc::BUFFER_OBJECT_USAGE convert_buffer_object_usage(unsigned code);

  /// Options for the renderer that the host was started with. The engine only keeps them.
  std::string renderer_options;
  /// The log to which the host has the collected error messages written, and its file.
  tvc::Log* message_log = nullptr;
  std::string message_log_path;

  // --- Windows. Id 0 is the current window.
  Window3D* core3d_create_window3d(const Window3DDesc& desc, Window3D* shared);
  /// An off-screen window for the calling thread that shares the context of window `id`.
  Window3D* core3d_create_worker_window3d(int id);
  Window3D* core3d_get_window3d(int id) const;

  // --- Nodes of the whole scene, whichever window they belong to
  /// Null while the engine core is not running.
  SceneData* get_scene_data() const;
  SceneNode* find_scene_node(int id) const;
  SceneNode* find_scene_node(const char* name) const;
  int add_TVC_node_to_cache(tvc::Node* node);
  int remove_TVC_node_from_cache(tvc::Node* node);
  tvc::Node* fetch_TVC_node_from_cache(int id) const override;

  // --- The arrays that all scripts share; see ScriptArray
  void global_array_int_alloc(size_t count) { G.script_array_int.alloc(count); }
  int global_array_int_set(size_t index, int value) { return G.script_array_int.set(index, value); }
  int global_array_int_get(size_t index, int* value) const { return G.script_array_int.get(index, value); }
  void global_array_int64_alloc(size_t count) { G.script_array_int64.alloc(count); }
  int global_array_int64_set(size_t index, int64_t value) { return G.script_array_int64.set(index, value); }
  int global_array_int64_get(size_t index, int64_t* value) const { return G.script_array_int64.get(index, value); }
  void global_array_float_alloc(size_t count) { G.script_array_float.alloc(count); }
  int global_array_float_set(size_t index, float value) { return G.script_array_float.set(index, value); }
  int global_array_float_get(size_t index, float* value) const { return G.script_array_float.get(index, value); }
  void global_array_char_alloc(size_t count, size_t length) { G.script_array_char.alloc(count, length); }
  int global_array_char_set(size_t index, const char* text) { return G.script_array_char.set(index, text); }
  int global_array_char_get(size_t index, char* text) const { return G.script_array_char.get(index, text); }

 private:
  Kernel();
  ~Kernel();
  Window3D* with_forced_usages(Window3D* window) const;

  std::unique_ptr<Core3D> core_;
  bool core_started_ = false;

  std::string lib_prefix_ = "tv_";
  std::string xml_root_name_ = "vantorel";
  std::string app_name_ = "Vantorel";
  std::string platform_name_;
  bool lua_scripts_share_state_ = false;
  tvc::BUFFER_OBJECT_USAGE forced_vbo_usage_ = tvc::BUFFER_USAGE_NONE;
  tvc::BUFFER_OBJECT_USAGE forced_ibo_usage_ = tvc::BUFFER_USAGE_NONE;

  bool new_version_shown_ = false;
  std::string new_version_title_ = "New version";
  std::string new_version_text_ = "New version available!";
  std::string new_version_link_;
};

}  // namespace tve
