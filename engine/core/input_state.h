#pragma once

#include <array>
#include <atomic>

#include "engine/core/types.h"

namespace tve {

class WindowRegistry;

/// What the host last reported of one joystick.
struct JoystickData {
  static constexpr int kNumButtons = 32;

  std::atomic<int> status = 0;
  std::array<std::atomic<int>, kNumButtons> buttons{};
  std::atomic<float> x = 0;
  std::atomic<float> y = 0;
  std::atomic<float> z = 0;
};

/// Takes the host's mouse and joystick events, and knows which keys scripts have switched off. Safe on any thread.
/// Joysticks, buttons and key codes outside their tables are ignored.
class InputState {
 public:
  static constexpr int kNumJoysticks = 16;
  static constexpr int kNumKeys = 256;

  explicit InputState(const WindowRegistry& windows);

  // Mouse events go to the window's mouse state; they answer 0 when there is no such window.

  int event_mouse_down(int window, INPUT_MOUSE_BUTTON button, int x, int y, unsigned flags);
  int event_mouse_up(int window, INPUT_MOUSE_BUTTON button, int x, int y, unsigned flags);
  int event_mouse_move(int window, int x, int y, unsigned flags);
  int event_mouse_move_with_delta(int window, int x, int y, unsigned flags, int dx, int dy);
  int event_mouse_wheel(int window, int delta, unsigned flags);

  int event_joystick_button_state(int joystick, int button, int state);
  int event_joystick_move(int joystick, float x, float y);
  int event_joystick_zmove(int joystick, float z);

  /// The host owns the devices, so the engine has nothing to set up or shut down.
  int joystick_initialize() { return 0; }
  int joystick_terminate() { return 1; }
  void joystick_set_initialized_state(int joystick, int state);
  void joystick_set_num_devices(int count) { num_joysticks_ = count; }
  int joystick_get_num_devices() const { return num_joysticks_; }

  /// Null outside the table.
  JoystickData* get_joystick(int joystick);

  /// Non-zero when the host may act on the key. All keys start enabled; codes outside the table answer 0.
  int keyboard_is_key_enabled(int key) const;
  void keyboard_set_key_enabled_state(int key, int state);

 private:
  int set_button(int window, INPUT_MOUSE_BUTTON button, bool down, int x, int y, unsigned flags);

  const WindowRegistry& windows_;
  std::array<JoystickData, kNumJoysticks> joysticks_;
  std::atomic<int> num_joysticks_ = 0;
  std::array<std::atomic<int>, kNumKeys> key_enabled_;
};

}  // namespace tve
