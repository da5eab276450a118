#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/image/image.h"

namespace tvc {

class ImageCodec;

/// Encodes and writes screenshots on a thread of its own, in the order of their arrival, and logs those that cannot be
/// written. The thread starts with the first of them. Every operation may be called from any thread.
class ScreenshotSaver {
 public:
  struct Screenshot {
    Image image;
    bool flip = false;
    std::string path;
    ImageCodec* codec = nullptr;  ///< Must live until the screenshot is saved or discarded.
    /// Without one, that of the screenshot before.
    std::optional<std::string> type, options;
  };

  static constexpr std::size_t kDefaultBacklog = 256 << 20;

  /// `backlog` is how many bytes of pixels may wait before push() blocks.
  explicit ScreenshotSaver(std::size_t backlog = kDefaultBacklog) : backlog_(backlog) {}
  ~ScreenshotSaver() { stop(); }

  void push(Screenshot screenshot);
  /// Waits until everything pushed so far has been written.
  void flush();
  /// Ends the thread after the file that it is writing, and discards the rest.
  void stop();

  /// Attempts to save, and screenshots that wait. After a stop they describe the run that it ended.
  std::size_t saved() const;
  std::size_t waiting() const;
  void reset_saved();

 private:
  void run();

  const std::size_t backlog_;
  std::mutex start_stop_mutex_;  ///< Guards `thread_`; taken before `mutex_`.
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Screenshot> queue_;
  std::size_t queued_bytes_ = 0;
  std::size_t saved_ = 0;
  std::size_t discarded_ = 0;
  bool saving_ = false;
  bool stopping_ = false;
  std::string last_type_, last_options_;
};

}  // namespace tvc
