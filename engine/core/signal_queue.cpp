#include "engine/core/signal_queue.h"

namespace tve {

int SignalQueue::post_signal(int value) {
  if (value == 0) return 0;
  const tvc::ScopedLock lock(lock_);
  signals_.push_back(value);
  return 1;
}

int SignalQueue::get_signal() {
  const tvc::ScopedLock lock(lock_);
  if (signals_.empty()) return 0;
  const int value = signals_.front();
  signals_.pop_front();
  return value;
}

int SignalQueue::peek_signal() const {
  const tvc::ScopedLock lock(lock_);
  return signals_.empty() ? 0 : signals_.front();
}

void SignalQueue::clear() {
  const tvc::ScopedLock lock(lock_);
  signals_.clear();
}

}  // namespace tve
