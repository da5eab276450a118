#include "core/runtime/keyboard.h"

#include <X11/keysym.h>

#include <algorithm>

namespace tvc {
namespace {

struct Mapping {
  KeyCode code;
  unsigned symbol;
};

// clang-format off
constexpr Mapping kMappings[] = {
    {KC_A, XK_A}, {KC_B, XK_B}, {KC_C, XK_C}, {KC_D, XK_D}, {KC_E, XK_E}, {KC_F, XK_F}, {KC_G, XK_G}, {KC_H, XK_H},
    {KC_I, XK_I}, {KC_J, XK_J}, {KC_K, XK_K}, {KC_L, XK_L}, {KC_M, XK_M}, {KC_N, XK_N}, {KC_O, XK_O}, {KC_P, XK_P},
    {KC_Q, XK_Q}, {KC_R, XK_R}, {KC_S, XK_S}, {KC_T, XK_T}, {KC_U, XK_U}, {KC_V, XK_V}, {KC_W, XK_W}, {KC_X, XK_X},
    {KC_Y, XK_Y}, {KC_Z, XK_Z},
    {KC_0, XK_0}, {KC_1, XK_1}, {KC_2, XK_2}, {KC_3, XK_3}, {KC_4, XK_4},
    {KC_5, XK_5}, {KC_6, XK_6}, {KC_7, XK_7}, {KC_8, XK_8}, {KC_9, XK_9},
    {KC_MINUS, XK_minus}, {KC_EQUALS, XK_equal}, {KC_LBRACKET, XK_bracketleft}, {KC_RBRACKET, XK_bracketright},
    {KC_SEMICOLON, XK_semicolon}, {KC_APOSTROPHE, XK_apostrophe}, {KC_GRAVE, XK_grave}, {KC_BACKSLASH, XK_backslash},
    {KC_COMMA, XK_comma}, {KC_PERIOD, XK_period}, {KC_SLASH, XK_slash}, {KC_SPACE, XK_space},
    {KC_ESCAPE, XK_Escape}, {KC_BACK, XK_BackSpace}, {KC_TAB, XK_Tab}, {KC_RETURN, XK_Return},
    {KC_LSHIFT, XK_Shift_L}, {KC_RSHIFT, XK_Shift_R}, {KC_LCONTROL, XK_Control_L}, {KC_RCONTROL, XK_Control_R},
    {KC_LMENU, XK_Alt_L}, {KC_RMENU, XK_Alt_R}, {KC_LWIN, XK_Super_L}, {KC_RWIN, XK_Super_R}, {KC_APPS, XK_Menu},
    {KC_CAPITAL, XK_Caps_Lock}, {KC_NUMLOCK, XK_Num_Lock}, {KC_SCROLL, XK_Scroll_Lock},
    {KC_SYSRQ, XK_Print}, {KC_PAUSE, XK_Pause},
    {KC_F1, XK_F1}, {KC_F2, XK_F2}, {KC_F3, XK_F3}, {KC_F4, XK_F4}, {KC_F5, XK_F5}, {KC_F6, XK_F6},
    {KC_F7, XK_F7}, {KC_F8, XK_F8}, {KC_F9, XK_F9}, {KC_F10, XK_F10}, {KC_F11, XK_F11}, {KC_F12, XK_F12},
    {KC_NUMPAD0, XK_KP_0}, {KC_NUMPAD1, XK_KP_1}, {KC_NUMPAD2, XK_KP_2}, {KC_NUMPAD3, XK_KP_3}, {KC_NUMPAD4, XK_KP_4},
    {KC_NUMPAD5, XK_KP_5}, {KC_NUMPAD6, XK_KP_6}, {KC_NUMPAD7, XK_KP_7}, {KC_NUMPAD8, XK_KP_8}, {KC_NUMPAD9, XK_KP_9},
    {KC_ADD, XK_KP_Add}, {KC_SUBTRACT, XK_KP_Subtract}, {KC_MULTIPLY, XK_KP_Multiply}, {KC_DIVIDE, XK_KP_Divide},
    {KC_DECIMAL, XK_KP_Decimal}, {KC_NUMPADENTER, XK_KP_Enter},
    {KC_UP, XK_Up}, {KC_DOWN, XK_Down}, {KC_LEFT, XK_Left}, {KC_RIGHT, XK_Right}, {KC_HOME, XK_Home}, {KC_END, XK_End},
    {KC_PGUP, XK_Page_Up}, {KC_PGDOWN, XK_Page_Down}, {KC_INSERT, XK_Insert}, {KC_DELETE, XK_Delete},
};
// clang-format on

constexpr unsigned kNoSymbol = 0;

}  // namespace

KeyCode Keyboard::convert_vk_to_kc(unsigned virtual_key) {
  if (virtual_key >= XK_a && virtual_key <= XK_z) virtual_key -= XK_a - XK_A;
  const auto found = std::ranges::find(kMappings, virtual_key, &Mapping::symbol);
  return found == std::end(kMappings) ? KC_UNASSIGNED : found->code;
}

unsigned Keyboard::convert_kc_to_vk(int key_code) {
  const auto found = std::ranges::find(kMappings, key_code, &Mapping::code);
  return found == std::end(kMappings) ? kNoSymbol : found->symbol;
}

void Keyboard::clear_key_buffer() {
  for (auto& word : down_) word = 0;
}

void Keyboard::set_virtual_key_state(unsigned virtual_key, bool down) {
  auto& word = down_[virtual_key % kKeyCount / kKeysPerWord];
  const std::uint64_t bit = std::uint64_t{1} << virtual_key % kKeysPerWord;
  if (down) {
    word |= bit;
  } else {
    word &= ~bit;
  }
}

void Keyboard::set_key_state(int key_code, bool down) {
  if (const unsigned symbol = convert_kc_to_vk(key_code)) set_virtual_key_state(symbol, down);
}

bool Keyboard::is_virtual_key_down(unsigned virtual_key) const {
  return down_[virtual_key % kKeyCount / kKeysPerWord] >> virtual_key % kKeysPerWord & 1;
}

bool Keyboard::is_key_down(int key_code) const {
  const unsigned symbol = convert_kc_to_vk(key_code);
  return symbol != kNoSymbol && is_virtual_key_down(symbol);
}

bool Keyboard::is_key_down_raw(int index) const {
  return static_cast<unsigned>(index) < kKeyCount && is_virtual_key_down(index);
}

}  // namespace tvc
