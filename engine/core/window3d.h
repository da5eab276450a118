#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/math/vec.h"
#include "core/runtime/keyboard.h"
#include "core/runtime/thread.h"
#include "core/runtime/timer.h"
#include "engine/core/core_node_lookup.h"
#include "engine/core/module_slots.h"
#include "engine/core/script_watch.h"
#include "engine/core/signal_queue.h"
#include "engine/core/window3d_desc.h"

namespace tvc {
struct GpuRenderTarget;
class Renderer;
class RendererGpu;
class RenderWindow;
}  // namespace tvc

namespace tve {

class SceneData;
class SceneNode;
class SceneNodeWindow;

/// A window's mouse, written by the host's event thread and read by scripts.
struct MouseState {
  std::atomic<bool> button1_down = false;
  std::atomic<bool> button2_down = false;
  std::atomic<int> x = 0;
  std::atomic<int> y = 0;
  std::atomic<int> delta_x = 0;  ///< of the last move
  std::atomic<int> delta_y = 0;
  std::atomic<int> wheel_delta = 0;  ///< until a frame takes it
  std::atomic<unsigned> flags = 0;   ///< of the last event
  std::atomic<bool> control_enabled = true;
  std::atomic<int> cursor_mode = 1;
};

/// What a window's next frame is to do. A pending run point runs once; an enabled one runs in every frame.
struct FrameFlags {
  std::atomic<bool> init_pending = true;
  std::atomic<bool> size_pending = false;
  std::atomic<bool> timer_pending = true;
  std::atomic<bool> preframe_enabled = true;
  std::atomic<bool> frame_enabled = true;
  std::atomic<bool> frame2_enabled = true;
  /// Another thread wants the rendering context, and the frame has let go of it.
  std::atomic<bool> drop_context_requested = false;
  std::atomic<bool> drop_context_acknowledged = false;
};

/// What the host knows of the native window and scripts may ask for.
struct NativeWindowState {
  std::atomic<bool> has_focus = false;
  std::atomic<int> no_dpi_scale_width = 0;
  std::atomic<int> no_dpi_scale_height = 0;
  std::atomic<unsigned> style = 0;
  std::atomic<bool> has_menu = false;
};

/// One engine window: a renderer on a native window of the host, the window's view of the scene, its input and
/// its frame statistics. It borrows its script modules, and its signals go from its scripts to the host.
///
/// Its frames run on one thread at a time. Operations that need the renderer answer 0 before `init`.
///
/// Other threads find it through the registry while it runs. What they may read at any time is atomic, or fixed by
/// `init` before the window is registered (its id, worker flag and thread). The renderer, the render window and the
/// native handles belong to the thread that renders it, which clears them in `cleanup` while the window is still
/// registered: another thread reads them only of a window that it renders itself, or one whose thread has ended.
class Window3D final : public CoreNodeLookup, public ModuleSlots, public SignalQueue {
 public:
  Window3D();
  /// Runs `cleanup`.
  ~Window3D();

  /// Loads and starts the renderer and makes its context current on the calling thread. `shared` is the window whose
  /// context objects are shared, or null. After a failure nothing is left loaded.
  int init(const Window3DDesc& desc, const Window3D* shared = nullptr);
  /// Why the last `init` on the calling thread failed, where it can tell; empty otherwise.
  static std::string last_failure();
  /// Frees the GPU objects that this window made, then its renderer, and forgets its script modules.
  int cleanup();
  /// Has the script modules forget the scripts of this window's view; 0 before `init`.
  int cleanup_scripts();

  int getid() const { return id_; }
  /// Keeps at most 127 characters; ignores null.
  void set_name(const char* name);
  const char* get_name() const { return name_.c_str(); }
  /// Only the scripts on a window's layer run in it.
  void set_layer_id(int layer) { layer_ = layer; }
  int get_layer_id() const { return layer_; }
  /// A worker is the off-screen window of a script thread.
  bool is_worker() const { return worker_; }
  /// The thread that the window was created for.
  const tvc::Thread& get_thread() const { return thread_; }
  void* get_display() const { return display_; }
  void* get_native_window() const { return native_window_; }
  bool get_core_profile_state() const { return core_profile_; }
  /// A script thread may set it while the window's frame clears with it.
  void set_bgcolor(float r, float g, float b, float a);
  tvc::vec4 get_bgcolor() const;
  /// Engine windows are neither placed nor measured against the screen on this platform: these answer 0.
  int set_position(int, int) { return 0; }
  int get_position(int*, int*) const { return 0; }
  int get_screen_size(int*, int*) const { return 0; }

  // --- Rendering
  tvc::Renderer* get_renderer() const { return renderer_; }
  tvc::RendererGpu* get_renderer_gpu() const { return gpu_; }
  tvc::RenderWindow* get_render_window() const { return render_window_; }
  /// Makes the context current on the calling thread, or releases it.
  int apply_ctx(bool bind);
  int render_frame_begin();
  int render_frame_end();
  int display_framebuffer();
  int set_vsync(bool on);
  /// Takes a new size. Any thread may call it: the renderer is told at once on the thread that holds the context,
  /// otherwise when the context is next applied.
  int update_size(int width, int height);
  int get_width() const { return width_; }
  int get_height() const { return height_; }

  /// Axis tripods, made on first use.
  int render_tripod_camera(tvc::Camera* camera, int x, int y, int width, int height);
  int render_tripod_object(tvc::Object* object);
  void tripod_camera_set_scale(float scale);
  void tripod_object_set_scale(float scale);

  /// The render target that is offered for frame sharing. The others answer 0 while there is none.
  void set_syphon_render_target(const tvc::GpuRenderTarget* target);
  int syphon_get_texture_name() const;
  int syphon_get_texture_width() const;
  int syphon_get_texture_height() const;
  int syphon_blit_render_target_color_buffer();

  // --- Time
  /// Counts one frame of `dt` seconds.
  void update_elapsed_time(double dt);
  double get_elapsed_time() const { return elapsed_time_; }
  double get_dt() const { return dt_; }
  uint64_t get_frames_counter() const { return frames_; }
  /// Both are -1 until the first full second.
  int get_fps_cur() const { return fps_current_; }
  int get_fps_avg() const { return fps_average_; }
  void timer_reset() { timer_.reset(); }
  uint64_t timer_get_microseconds() const { return timer_.getMicroseconds(); }
  double timer_get_milliseconds() const;
  double timer_get_milliseconds_cpu() const;

  // --- Loading progress, set by scripts and read by the host's wait screen
  void set_progress_bar_percent(float percent) { progress_percent_ = percent; }
  float get_progress_bar_percent() const { return progress_percent_; }
  /// Keeps at most 255 characters; ignores null.
  void set_progress_bar_caption(const char* caption);
  std::string get_progress_bar_caption() const;

  // --- The window's view of the scene
  /// Null before `init` and after `cleanup`.
  SceneData* get_scene_data() const { return scene_data_.get(); }
  /// Brings the view up to date when it has missed a change of `scene`.
  int update_scene_data(const SceneData* scene);
  /// Adds a node of the scene to the view and makes this window its owner.
  int add_scene_node(SceneNode* node);
  int remove_scene_node(SceneNode* node);
  int add_TVC_node(tvc::Node* node);
  int remove_TVC_node(tvc::Node* node);
  tvc::Node* fetch_TVC_node_from_cache(int id) const override;
  SceneNode* fetch_scene_node_from_cache(int id) const;
  SceneNode* fetch_scene_node_from_cache(const char* name) const;

  /// The Lua state that the window's scripts share; owned by the Lua module.
  void set_lua_master_state(void* state) { lua_master_state_ = state; }
  void* get_lua_master_state() const { return lua_master_state_; }

  tvc::Keyboard keyboard;
  MouseState mouse;
  ScriptWatch::Window script_watch{this};
  FrameFlags frame_flags;
  NativeWindowState native;

 private:
  friend class SceneNodeWindow;
  struct Tripods;

  int init_renderer(const char* plugin_file);
  int init_render_window(const Window3DDesc& desc, const Window3D* shared);
  void cleanup_renderer();
  void apply_size();
  void unbind_node();
  tvc::GpuRenderTarget* syphon_render_target() const;

  const int id_;
  std::string name_;
  std::atomic<int> layer_ = 0;
  bool worker_ = false;
  bool core_profile_ = false;
  tvc::Thread thread_;
  void* display_ = nullptr;
  void* native_window_ = nullptr;
  mutable tvc::ThreadLock bgcolor_lock_;
  tvc::vec4 bgcolor_{0, 0, 0, 1};

  tvc::Renderer* renderer_ = nullptr;  // one reference of the plug-in manager's
  tvc::RendererGpu* gpu_ = nullptr;
  tvc::RenderWindow* render_window_ = nullptr;
  std::atomic<int> width_ = 0;
  std::atomic<int> height_ = 0;
  std::atomic<bool> size_changed_ = false;
  std::unique_ptr<Tripods> tripods_;
  int syphon_render_target_id_ = 0;

  tvc::Timer timer_;
  std::atomic<double> elapsed_time_ = 0;
  std::atomic<double> dt_ = 0;
  std::atomic<uint64_t> frames_ = 0;
  int frames_this_second_ = 0;
  float time_this_second_ = 0;
  std::atomic<int> fps_current_ = -1;
  std::atomic<int> fps_average_ = -1;

  std::atomic<float> progress_percent_ = 0;
  mutable tvc::ThreadLock progress_lock_;
  std::string progress_caption_;

  std::unique_ptr<SceneData> scene_data_;
  std::weak_ptr<SceneNode> window_node_;
  std::atomic<void*> lua_master_state_ = nullptr;
};

}  // namespace tve
