#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

#include "engine/core/types.h"

namespace tve {

class KmodScript;

inline constexpr int kOldestPython3Minor = 7;
inline constexpr int kNewestPython3Minor = 14;

/// The language of Python 2 (whatever the minor version) or of Python 3.7 to 3.14.
std::optional<SCRIPT_LANGUAGE> python_language(int major, int minor);

/// One borrowed script-language module for each language. Safe on any thread.
class ModuleSlots {
 public:
  /// Null when the slot is empty, and for numbers without a slot, such as the generic Python 3.
  KmodScript* get_module(SCRIPT_LANGUAGE language) const;
  void set_module(SCRIPT_LANGUAGE language, KmodScript* module);

  KmodScript* get_lua_module() const;
  void set_lua_module(KmodScript* module);
  KmodScript* get_wren_module() const;
  void set_wren_module(KmodScript* module);

  /// Versions that python_language() does not know give null and are not stored.
  KmodScript* get_python_module(int major, int minor) const;
  void set_python_module(KmodScript* module, int major, int minor);

  /// Fills every slot whose twin in `other` holds a module.
  void borrow_modules(const ModuleSlots& other);

  /// Empties the slots that hold this module.
  void forget_module(const KmodScript* module);
  void clear_modules();

 protected:
  static constexpr size_t kNumSlots = 13;  ///< Indexed by language number.

  std::array<std::atomic<KmodScript*>, kNumSlots> slots_{};
};

}  // namespace tve
