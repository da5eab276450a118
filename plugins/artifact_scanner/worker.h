#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "plugins/artifact_scanner/comparison.h"

namespace tvc::scanner {

/// A thread that looks for the first difference in one frame at a time, and logs it. One other thread drives it.
class Worker {
 public:
  ~Worker() { stop(); }

  /// From `post` until the result is there.
  bool is_busy() const;
  void wait() const;

  /// Hands a frame over, whose pixels must stay as they are while the worker is busy. Starts the thread when there is
  /// none, and is false when that fails.
  bool post(const Comparison& comparison, std::size_t frame_width);
  /// Waits, and gives the position of the difference in the last frame, once.
  std::optional<Position> take_result();

  /// Ends the thread. A frame that it has not begun is dropped.
  void stop();
  /// Stops, and forgets the result and the number of frames scanned.
  void reset();

 private:
  struct Request {
    Comparison comparison;
    std::size_t frame_width;
  };

  void scanning_thread();
  std::optional<Position> scan(const Request& request);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::optional<Request> request_;  ///< Stays set during its scan.
  std::optional<Position> result_;
  bool stop_ = false;
  int frames_scanned_ = 0;  ///< The thread's own while it runs.
  std::thread thread_;
};

}  // namespace tvc::scanner
