#pragma once

#include <unordered_map>

#include "core/runtime/id.h"
#include "core/runtime/text.h"

namespace tvc::imgui {

/// Has `action` called whenever the UI is terminated, after its scopes are closed and while the context still exists.
/// For static objects: `const OnTerminate kCleanUp([] { ... });`
struct OnTerminate {
  explicit OnTerminate(void (*action)());
};

/// Calls `action` and returns its result, or 1 when it has none; 0 for a null `target`.
template <typename Target, typename Action>
int act_on(Target* target, Action action) {
  if (!target) return 0;
  if constexpr (std::is_void_v<decltype(action(*target))>) {
    action(*target);
    return 1;
  } else {
    return action(*target);
  }
}

/// The value that a table gives a name; null for a name that is not in it.
template <typename Value, size_t Count>
const Value* find_named(const std::pair<std::string_view, Value> (&table)[Count], const char* name) {
  for (const auto& [key, value] : table) {
    if (key == utils::view(name)) return &value;
  }
  return nullptr;
}

/// The index within `count` items that `index` wraps around to; 0 when there are none.
inline size_t wrapped(long long index, size_t count) {
  const auto size = static_cast<long long>(count);
  return size == 0 ? 0 : (index % size + size) % size;
}

/// The most values that a caller can have allocated at once.
inline constexpr size_t kMaxValues = 1 << 24;

/// What the UI keeps for callers under process-wide ids. A record stays where it is until it is killed.
template <typename Record>
class Records {
 public:
  /// Makes a default record and returns its id.
  int create() { return records_.try_emplace(utils::gen_id()).first->first; }

  Record* find(int id) {
    const auto found = records_.find(id);
    return found == records_.end() ? nullptr : &found->second;
  }

  /// `act_on` the record with that id.
  template <typename Action>
  int with(int id, Action action) {
    return act_on(find(id), action);
  }

  int kill(int id) { return static_cast<int>(records_.erase(id)); }
  void clear() { records_.clear(); }

 private:
  std::unordered_map<int, Record> records_;
};

}  // namespace tvc::imgui
