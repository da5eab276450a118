#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace tvc {

class Plugin;

/// The bytes that a renderer may grant to GPU buffers: its memory, less what it has granted and not taken back.
/// Every operation may be called from any thread. `set_total` is meant to be called once, before the first `take`.
class MemoryBudget {
 public:
  /// `bytes` is the renderer's memory; `source` says where that figure comes from, for the log.
  void set_total(std::uint64_t bytes, const char* source);
  /// Whether `set_total` has been called.
  bool is_known() const { return source_.load(std::memory_order_acquire) != nullptr; }
  std::uint64_t granted() const { return granted_; }

  /// Grants `bytes` when they fit in what is left. Otherwise it logs one error line with `log`, naming the request,
  /// the memory and what is granted already, and returns false.
  bool take(const Plugin& log, std::uint64_t bytes);
  /// Returns what `take` granted. More than is granted is refused with an error line, and nothing is returned.
  void give_back(std::uint64_t bytes);

 private:
  std::atomic<std::uint64_t> total_{0};
  std::atomic<const char*> source_{nullptr};
  std::atomic<std::uint64_t> granted_{0};
};

/// The bytes that one buffer holds of a budget. Whichever renderer or thread destroys it, they go back to the budget
/// that granted them, or nowhere once that budget is gone.
class MemoryGrant {
 public:
  /// For bytes that `budget` has granted already.
  MemoryGrant(const std::shared_ptr<MemoryBudget>& budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
  MemoryGrant(const MemoryGrant&) = delete;
  MemoryGrant& operator=(const MemoryGrant&) = delete;
  ~MemoryGrant();

 private:
  std::weak_ptr<MemoryBudget> budget_;
  std::uint64_t bytes_;
};

}  // namespace tvc
