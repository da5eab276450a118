#include "core/runtime/thread.h"

#include <chrono>
#include <thread>

namespace tvc {

void WordLock::wait() {
  // Whoever takes it from here leaves it marked as wanted, since other threads may sleep on it still.
  while (state_.exchange(kWanted, std::memory_order_acquire) != kFree) state_.wait(kWanted, std::memory_order_relaxed);
}

namespace utils {

void thread_sleep(std::uint64_t milliseconds) {
  std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::duration<std::uint64_t, std::milli>(milliseconds));
}

}  // namespace utils
}  // namespace tvc
