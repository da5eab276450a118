#include "core/runtime/thread.h"

#include <chrono>
#include <thread>

namespace tvc::utils {

void thread_sleep(std::uint64_t milliseconds) {
  std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::duration<std::uint64_t, std::milli>(milliseconds));
}

}  // namespace tvc::utils
