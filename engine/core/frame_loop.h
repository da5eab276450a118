#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace tvc {
class Renderer;
}

namespace tve {

class Core3D;
class Window3D;

/// Runs the frames of the windows, whole or step by step, on the thread that owns each window's rendering context.
/// Time steps are in seconds. Every operation that is given no window answers false.
class FrameLoop {
 public:
  explicit FrameLoop(Core3D& core) : core_(core) {}

  /// One whole frame: begin, INIT while pending, live coding, SIZE, immediate commands, DRAG_N_DROP, TIMER, PREFRAME,
  /// FRAME, FRAME2, end. When the engine quits at the first error, a failing step ends the frame with false and
  /// nothing is presented. `window_frame` asks for the renderer's own frame begin and end, `vr` for the VR plug-in's.
  /// Without `window_frame` the host makes the frame, and draws the scripts' UI frame with its own windows.
  bool render_frame_v3(Window3D* window, double dt, bool present, bool window_frame, bool vr);
  bool render_frame_v2(Window3D* window, double dt, bool present) {
    return render_frame_v3(window, dt, present, true, true);
  }
  bool render_frame(Window3D* window, double dt) { return render_frame_v2(window, dt, true); }

  /// The PREFRAME scripts alone, for a host that has turned them off in the whole frame. The frame that follows
  /// covers the same stretch of time, which the uptime counts once.
  bool render_preframe(Window3D* window, double dt);

  /// A reduced frame of INIT, queued updates, SIZE, FRAME and FRAME2 that ignores the scripts' results.
  bool render_frame_test(Window3D* window, double dt);

  // The steps of a frame. A step whose condition is not met answers true.

  bool render_frame_begin_v2(Window3D* window, double dt, bool bind, bool window_frame, bool vr);
  bool render_frame_begin(Window3D* window, double dt, bool bind) {
    return render_frame_begin_v2(window, dt, bind, true, true);
  }

  /// Runs the INIT scripts whether or not they are pending; afterwards they are not.
  bool render_frame_run_scripts_init(Window3D* window);
  bool render_frame_live_coding_update(Window3D* window);
  bool render_frame_run_scripts_size(Window3D* window);
  bool render_frame_run_scripts_drag_n_drop(Window3D* window);
  bool render_frame_run_scripts_timer(Window3D* window);
  bool render_frame_run_scripts_preframe(Window3D* window);
  bool render_frame_run_scripts_frame(Window3D* window);
  bool render_frame_run_scripts_frame2(Window3D* window);

  bool render_frame_end_v3(Window3D* window, bool window_frame, bool present, bool vr);
  bool render_frame_end_v2(Window3D* window, bool present) { return render_frame_end_v3(window, true, present, true); }
  bool render_frame_end(Window3D* window) { return render_frame_end_v2(window, true); }

  /// Makes the TIMER scripts due; any number of calls between two frames gives one run. Safe on any thread.
  static bool render_frame_can_run_scripts_timer(Window3D* window);

  /// Draws and presents the loading screen: black, with a white bar over half of the bottom edge.
  bool render_loading_data_draw_scene(Window3D* window);

  /// Runs the INIT scripts ahead of the first frame; false when they are not pending.
  bool render_loading_data_run_scripts_init(Window3D* window);

  /// With `drop`, waits until the window's next frame has given up the rendering context; its frames then do nothing
  /// until the request is withdrawn. Must not be called from the window's own thread.
  int drop_win3d_ctx(Window3D* window, bool drop);

  /// Seconds that the frames have covered, however many windows share them.
  double get_uptime() const { return uptime_; }

  /// While on, frames end by clearing what the scripts drew to the window's background colour.
  void set_render_black_screen_state(bool on) { black_screen_ = on; }

  /// How far the wheel turned before the window's current frame.
  int get_mouse_wheel_delta(const Window3D& window) const;

  /// Has `render` draw the ImGui frame at the end of the window's frame, above all that its scripts draw. Null
  /// withdraws the request.
  using ImGuiRender = void (*)(tvc::Renderer* renderer);
  void set_imgui_frame_pending(const Window3D& window, ImGuiRender render);
  /// Whether the window's current frame is made by the host (begun without the window's own frame), which then draws
  /// its UI: the scripts' UI frame stays open for the host's own windows, and is neither drawn by `tv_imgui.frame_end`
  /// nor at the frame's end, which only supplies the ends that a failed script never made.
  bool host_draws_ui(const Window3D& window) const;
  /// Draws the ImGui frame that the window's frame end is to draw now instead, so that what is read back of the
  /// window before the frame ends holds it. Only a frame whose every begin has had its end is drawn; the request
  /// stays for one that is still open.
  void render_imgui_frame_now(Window3D& window);

  /// Drops what is kept for a window that goes away.
  void forget(const Window3D& window);

 private:
  struct WindowFrame {
    double clock = 0;          ///< The uptime as far as this window has covered it.
    double preframe_time = 0;  ///< What preframes have already counted of the next frame's step.
    int wheel_delta = 0;
    ImGuiRender imgui_render = nullptr;
    bool host_draws_ui = false;
  };

  WindowFrame& frame_of(const Window3D& window, double dt);
  void update_uptime(const Window3D& window, double dt, bool preframe);
  void set_wheel_delta(const Window3D& window, int delta);
  bool yield_context(Window3D& window);
  void begin(Window3D& window, double dt, bool bind, bool window_frame, bool vr);

  void clear_if_black_screen(Window3D& window) const;

  Core3D& core_;
  std::atomic<double> uptime_ = 0;
  std::atomic<bool> black_screen_ = false;
  mutable std::mutex mutex_;
  std::condition_variable context_request_changed_;
  std::unordered_map<const Window3D*, WindowFrame> frames_;
};

}  // namespace tve
