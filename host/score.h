#pragma once

// The result of a benchmark, and the ways in which it is reported.

#include <cstdint>
#include <string>

#include "host/settings.h"

namespace host {

/// Frames per second. The minimum and the maximum are those of the run's seconds, and -1 until one has passed.
struct FrameRates {
  float average = 0;
  float min = -1;
  float max = -1;
};

struct Score {
  int points = 0;  ///< the frames rendered, unless the demo has a score of its own
  FrameRates fps;
  /// The run's own, up to the end of its last frame. The texts give it in whole milliseconds; the row does too, unless
  /// the run is so short that its fraction matters (tvc::utils::fair_figure).
  double duration_ms = 0;
  std::string demo_name;
  std::string renderer;
  std::string api_version;
  int width = 0;
  int height = 0;
  bool fullscreen = false;
};

/// The score's line for the log.
std::string score_line(const Score& score);

/// The text of the message box.
std::string score_text(const Score& score);

/// Appends a row to _tarvon_scores.csv in `directory`, which has its closing slash. A failure is reported, gives 0
/// and leaves the file as it was.
int host_write_scores_csv(const std::string& directory, const Score& score, const HostSettings& settings,
                          const std::string& platform);

}  // namespace host
