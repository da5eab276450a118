#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "core/runtime/x11.h"
#include "engine/core/app_engine.h"
#include "host/display_pool.h"
#include "host/score.h"
#include "host/settings.h"

namespace host {

/// What lasts for the whole run of the program. Render threads change only its atomic fields and, under the end's
/// lock, the score.
struct Host {
  /// A run fails when any window of the demo that it played last showed the error screen, whatever the others showed.
  bool has_failed() const { return showed_errors; }

  HostSettings settings;
  tve::AppEngine engine;
  std::string app_directory;  ///< with its closing slash
  std::string log_file_path;
  std::string sw_platform;
  bool display_is_x11 = false;  ///< the session is X11's own, and not Wayland's

  /// The connection that owns all windows and gets their events; opened for the first of them.
  tvc::x11::Connection x_display;
  /// The windows' own connections, on which they render.
  DisplayPool render_displays;
  /// Wakes the main thread when a render thread has stopped rendering.
  tvc::x11::Wakeup main_thread_wakeup;

  std::atomic<int> windows_before_first_frame = 0;
  std::atomic<bool> showed_errors = false;
  /// Taken by whichever end comes first, the usual one or the last step of a script that cannot be stopped, and never
  /// given back.
  std::mutex end_mutex;
  bool ending = false;
  /// Of the main window that finished or was closed last, if it ran to the end of a benchmark.
  std::optional<Score> score;
  /// Whether the row of `score` was appended to the score file, once it was asked for: it is written as soon as the
  /// run has its result, before the end waits for the scripts and their commands, so that what ends the program in
  /// that time (a second signal, a lost X server, a kill) leaves it.
  std::optional<bool> score_row;
  /// While the main window is there: the score of the frames that have ended over the run's time so far, once the
  /// time limit has passed, for a run whose frame is stuck past the limit where no interruption reaches, and so never
  /// ends it. Never null while set.
  std::function<std::optional<Score>()> score_of_ended_frames;
};

}  // namespace host
