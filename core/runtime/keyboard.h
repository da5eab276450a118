#pragma once

#include <atomic>
#include <cstdint>

namespace tvc {

/// Keys as scripts name them: PC scan codes, with 128 added for the extended keys.
// clang-format off
enum KeyCode : int {
  KC_UNASSIGNED = 0,
  KC_ESCAPE = 1, KC_1, KC_2, KC_3, KC_4, KC_5, KC_6, KC_7, KC_8, KC_9, KC_0, KC_MINUS, KC_EQUALS, KC_BACK,
  KC_TAB = 15, KC_Q, KC_W, KC_E, KC_R, KC_T, KC_Y, KC_U, KC_I, KC_O, KC_P, KC_LBRACKET, KC_RBRACKET, KC_RETURN,
  KC_LCONTROL = 29, KC_A, KC_S, KC_D, KC_F, KC_G, KC_H, KC_J, KC_K, KC_L, KC_SEMICOLON, KC_APOSTROPHE, KC_GRAVE,
  KC_LSHIFT = 42, KC_BACKSLASH, KC_Z, KC_X, KC_C, KC_V, KC_B, KC_N, KC_M, KC_COMMA, KC_PERIOD, KC_SLASH, KC_RSHIFT,
  KC_MULTIPLY = 55, KC_LMENU, KC_SPACE, KC_CAPITAL,
  KC_F1 = 59, KC_F2, KC_F3, KC_F4, KC_F5, KC_F6, KC_F7, KC_F8, KC_F9, KC_F10, KC_NUMLOCK, KC_SCROLL,
  KC_NUMPAD7 = 71, KC_NUMPAD8, KC_NUMPAD9, KC_SUBTRACT, KC_NUMPAD4, KC_NUMPAD5, KC_NUMPAD6, KC_ADD,
  KC_NUMPAD1 = 79, KC_NUMPAD2, KC_NUMPAD3, KC_NUMPAD0, KC_DECIMAL, KC_F11 = 87, KC_F12,
  KC_NUMPADENTER = 156, KC_RCONTROL, KC_DIVIDE = 181, KC_SYSRQ = 183, KC_RMENU, KC_PAUSE = 197,
  KC_HOME = 199, KC_UP, KC_PGUP, KC_LEFT = 203, KC_RIGHT = 205, KC_END = 207, KC_DOWN, KC_PGDOWN, KC_INSERT, KC_DELETE,
  KC_LWIN = 219, KC_RWIN, KC_APPS,
};
// clang-format on

/// Which keys of one window are down. A "virtual key" is an X key symbol, of which the low 16 bits count;
/// letters go by their upper-case symbols. One thread may report keys while others ask.
class Keyboard {
 public:
  /// 0 (KC_UNASSIGNED) for a key that has no counterpart. Lower-case letters give their key's code too.
  static KeyCode convert_vk_to_kc(unsigned virtual_key);
  static unsigned convert_kc_to_vk(int key_code);

  /// Releases every key.
  void clear_key_buffer();

  void set_virtual_key_state(unsigned virtual_key, bool down);
  void set_key_state(int key_code, bool down);

  bool is_virtual_key_down(unsigned virtual_key) const;
  bool is_key_down(int key_code) const;
  /// The state at an index of the table; false outside it.
  bool is_key_down_raw(int index) const;

 private:
  static constexpr unsigned kKeyCount = 0x10000;
  static constexpr unsigned kKeysPerWord = 64;

  std::atomic<std::uint64_t> down_[kKeyCount / kKeysPerWord]{};
};

}  // namespace tvc
