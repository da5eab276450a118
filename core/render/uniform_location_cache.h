#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/render/gpu_program_data.h"

namespace tvc {

/// The hash tables of a program. Only the record's own sources include this.
struct GpuProgramData::UniformLocationCache {
  /// Is searched without building a string. Scripts tend to set one name many times in a row, so the entry found
  /// last is compared before the name is hashed. Entries stay where they are until the table is cleared, and the
  /// tables are read and written, finds included, under the record's uniform lock.
  template <typename Value>
  class Table {
   public:
    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    Table& operator=(Table&& other) noexcept {
      values_ = std::move(other.values_);
      last_found_ = std::exchange(other.last_found_, nullptr);
      return *this;
    }

    std::optional<Value> find(std::string_view name) const {
      if (last_found_ && last_found_->first == name) return last_found_->second;
      const auto found = values_.find(name);
      if (found == values_.end()) return std::nullopt;
      last_found_ = &*found;
      return found->second;
    }
    void set(std::string_view name, Value value) { values_.insert_or_assign(std::string(name), value); }
    void clear() {
      values_.clear();
      last_found_ = nullptr;
    }

   private:
    struct Hash : std::hash<std::string_view> {
      using is_transparent = void;
    };
    using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
    Map values_;
    mutable const typename Map::value_type* last_found_ = nullptr;
  };

  Table<int> uniform_locations;
  Table<int> subroutine_uniform_locations;
  Table<unsigned> subroutine_indices;
  Table<GpuProgramUniform*> named_entries;
  std::unordered_map<std::uint64_t, GpuProgramUniform*> keyed_entries;
};

}  // namespace tvc
