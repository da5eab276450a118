#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "core/runtime/x11_events.h"
#include "host/demo.h"

namespace host {

/// The main thread's work: plays one demo after another, and hands the user's input to their windows.
class Player {
 public:
  explicit Player(Host& host) : host_(host), engine_(host.engine) {}

  /// Starts the demo that the settings name. False, and reported, when there is nothing to show.
  bool host_select_demo();

  /// Plays until the main window is closed or its run ends. False when a window could not be started meanwhile.
  bool host_main_loop();

 private:
  using Clock = std::chrono::steady_clock;

  // Demos (player.cpp)
  void host_load_demo(const std::string& path, const NewSceneWindow& request = {});
  void host_load_error_scene();
  void replace_demo(DemoFile file, const NewSceneWindow& request);
  void switch_scene();
  void host_reopen_log(const DemoFile& file);
  void take_stop_signal();
  int idle_time_ms() const;
  void tick_main_window();

  // Events (player_events.cpp)
  void handle_pending_events();
  void host_handle_x_event(const _XEvent& event);
  void host_pass_dropped_files(const std::vector<std::string>& names);
  void handle(HostWindow&, std::monostate) {}
  void handle(HostWindow& window, const tvc::x11::KeyEvent& key);
  void handle(HostWindow& window, const tvc::x11::ButtonEvent& button);
  void handle(HostWindow& window, const tvc::x11::WheelEvent& wheel);
  void handle(HostWindow& window, const tvc::x11::MotionEvent& motion);
  void handle(HostWindow& window, const tvc::x11::SizeEvent& size);
  void handle(HostWindow& window, const tvc::x11::FocusEvent& focus);
  void handle(HostWindow& window, const tvc::x11::CloseEvent&);

  Host& host_;
  tve::AppEngine& engine_;
  std::unique_ptr<TVEAPP_Demo> demo_;
  std::string loaded_demofile_;  ///< what Ctrl+R loads again; empty before the first demo
  Clock::time_point next_timer_tick_;
  bool quit_requested_ = false;
  bool reload_requested_ = false;
  bool control_down_ = false;
  bool mouse_used_ = false;  ///< since the main thread last rendered
};

}  // namespace host
