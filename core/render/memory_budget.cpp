#include "core/render/memory_budget.h"

#include <cinttypes>

#include "core/runtime/log.h"
#include "core/runtime/plugin.h"

namespace tvc {

void MemoryBudget::set_total(std::uint64_t bytes, const char* source) {
  total_ = bytes;
  // Last, so that whoever finds the budget known finds its total too.
  source_.store(source, std::memory_order_release);
}

bool MemoryBudget::take(const Plugin& log, std::uint64_t bytes) {
  const std::uint64_t total = total_;
  std::uint64_t granted = granted_.load();
  do {
    if (bytes > total || granted > total - bytes) {
      const char* source = source_.load(std::memory_order_acquire);
      log.tracef_error("GPU buffer of %" PRIu64 " bytes refused: %" PRIu64 " of the %" PRIu64
                       " bytes of memory (%s) are granted already",
                       bytes, granted, total, source ? source : "unknown");
      return false;
    }
  } while (!granted_.compare_exchange_weak(granted, granted + bytes));
  return true;
}

void MemoryBudget::give_back(std::uint64_t bytes) {
  std::uint64_t granted = granted_.load();
  do {
    if (bytes > granted) {
      tracef_error("GPU buffers: %" PRIu64 " bytes given back, but only %" PRIu64 " are granted; the count stays",
                   bytes, granted);
      return;
    }
  } while (!granted_.compare_exchange_weak(granted, granted - bytes));
}

MemoryGrant::~MemoryGrant() {
  if (const std::shared_ptr<MemoryBudget> budget = budget_.lock()) budget->give_back(bytes_);
}

}  // namespace tvc
