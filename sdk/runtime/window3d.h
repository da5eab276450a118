#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/runtime/thread.h"
#include "core/runtime/x11.h"
#include "sdk/runtime/render_context.h"

class QZ_DemoRun;

/// A request for a demo window.
struct QZ_Window3DCreateParams {
  int width = 1280;
  int height = 720;
  int x_offset = 0;  ///< 0 or less centres the window.
  int y_offset = 0;  ///< Likewise.
  bool fullscreen = false;
  bool has_title_bar = true;  ///< Not used by X windows.
  bool fixed_size = false;
  bool gl_core_profile = false;
  int gl_version_major = 0;  ///< 0 for a window that needs no GLX visual.
  int gl_version_minor = 0;
  std::uint64_t gpu_index = 0;
  std::string renderer_plugin_file;  ///< Empty for the built-in OpenGL renderer.
  std::string msaa = "Off";
  bool offscreen = false;
  /// The scene's Vulkan names, separated by blanks, in the order of tvc::VulkanList.
  std::string vulkan_lists[4];
  /// The scene's words for the renderer, such as "vulkan_enable_validation_layer"; --vk-debug adds that one.
  std::string renderer_options;
};

/// The X window of a demo, and the render context on it. The main thread creates the window, handles its events and
/// destroys it; in between, the demo's render thread brings the context up and down.
class QZ_Window3D : public QZ_RenderContext {
 public:
  QZ_Window3D();

  int getid() const { return id_; }
  int get_tveid() const { return tve_window_id; }

  // --- On the main thread

  /// Opens the window. A failure is printed.
  bool create(const QZ_Window3DCreateParams& request);
  /// Hands input to `demo` until post_quit_message() is called.
  void process_messages_loop(QZ_DemoRun& demo);

  // --- On the render thread

  /// A context of the SDK's own, for built-in demos.
  int render_ctx_init_tvc();
  int render_ctx_kill_tvc();
  /// A context that the engine makes and owns, for scripted demos.
  int render_ctx_init_tve();
  int render_ctx_kill_tve();
  /// Applies `new_width` and `new_height` to a context of the SDK's own.
  int resize();
  void set_title_linux_x11(const char* title);
  /// Ends process_messages_loop().
  void post_quit_message();

  QZ_Window3DCreateParams params;
  int width = 0;  ///< As created.
  int height = 0;
  int client_width = 0;  ///< Of the drawing surface.
  int client_height = 0;
  bool fullscreen_active = false;
  std::string msaa = "Off";

  // What is asked of the render context.
  int gl_version_major = 4;
  int gl_version_minor = 6;
  bool gl_core_profile = false;
  int vk_max_concurrent_frames = 0;  ///< 0 leaves it to the renderer.

  std::atomic<int> tve_window_id = 0;  ///< The engine's window; 0 for none.

  /// The main thread sets this after the new size; the render thread clears it before it reads that size.
  std::atomic<bool> resized = false;
  std::atomic<int> new_width = 0;
  std::atomic<int> new_height = 0;

 private:
  void adopt_monitor_dpi();

  const int id_;
  std::atomic<bool> quit_requested_ = false;
  tvc::ThreadLock event_lock_;  ///< Held while an event is handled, so that the engine's window stays meanwhile.
  tvc::x11::Connection display_;
  std::unique_ptr<tvc::x11::NativeWindow> native_;
};

/// An open window, which `QZ.windows` owns; null on failure.
QZ_Window3D* qz_window3d_create(const QZ_Window3DCreateParams& request);
/// Closes and deletes it.
int qz_window3d_kill(QZ_Window3D* window);

/// Begins to open the display that the parameters name, and to ready it for OpenGL, on a thread of its own: the next
/// qz_open_display for OpenGL takes it, once it is ready. Nothing is begun for a listed demo of another API.
void qz_prepare_display();
/// Waits for and closes a connection that qz_prepare_display began and nothing took.
void qz_drop_prepared_display();
/// A connection to the display that the parameters name: for `opengl`, the one that qz_prepare_display began, once it
/// is ready. A failure is printed, after `message_prefix`.
tvc::x11::Connection qz_open_display(const char* message_prefix, bool opengl);
/// The visual for an OpenGL window with that multisampling, or with as much as the display has; 0 without GLX.
unsigned long qz_choose_gl_visual(void* display, const std::string& msaa);
