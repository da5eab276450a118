#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/types.h"

namespace tvc {
class Node;
class Thread;
}  // namespace tvc

namespace tve {

class DemoFiles;
class DemoState;
class DroppedFiles;
class EventQueues;
class FrameLoop;
class GeometryRegistry;
class InputState;
class LiveCoding;
class LogMessages;
class MemoryBuffers;
class MeshAllocParams;
class PluginRegistry;
class RequiredVersion;
class Scene3D;
class SceneData;
class SceneNode;
class SceneSwitch;
class ScriptCommands;
class ScriptLocks;
class ScriptModules;
class ScriptThreads;
class SharedVariables;
class Window3D;
class WindowRegistry;
struct Window3DDesc;

/// What the "new version" window shows.
struct NewVersionNotice {
  bool shown = false;
  std::string title = "New version";
  std::string text = "New version available!";
  std::string link;
};

/// The engine's central object. It owns the windows, the scene that they share and one object for each topic, and
/// knows in which order they come and go. The work itself is done by the topics, each declared in the header of its
/// name, and by the stateless functions of xml_scene.h, binary_scene.h, builtin_scenes.h, scene_detection.h,
/// default_nodes.h, scene_compiler.h, run_points.h and model_loading.h.
class Core3D {
 public:
  Core3D();
  ~Core3D();
  Core3D(const Core3D&) = delete;
  Core3D& operator=(const Core3D&) = delete;

  /// Creates the shared scene. Does nothing when already started.
  int start();

  /// Ends the demo: waits for its script threads, kills its windows (which run their TERMINATE scripts), then frees
  /// the scene and everything that scripts left behind. Does nothing when not started.
  int stop();

  unsigned getid() const { return id_; }

  // Topics. They live as long as this object.

  WindowRegistry& windows() const { return *windows_; }
  EventQueues& events() const { return *events_; }
  InputState& input() const { return *input_; }
  DroppedFiles& dropped_files() const { return *dropped_files_; }
  SceneSwitch& scene_switch() const { return *scene_switch_; }
  LogMessages& log_messages() const { return *log_messages_; }
  SharedVariables& shared_variables() const { return *shared_variables_; }
  DemoFiles& demo_files() const { return *demo_files_; }
  DemoState& demo_state() const { return *demo_state_; }
  RequiredVersion& required_version() const { return *required_version_; }
  MeshAllocParams& mesh_alloc_params() const { return *mesh_alloc_params_; }
  GeometryRegistry& geometries() const { return *geometries_; }
  MemoryBuffers& memory_buffers() const { return *memory_buffers_; }
  ScriptLocks& script_locks() const { return *script_locks_; }
  PluginRegistry& plugins() const { return *plugins_; }
  ScriptModules& script_modules() const { return *script_modules_; }
  ScriptThreads& script_threads() const { return *script_threads_; }
  ScriptCommands& script_commands() const { return *script_commands_; }
  LiveCoding& live_coding() const { return *live_coding_; }
  FrameLoop& frame_loop() const { return *frame_loop_; }

  // Windows. Operations on a null or unknown window answer 0.

  /// The window with this id, or null; 0 names the calling script's own window. Cheap, and safe on any thread.
  Window3D* get_win3d(int id) const;
  Window3D* get_window3d(int id) const { return get_win3d(id); }

  /// Creates and registers a window and gives it the script modules. Null when its renderer cannot be set up or when
  /// the registry is full. `shared` is the window whose context objects the new one shares.
  Window3D* create_window3d(const Window3DDesc& desc, const Window3D* shared = nullptr);

  /// An off-screen window for `thread` that shares the objects of the parent's rendering context.
  Window3D* create_worker_window3d(Window3D* parent, const tvc::Thread& thread);

  /// Runs the window's TERMINATE scripts, waits for the script threads that use it and releases its scripts and its
  /// renderer. The window stays registered.
  int cleanup_window3d(Window3D* window);
  int cleanup_window3d(int id) { return cleanup_window3d(get_win3d(id)); }

  /// Cleans up, unregisters and deletes a window. No other thread may be running its frames.
  int kill_window3d(Window3D* window);
  int kill_window3d(int id) { return kill_window3d(get_win3d(id)); }
  int kill_all_window3d();

  int window3d_apply_ctx(int id, bool bind) const;
  int window3d_display_framebuffer(int id) const;

  /// Resizes a window; its SIZE scripts run in its next frame.
  int update_window3d_size(int id, int width, int height) const;

  // The shared scene, which exists between start() and stop().

  Scene3D* get_scene3d() const { return scene_.get(); }
  SceneData* get_scene_data() const;
  int init_scene3d(Window3D* window);
  int cleanup_scene3d(Window3D* window);

  /// Cleans the scene up with the server window's renderer, or without one when no server window is set.
  int cleanup_server_scene_graph();

  /// Brings the window's view of the scene up to date.
  int update_window3d_scene_data(Window3D* window) const;
  void inc_scene_data_version();

  SceneNode* get_node(int id) const;
  int TVC_add_node_to_scene_graph(tvc::Node* node);
  int add_tvc_node_to_scene_data_cache(tvc::Node* node);
  int remove_tvc_node_from_scene_data_cache(tvc::Node* node);
  tvc::Node* fetch_tvc_node_from_scene_data_cache(int id) const;

  /// Makes the textures and materials that a model loader created reachable by id. 0 when there is no window 0.
  int update_scenegraph_material_texture_nodes();

  int get_num_active_scripts(SCRIPT_RUN_MODE mode) const;

  /// The name of the scene's first window node; null, or 0, when there is none.
  const char* get_name() const;
  int set_name(const char* name);

  // Switches, for any thread.

  /// Whether a failing script ends the frame, and a failing GPU program or texture the compilation. On at first.
  void set_state_quit_demo_at_first_error(bool on) { quit_at_first_error_ = on; }
  bool get_state_quit_demo_at_first_error() const { return quit_at_first_error_; }
  void abort_scene_compile_at_first_error(bool on) { quit_at_first_error_ = on; }

  void set_check_opengl_errors_state(bool on) { check_opengl_errors_ = on; }
  bool get_check_opengl_errors_state() const { return check_opengl_errors_; }

  // Names, which the host sets before a demo runs. A null text is ignored.

  void set_app_name(const char* name);
  const char* get_app_name(bool lower) const { return (lower ? lower_app_name_ : app_name_).c_str(); }
  void set_xml_scene_root_name(const char* name);
  const char* get_xml_scene_root_name() const { return xml_root_name_.c_str(); }

  NewVersionNotice new_version;

 private:
  void close_lua_master_state(Window3D& window);

  const unsigned id_;
  std::atomic<bool> quit_at_first_error_ = true;
  std::atomic<bool> check_opengl_errors_ = false;
  std::string app_name_ = "Tarvon";
  std::string lower_app_name_ = "tarvon";
  std::string xml_root_name_ = "tarvon";
  std::unique_ptr<Scene3D> scene_;

  const std::unique_ptr<WindowRegistry> windows_;
  const std::unique_ptr<EventQueues> events_;
  const std::unique_ptr<InputState> input_;
  const std::unique_ptr<DroppedFiles> dropped_files_;
  const std::unique_ptr<SceneSwitch> scene_switch_;
  const std::unique_ptr<LogMessages> log_messages_;
  const std::unique_ptr<SharedVariables> shared_variables_;
  const std::unique_ptr<DemoFiles> demo_files_;
  const std::unique_ptr<DemoState> demo_state_;
  const std::unique_ptr<RequiredVersion> required_version_;
  const std::unique_ptr<MeshAllocParams> mesh_alloc_params_;
  const std::unique_ptr<GeometryRegistry> geometries_;
  const std::unique_ptr<MemoryBuffers> memory_buffers_;
  const std::unique_ptr<ScriptLocks> script_locks_;
  const std::unique_ptr<ScriptModules> script_modules_;
  const std::unique_ptr<PluginRegistry> plugins_;
  const std::unique_ptr<ScriptThreads> script_threads_;
  const std::unique_ptr<ScriptCommands> script_commands_;
  const std::unique_ptr<LiveCoding> live_coding_;
  const std::unique_ptr<FrameLoop> frame_loop_;
};

}  // namespace tve
