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

/// The queue stops growing here, should the program stop making frames.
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

/// A typed character, or else the change of a key.
struct Event {
  ImWchar16 character = 0;
  KeyCode key = KC_UNASSIGNED;
  bool down = false;
};

ThreadLock g_lock;
std::deque<Event> g_events;

const imgui::OnTerminate kForgetKeys([] {
  const ScopedLock lock(g_lock);
  std::erase_if(g_events, [](const Event& event) { return !event.character; });
});

void enqueue(Event event) {
  const ScopedLock lock(g_lock);
  if (g_events.size() == kMaxQueued) g_events.pop_front();
  g_events.push_back(event);
}

Key after(Key key, int steps) { return static_cast<Key>(static_cast<int>(key) + steps); }

bool is_modifier(KeyCode code) {
  const Key key = map_keycode_to_imguikey(code);
  return key >= Key::kLeftCtrl && key <= Key::kRightSuper;
}

bool control_is_down(const ImGuiIO& io) { return io.KeysDown[KC_LCONTROL] || io.KeysDown[KC_RCONTROL]; }

/// Whether pressing a key now makes a widget do something other than take a character.
bool is_command(const ImGuiIO& io, KeyCode code) {
  if (is_modifier(code)) return false;
  const Key key = map_keycode_to_imguikey(code);
  return control_is_down(io) || (key >= Key::kTab && key <= Key::kEscape);
}

/// Dear ImGui sees only the keys' state at the start of a frame, and a text field takes the frame's characters first
/// and then a single command. So that events keep their order however slow the frames are, those behind a command wait
/// for the next frame. So does a change of Ctrl behind characters, since it decides whether they count.
void deliver_events(ImGuiIO& io) {
  std::bitset<std::extent_v<decltype(io.KeysDown)>> changed;
  for (bool typed = false, commanded = false; !commanded && !g_events.empty(); g_events.pop_front()) {
    const auto [character, key, down] = g_events.front();
    if (character) {
      io.AddInputCharacterUTF16(character);
      typed = true;
    } else if (io.KeysDown[key] != down) {
      commanded = down && is_command(io, key);
      if ((commanded && changed[key]) || (typed && (key == KC_LCONTROL || key == KC_RCONTROL))) break;
      io.KeysDown[key] = down;
      changed[key] = true;
    }
  }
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
  if (is_initialized() && code > 0 && code <= kLastCharacter) enqueue({.character = static_cast<ImWchar16>(code)});
}

void set_key(KeyCode key, int state) {
  if (is_initialized() && map_keycode_to_imguikey(key) != Key::kNone) enqueue({.key = key, .down = state == 1});
}

void set_up_keyboard(ImGuiIO& io) {
  io.KeyRepeatDelay = 0.25f;
  io.KeyRepeatRate = 0.05f;
  for (const auto& [name, code] : kKeyMap) io.KeyMap[name] = code;
}

void deliver_input(ImGuiIO& io) {
  const ScopedLock lock(g_lock);
  deliver_events(io);
  io.KeyCtrl = control_is_down(io);
  io.KeyShift = io.KeysDown[KC_LSHIFT] || io.KeysDown[KC_RSHIFT];
  io.KeySuper = io.KeysDown[KC_LWIN] || io.KeysDown[KC_RWIN];
}

}  // namespace imgui
}  // namespace tvc
