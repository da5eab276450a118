// The main thread's part in a run: it turns the window's events into the demo's input.

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/runtime/stop_signals.h"
#include "core/runtime/x11_events.h"
#include "engine/core/app_engine.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/demo_life.h"
#include "sdk/runtime/demo_run.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/window3d.h"

// After our own headers, whose names some of its macros would replace.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

namespace x11 = tvc::x11;

/// The render thread shares the connection and may read an event off it while the main thread sleeps.
constexpr int kLongestSleepMs = 10;

constexpr unsigned kLastLatinKey = 255;
constexpr unsigned kEditingKeys[] = {XK_BackSpace, XK_Delete, XK_Return, XK_KP_Enter, XK_Tab, XK_Home,
                                     XK_End,       XK_Left,   XK_Right,  XK_Up,       XK_Down};

bool reaches_display(unsigned key) { return key <= kLastLatinKey || std::ranges::count(kEditingKeys, key) > 0; }

/// A script of the demo's that has not returned a second from now is interrupted, so that the run can end.
void end_run(QZ_DemoRun& demo) {
  demo.render_loop_quit(true);
  if (TVE) TVE->core3d_window3d_ask_scripts_to_stop(0);
}

void toggle_outside_benchmark(std::atomic<bool>& state) {
  if (!QZ.benchmark.enabled) state = !state;
}

struct EventHandler {
  QZ_Window3D& window;
  QZ_DemoRun& demo;

  void operator()(const x11::KeyEvent& key) const {
    if (reaches_display(key.virtual_key)) demo.imgui_update_keyboard(key.virtual_key, key.down);
    if (!key.down) return;
    if (key.character >= ' ' && key.character <= '~') demo.imgui_add_input_char(key.character);
    if (key.keysym == XK_Escape) end_run(demo);
    if (key.virtual_key == XK_I) toggle_outside_benchmark(QZ.render_osi);
    if (key.virtual_key == XK_P) toggle_outside_benchmark(QZ.animation_enabled);
  }

  void operator()(const x11::ButtonEvent& click) const {
    const auto button = static_cast<tve::INPUT_MOUSE_BUTTON>(click.button);
    place_pointer(click.x, click.y);
    (button == tve::INPUT_MOUSE_BUTTON_LEFT ? demo.mouse_button1 : demo.mouse_button2) = click.down;
    const auto forward = click.down ? &tve::AppEngine::core3d_event_mouse_down : &tve::AppEngine::core3d_event_mouse_up;
    if (const int id = window.tve_window_id) (TVE->*forward)(id, button, click.x, click.y, 0);
  }

  void operator()(const x11::MotionEvent& move) const {
    place_pointer(move.x, move.y);
    if (const int id = window.tve_window_id) TVE->core3d_event_mouse_move(id, move.x, move.y, 0);
  }

  void operator()(const x11::WheelEvent& wheel) const {
    demo.mouse_wheel = wheel.delta;
    if (const int id = window.tve_window_id) TVE->core3d_event_mouse_wheel(id, wheel.x, wheel.y, wheel.delta, 0);
  }

  void operator()(const x11::SizeEvent& size) const {
    if (size.width == window.new_width && size.height == window.new_height) return;
    window.new_width = size.width;
    window.new_height = size.height;
    window.resized = true;
  }

  void operator()(x11::CloseEvent) const { end_run(demo); }
  void operator()(x11::FocusEvent) const {}
  void operator()(std::monostate) const {}

  void place_pointer(int x, int y) const {
    demo.mouse_x = x;
    demo.mouse_y = y;
  }
};

}  // namespace

void QZ_Window3D::process_messages_loop(QZ_DemoRun& demo) {
  std::optional<std::chrono::steady_clock::time_point> stopping_since;
  while (!quit_requested_) {
    // A user's Ctrl+C or a scheduler's SIGTERM ends the run as closing the window does.
    if (!stopping_since && tvc::stop_signals::requested()) {
      stopping_since = std::chrono::steady_clock::now();
      qz_println(tvc::stop_signals::notice().c_str());
      end_run(demo);
    }
    if (stopping_since && !demo.ending &&
        std::chrono::steady_clock::now() - *stopping_since >= std::chrono::milliseconds(kTimeToLeaveTheDriverMs)) {
      qz_end_past_a_stuck_render_thread();
    }
    if (!x11::wait_for_event(display_.get(), kLongestSleepMs, tvc::stop_signals::wakeup())) continue;
    XEvent event;
    XNextEvent(display_.get(), &event);
    const tvc::ScopedLock lock(event_lock_);
    // A window manager fits a full-screen window to the monitor; the drawing keeps the size that the run asked for.
    if (event.type == ConfigureNotify && fullscreen_active) continue;
    if (!x11::answer_desktop(event)) std::visit(EventHandler{*this, demo}, x11::translate(event));
  }
}

void QZ_Window3D::post_quit_message() {
  quit_requested_ = true;
  x11::post_message(display_.get(), native_->id(), x11::atom(display_.get(), "WM_DELETE_WINDOW"));
}
