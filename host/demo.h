#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "host/demo_file.h"
#include "host/host_window.h"
#include "host/window_overrides.h"

namespace host {

/// A demo while it plays: the engine core with its scene, and its windows. There is one at a time, and it belongs to
/// the main thread.
class TVEAPP_Demo {
 public:
  /// Loads the scene and starts its windows. The error scene stands in when there is no file or its scene cannot be
  /// loaded. Null, and reported, when the engine or a window does not start.
  static std::unique_ptr<TVEAPP_Demo> play(Host& host, std::optional<DemoFile> file,
                                           const NewSceneWindow& request = {});
  /// Ends the windows' runs, from the last to the first, and stops the engine core.
  ~TVEAPP_Demo();

  /// Whether each window renders by itself. If not, there is only the main window, which the caller ticks.
  bool has_render_threads() const { return render_threads_; }
  HostWindow& main_window() const { return *windows_.front(); }
  /// Null when the X window is none of this demo's.
  HostWindow* host_find_window(unsigned long xwindow) const;

  /// Closes a window other than the main one.
  void host_close_window(const HostWindow& window);
  /// Closes those of them whose runs have ended by themselves.
  void close_finished_windows();

 private:
  TVEAPP_Demo(Host& host, std::optional<DemoFile> file);

  bool start();
  void stop();
  void set_demo_files();
  bool load_scene();
  bool import_binary_scene();
  bool load_error_scene();
  bool open_display();
  bool create_windows(const NewSceneWindow& request);
  tve::WindowAttributes attributes_of(size_t index, const NewSceneWindow& request);

  Host& host_;
  tve::AppEngine& engine_;
  std::optional<DemoFile> file_;  ///< nothing for the error scene; the engine reads from its container
  bool render_threads_ = false;
  std::vector<std::unique_ptr<HostWindow>> windows_;
};

}  // namespace host
