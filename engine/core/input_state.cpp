#include "engine/core/input_state.h"

#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"

namespace tve {
namespace {

template <typename Update>
int update_mouse(Window3D* window, unsigned flags, Update update) {
  if (!window) return 0;
  update(window->mouse);
  window->mouse.flags = flags;
  return 1;
}

void move_to(MouseState& mouse, int x, int y) {
  mouse.x = x;
  mouse.y = y;
}

}  // namespace

InputState::InputState(const WindowRegistry& windows) : windows_(windows) {
  for (auto& enabled : key_enabled_) enabled = 1;
}

int InputState::set_button(int window, INPUT_MOUSE_BUTTON button, bool down, int x, int y, unsigned flags) {
  return update_mouse(windows_.get_win3d(window), flags, [&](MouseState& mouse) {
    move_to(mouse, x, y);
    if (button == INPUT_MOUSE_BUTTON_LEFT) mouse.button1_down = down;
    if (button == INPUT_MOUSE_BUTTON_RIGHT) mouse.button2_down = down;
  });
}

int InputState::event_mouse_down(int window, INPUT_MOUSE_BUTTON button, int x, int y, unsigned flags) {
  return set_button(window, button, true, x, y, flags);
}

int InputState::event_mouse_up(int window, INPUT_MOUSE_BUTTON button, int x, int y, unsigned flags) {
  return set_button(window, button, false, x, y, flags);
}

int InputState::event_mouse_move(int window, int x, int y, unsigned flags) {
  return update_mouse(windows_.get_win3d(window), flags, [&](MouseState& mouse) { move_to(mouse, x, y); });
}

int InputState::event_mouse_move_with_delta(int window, int x, int y, unsigned flags, int dx, int dy) {
  return update_mouse(windows_.get_win3d(window), flags, [&](MouseState& mouse) {
    move_to(mouse, x, y);
    mouse.delta_x = dx;
    mouse.delta_y = dy;
  });
}

int InputState::event_mouse_wheel(int window, int delta, unsigned flags) {
  return update_mouse(windows_.get_win3d(window), flags, [&](MouseState& mouse) { mouse.wheel_delta = delta; });
}

int InputState::event_joystick_button_state(int joystick, int button, int state) {
  JoystickData* data = get_joystick(joystick);
  if (data && button >= 0 && button < JoystickData::kNumButtons) data->buttons[button] = state;
  return 1;
}

int InputState::event_joystick_move(int joystick, float x, float y) {
  if (JoystickData* data = get_joystick(joystick)) {
    data->x = x;
    data->y = y;
  }
  return 1;
}

int InputState::event_joystick_zmove(int joystick, float z) {
  if (JoystickData* data = get_joystick(joystick)) data->z = z;
  return 1;
}

void InputState::joystick_set_initialized_state(int joystick, int state) {
  if (JoystickData* data = get_joystick(joystick)) data->status = state;
}

JoystickData* InputState::get_joystick(int joystick) {
  return joystick >= 0 && joystick < kNumJoysticks ? &joysticks_[joystick] : nullptr;
}

int InputState::keyboard_is_key_enabled(int key) const {
  return key >= 0 && key < kNumKeys ? key_enabled_[key].load() : 0;
}

void InputState::keyboard_set_key_enabled_state(int key, int state) {
  if (key >= 0 && key < kNumKeys) key_enabled_[key] = state;
}

}  // namespace tve
