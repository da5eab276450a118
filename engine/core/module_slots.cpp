#include "engine/core/module_slots.h"

namespace tve {

std::optional<SCRIPT_LANGUAGE> python_language(int major, int minor) {
  if (major == 2) return SCRIPT_LANGUAGE_PYTHON_2;
  if (major != 3 || minor < kOldestPython3Minor || minor > kNewestPython3Minor) return std::nullopt;
  return static_cast<SCRIPT_LANGUAGE>(SCRIPT_LANGUAGE_PYTHON_3_7 + minor - kOldestPython3Minor);
}

KmodScript* ModuleSlots::get_module(SCRIPT_LANGUAGE language) const {
  return static_cast<size_t>(language) < kNumSlots ? slots_[language].load() : nullptr;
}

void ModuleSlots::set_module(SCRIPT_LANGUAGE language, KmodScript* module) {
  if (static_cast<size_t>(language) < kNumSlots) slots_[language] = module;
}

KmodScript* ModuleSlots::get_lua_module() const { return get_module(SCRIPT_LANGUAGE_LUA); }
void ModuleSlots::set_lua_module(KmodScript* module) { set_module(SCRIPT_LANGUAGE_LUA, module); }
KmodScript* ModuleSlots::get_wren_module() const { return get_module(SCRIPT_LANGUAGE_WREN); }
void ModuleSlots::set_wren_module(KmodScript* module) { set_module(SCRIPT_LANGUAGE_WREN, module); }

KmodScript* ModuleSlots::get_python_module(int major, int minor) const {
  const auto language = python_language(major, minor);
  return language ? get_module(*language) : nullptr;
}

void ModuleSlots::set_python_module(KmodScript* module, int major, int minor) {
  if (const auto language = python_language(major, minor)) set_module(*language, module);
}

void ModuleSlots::borrow_modules(const ModuleSlots& other) {
  for (size_t i = 0; i < kNumSlots; ++i) {
    if (KmodScript* module = other.slots_[i]) slots_[i] = module;
  }
}

void ModuleSlots::forget_module(const KmodScript* module) {
  for (auto& slot : slots_) {
    if (slot == module) slot = nullptr;
  }
}

void ModuleSlots::clear_modules() {
  for (auto& slot : slots_) slot = nullptr;
}

}  // namespace tve
