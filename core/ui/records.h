#pragma once

#include <unordered_map>

#include "core/runtime/id.h"

namespace tvc::imgui {

/// Has `action` called whenever the UI is terminated, after its scopes are closed and while the context still exists.
/// For static objects: `const OnTerminate kCleanUp([] { ... });`
struct OnTerminate {
  explicit OnTerminate(void (*action)());
};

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

  /// Calls `action` on a record and returns its result, or 1 when it has none; 0 for an unknown id.
  template <typename Action>
  int with(int id, Action action) {
    return apply(find(id), action);
  }

  int kill(int id) { return static_cast<int>(records_.erase(id)); }
  void clear() { records_.clear(); }

  /// As `with`, for a part of a record that may be missing.
  template <typename Part, typename Action>
  static int apply(Part* part, Action action) {
    if (!part) return 0;
    if constexpr (std::is_void_v<decltype(action(*part))>) {
      action(*part);
      return 1;
    } else {
      return action(*part);
    }
  }

 private:
  std::unordered_map<int, Record> records_;
};

}  // namespace tvc::imgui
