#include "core/runtime/id.h"

#include <atomic>

namespace tvc::utils {

int gen_id() {
  constexpr int kFirstId = 2;
  static std::atomic<int> next = kFirstId;
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace tvc::utils
