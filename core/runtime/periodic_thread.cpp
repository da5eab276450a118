#include "core/runtime/periodic_thread.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace tvc {

bool PeriodicThread::start(Task task) {
  const std::lock_guard hold(control_);
  if (thread_.joinable()) return true;
  stop_requested_ = false;
  try {
    thread_ = std::thread(&PeriodicThread::run, this, std::move(task));
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void PeriodicThread::wake() { raise(woken_); }

void PeriodicThread::stop() {
  const std::lock_guard hold(control_);
  if (!thread_.joinable()) return;
  raise(stop_requested_);
  thread_.join();
}

void PeriodicThread::raise(bool& flag) {
  const std::lock_guard hold(flags_);
  flag = true;
  changed_.notify_one();
}

void PeriodicThread::run(const Task& task) {
  // Never a busy loop, and never more than the clock can add.
  constexpr std::uint64_t kShortestPause = 1, kLongestPause = UINT32_MAX;
  std::unique_lock hold(flags_);
  do {
    woken_ = false;
    hold.unlock();
    const std::chrono::milliseconds pause(std::clamp(task(), kShortestPause, kLongestPause));
    hold.lock();
    changed_.wait_for(hold, pause, [this] { return stop_requested_ || woken_; });
  } while (!stop_requested_);
}

}  // namespace tvc
