#pragma once

#include <memory>
#include <vector>

#include "core/interfaces/gpu_record.h"

namespace tvc::gpumon {

/// Owns the records. It changes only during detection and at termination.
class GpuList {
 public:
  /// A new record at the end of the list; null when that is full.
  GPU* create_gpu();
  /// Unknown buses go last.
  void sort_gpus_by_bus_id();
  void cleanup_gpus_list() { gpus_.clear(); }

  std::size_t size() const { return gpus_.size(); }
  /// Null past the end.
  GPU* get(std::size_t position) const { return position < size() ? gpus_[position].get() : nullptr; }
  std::size_t get_num_monitorable_gpus() const;

  auto begin() const { return gpus_.begin(); }
  auto end() const { return gpus_.end(); }

 private:
  std::vector<std::unique_ptr<GPU>> gpus_;
};

}  // namespace tvc::gpumon
