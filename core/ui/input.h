#pragma once

// The UI's keyboard. Both functions may be called from any thread; what they report arrives with the next frame.

#include "core/runtime/keyboard.h"

namespace tvc {

namespace imgui {

/// The keys that the UI knows, numbered as in Dear ImGui 1.93. Digits, letters and function keys are runs.
// clang-format off
enum class Key {
  kNone = 0,
  kTab = 512, kLeftArrow, kRightArrow, kUpArrow, kDownArrow, kPageUp, kPageDown, kHome, kEnd, kInsert, kDelete,
  kBackspace, kEnter = 525, kEscape, kLeftCtrl, kLeftShift, kLeftSuper = 530, kRightCtrl, kRightShift,
  kRightSuper = 534, k0 = 536, kA = 546, kF1 = 572, kEqual = 602, kCapsLock = 607,
  kKeypadDivide = 623, kKeypadMultiply, kKeypadSubtract, kKeypadAdd,
};
// clang-format on

/// Types a character. Codes outside 1 to 65535 are dropped.
void add_input_char(unsigned code);
/// Presses a key for a `state` of 1, and releases it for any other.
void set_key(KeyCode key, int state);

}  // namespace imgui

/// `kNone` for keys that only type characters, such as the space bar.
imgui::Key map_keycode_to_imguikey(KeyCode key);

}  // namespace tvc
