#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/runtime/log.h"

namespace tvc {

/// While one holds, the lines that this thread logs are kept in it instead of written: for a caller that tries several
/// ways and tells the reasons of only the one that speaks for the failure. Holds nest, each on the one before it, and
/// end in the reverse order; lines that are neither released nor dropped are written when it is destroyed.
class LinesHeld {
 public:
  LinesHeld();
  ~LinesHeld();
  LinesHeld(const LinesHeld&) = delete;
  LinesHeld& operator=(const LinesHeld&) = delete;

  /// Lines logged from now on are written, or kept by the hold before this one; those kept stay kept.
  void stop();
  /// Writes the kept lines in their order, as they would have been (into the hold before, if that still holds).
  void release();
  /// Forgets the kept lines.
  void drop();

  /// Keeps a line of this thread, if a hold is holding. For the log.
  static bool keep(Log& log, LogLevel level, std::string_view text);

 private:
  struct Line {
    Log* log;
    LogLevel level;
    std::string text;
  };
  std::vector<Line> lines_;
  LinesHeld* before_;
  bool holding_ = true;
};

}  // namespace tvc
