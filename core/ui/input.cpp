#include "core/ui/input.h"

#include <bitset>
#include <deque>
#include <utility>

#include "core/runtime/thread.h"
#include "core/ui/frame.h"
#include "core/ui/internal.h"
#include "core/ui/records.h"

namespace tvc {
namespace {

using imgui::Key;

/// Queues stop growing here, should the program stop making frames.
constexpr size_t kMaxQueued = 4096;
constexpr unsigned kLastCharacter = 0xFFFF;

constexpr std::pair<KeyCode, Key> kNamedKeys[] = {
    {KC_ESCAPE, Key::kEscape},
    {KC_0, Key::k0},
    {KC_MINUS, Key::kKeypadSubtract},
    {KC_EQUALS, Key::kEqual},
    {KC_BACK, Key::kBackspace},
    {KC_TAB, Key::kTab},
    {KC_RETURN, Key::kEnter},
    {KC_LCONTROL, Key::kLeftCtrl},
    {KC_LSHIFT, Key::kLeftShift},
    {KC_RSHIFT, Key::kRightShift},
    {KC_MULTIPLY, Key::kKeypadMultiply},
    {KC_CAPITAL, Key::kCapsLock},
    {KC_ADD, Key::kKeypadAdd},
    {KC_RCONTROL, Key::kRightCtrl},
    {KC_DIVIDE, Key::kKeypadDivide},
    {KC_HOME, Key::kHome},
    {KC_UP, Key::kUpArrow},
    {KC_PGUP, Key::kPageUp},
    {KC_LEFT, Key::kLeftArrow},
    {KC_RIGHT, Key::kRightArrow},
    {KC_END, Key::kEnd},
    {KC_DOWN, Key::kDownArrow},
    {KC_PGDOWN, Key::kPageDown},
    {KC_INSERT, Key::kInsert},
    {KC_DELETE, Key::kDelete},
    {KC_LWIN, Key::kLeftSuper},
    {KC_RWIN, Key::kRightSuper},
};

constexpr std::pair<KeyCode, std::string_view> kLetterRows[] = {
    {KC_Q, "QWERTYUIOP"}, {KC_A, "ASDFGHJKL"}, {KC_Z, "ZXCVBNM"}};

/// Consecutive codes for consecutive keys, the first of which is `skipped` after `base`.
constexpr struct {
  int first, last;
  Key base;
  int skipped;
} kRuns[] = {
    {KC_1, KC_9, Key::k0, 1}, {KC_F1, KC_F10, Key::kF1, 0}, {KC_F11, KC_F12, Key::kF1, 10}, {100, 102, Key::kF1, 12}};

/// The keys that the linked Dear ImGui has names for. It finds them in `KeysDown` by their core code.
constexpr std::pair<ImGuiKey, KeyCode> kKeyMap[] = {
    {ImGuiKey_Tab, KC_TAB},
    {ImGuiKey_LeftArrow, KC_LEFT},
    {ImGuiKey_RightArrow, KC_RIGHT},
    {ImGuiKey_UpArrow, KC_UP},
    {ImGuiKey_DownArrow, KC_DOWN},
    {ImGuiKey_PageUp, KC_PGUP},
    {ImGuiKey_PageDown, KC_PGDOWN},
    {ImGuiKey_Home, KC_HOME},
    {ImGuiKey_End, KC_END},
    {ImGuiKey_Insert, KC_INSERT},
    {ImGuiKey_Delete, KC_DELETE},
    {ImGuiKey_Backspace, KC_BACK},
    {ImGuiKey_Enter, KC_RETURN},
    {ImGuiKey_Escape, KC_ESCAPE},
    {ImGuiKey_A, KC_A},
    {ImGuiKey_C, KC_C},
    {ImGuiKey_V, KC_V},
    {ImGuiKey_X, KC_X},
    {ImGuiKey_Y, KC_Y},
    {ImGuiKey_Z, KC_Z},
};

struct KeyEvent {
  KeyCode key;
  bool down;
};

ThreadLock g_lock;
std::deque<ImWchar16> g_characters;
std::deque<KeyEvent> g_keys;

const imgui::OnTerminate kForgetKeys([] {
  const ScopedLock lock(g_lock);
  g_keys.clear();
});

template <typename Event>
void enqueue(std::deque<Event>& queue, Event event) {
  const ScopedLock lock(g_lock);
  if (queue.size() == kMaxQueued) queue.pop_front();
  queue.push_back(event);
}

Key after(Key key, int steps) { return static_cast<Key>(static_cast<int>(key) + steps); }

bool is_modifier(KeyCode code) {
  const Key key = map_keycode_to_imguikey(code);
  return key >= Key::kLeftCtrl && key <= Key::kRightSuper;
}

/// Dear ImGui sees only the state at the start of a frame. So what would hide an earlier event waits for the next
/// frame: a second change of one key, and a change of the modifiers that a key was pressed with.
void deliver_keys(ImGuiIO& io) {
  std::bitset<std::extent_v<decltype(io.KeysDown)>> changed;
  bool key_pressed = false;
  for (; !g_keys.empty(); g_keys.pop_front()) {
    const auto [key, down] = g_keys.front();
    if (io.KeysDown[key] == down) continue;
    if (changed[key] || (key_pressed && is_modifier(key))) break;
    io.KeysDown[key] = down;
    changed[key] = true;
    key_pressed |= down && !is_modifier(key);
  }
  io.KeyCtrl = io.KeysDown[KC_LCONTROL] || io.KeysDown[KC_RCONTROL];
  io.KeyShift = io.KeysDown[KC_LSHIFT] || io.KeysDown[KC_RSHIFT];
  io.KeySuper = io.KeysDown[KC_LWIN] || io.KeysDown[KC_RWIN];
}

}  // namespace

Key map_keycode_to_imguikey(KeyCode key) {
  for (const auto& [code, named] : kNamedKeys) {
    if (code == key) return named;
  }
  for (const auto& [first, letters] : kLetterRows) {
    if (key >= first && key - first < std::ssize(letters)) return after(Key::kA, letters[key - first] - 'A');
  }
  for (const auto& run : kRuns) {
    if (key >= run.first && key <= run.last) return after(run.base, run.skipped + key - run.first);
  }
  return Key::kNone;
}

namespace imgui {

void add_input_char(unsigned code) {
  if (is_initialized() && code > 0 && code <= kLastCharacter) enqueue(g_characters, static_cast<ImWchar16>(code));
}

void set_key(KeyCode key, int state) {
  if (is_initialized() && map_keycode_to_imguikey(key) != Key::kNone) enqueue(g_keys, {key, state == 1});
}

void set_up_keyboard(ImGuiIO& io) {
  io.KeyRepeatDelay = 0.25f;
  io.KeyRepeatRate = 0.05f;
  for (const auto& [name, code] : kKeyMap) io.KeyMap[name] = code;
}

void deliver_input(ImGuiIO& io) {
  const ScopedLock lock(g_lock);
  deliver_keys(io);
  for (const ImWchar16 character : g_characters) io.AddInputCharacterUTF16(character);
  g_characters.clear();
}

}  // namespace imgui
}  // namespace tvc
