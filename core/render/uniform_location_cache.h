#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/render/gpu_program_data.h"

namespace tvc {

/// The hash tables of a program. Only the record's own sources include this.
struct GpuProgramData::UniformLocationCache {
  /// Is searched without building a string.
  template <typename Value>
  class Table {
   public:
    std::optional<Value> find(std::string_view name) const {
      const auto found = values_.find(name);
      return found == values_.end() ? std::nullopt : std::optional(found->second);
    }
    void set(std::string_view name, Value value) { values_.insert_or_assign(std::string(name), value); }
    void clear() { values_.clear(); }

   private:
    struct Hash : std::hash<std::string_view> {
      using is_transparent = void;
    };
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
  };

  Table<int> uniform_locations;
  Table<int> subroutine_uniform_locations;
  Table<unsigned> subroutine_indices;
  Table<GpuProgramUniform*> named_entries;
  std::unordered_map<std::uint64_t, GpuProgramUniform*> keyed_entries;
};

}  // namespace tvc
