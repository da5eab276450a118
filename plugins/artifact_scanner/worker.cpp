#include "plugins/artifact_scanner/worker.h"

#include <system_error>
#include <utility>

#include "core/runtime/log.h"

namespace tvc::scanner {

bool Worker::is_busy() const {
  const std::lock_guard lock(mutex_);
  return request_.has_value();
}

void Worker::wait() const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !request_; });
}

bool Worker::post(const Comparison& comparison, std::size_t frame_width) {
  wait();
  try {
    if (!thread_.joinable()) thread_ = std::thread(&Worker::scanning_thread, this);
  } catch (const std::system_error&) {
    return false;
  }
  const std::lock_guard lock(mutex_);
  request_ = {comparison, frame_width};
  changed_.notify_all();
  return true;
}

std::optional<Position> Worker::take_result() {
  wait();
  return std::exchange(result_, std::nullopt);
}

void Worker::stop() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
    changed_.notify_all();
  }
  thread_.join();
  stop_ = false;
  request_.reset();
}

void Worker::reset() {
  stop();
  result_.reset();
  frames_scanned_ = 0;
}

void Worker::scanning_thread() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stop_ || request_; });
    if (stop_) return;
    const Request request = *request_;
    lock.unlock();
    const std::optional<Position> result = scan(request);
    lock.lock();
    result_ = result;
    request_.reset();
    changed_.notify_all();
  }
}

std::optional<Position> Worker::scan(const Request& request) {
  const Differences found = find_differences(request.comparison, 1);
  ++frames_scanned_;
  if (found.count == 0) return std::nullopt;
  const Position position = position_of(found.first, request.frame_width);
  tracef("*** Artifact found at position: [%d ; %d] - total artifacts: %d - num frames scanned: %d ***", position.x,
         position.y, found.count, frames_scanned_);
  return position;
}

}  // namespace tvc::scanner
