#pragma once

#include <atomic>
#include <cstdint>

namespace tvc {

class Plugin;

/// The bytes that a renderer may grant to GPU buffers: its memory, less what it has granted and not taken back.
/// Every operation may be called from any thread.
class MemoryBudget {
 public:
  /// `bytes` is the renderer's memory; `source` says where that figure comes from, for the log.
  void set_total(std::uint64_t bytes, const char* source);
  /// Whether `set_total` has been called.
  bool is_known() const { return source_ != nullptr; }
  std::uint64_t granted() const { return granted_; }

  /// Grants `bytes` when they fit in what is left. Otherwise it logs one error line with `log`, naming the request,
  /// the memory and what is granted already, and returns false.
  bool take(const Plugin& log, std::uint64_t bytes);
  /// Returns what `take` granted.
  void give_back(std::uint64_t bytes);

 private:
  std::uint64_t total_ = 0;
  const char* source_ = nullptr;
  std::atomic<std::uint64_t> granted_{0};
};

}  // namespace tvc
