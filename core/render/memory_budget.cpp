#include "core/render/memory_budget.h"

#include <cinttypes>

#include "core/runtime/plugin.h"

namespace tvc {

void MemoryBudget::set_total(std::uint64_t bytes, const char* source) {
  total_ = bytes;
  source_ = source;
}

bool MemoryBudget::take(const Plugin& log, std::uint64_t bytes) {
  std::uint64_t granted = granted_.load();
  do {
    if (bytes > total_ || granted > total_ - bytes) {
      log.tracef_error("GPU buffer of %" PRIu64 " bytes refused: %" PRIu64 " of the %" PRIu64
                       " bytes of memory (%s) are granted already",
                       bytes, granted, total_, source_ ? source_ : "unknown");
      return false;
    }
  } while (!granted_.compare_exchange_weak(granted, granted + bytes));
  return true;
}

void MemoryBudget::give_back(std::uint64_t bytes) { granted_ -= bytes; }

}  // namespace tvc
