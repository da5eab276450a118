#include "engine/host_api/input.h"

#include "engine/core/core3d.h"
#include "engine/core/frame_loop.h"
#include "engine/core/input_state.h"
#include "engine/host_api/window.h"
#include "engine/host_api/x_window.h"

// Needs Xlib's header before it.
#include <X11/cursorfont.h>

using namespace tve;

namespace {

constexpr int kNumJoysticks = 2;
constexpr int kNumJoystickButtons = 4;

template <typename Action>
int with_joystick(int joystick, Action action) {
  return joystick >= 0 && joystick < kNumJoysticks &&
         with_core([&](Core3D& core) { action(*core.input().get_joystick(joystick)); });
}

Cursor create_invisible_cursor(Display* display, Window window) {
  constexpr char kNoBits[8] = {};
  const Pixmap bitmap = XCreateBitmapFromData(display, window, kNoBits, 8, 8);
  XColor black{};
  const Cursor cursor = XCreatePixmapCursor(display, bitmap, bitmap, &black, &black, 0, 0);
  XFreePixmap(display, bitmap);
  return cursor;
}

}  // namespace

int TVE_C_Input_GetMousePos(int* x, int* y) { return tve_input_mouse_get_position(x, y); }

int tve_input_mouse_get_position(int* x, int* y) {
  return with_window(0, [&](Window3D& w) {
    put(x, w.mouse.x);
    put(y, w.mouse.y);
  });
}

int tve_input_mouse_get_position_delta(int* dx, int* dy) {
  return with_window(0, [&](Window3D& w) {
    put(dx, w.mouse.delta_x);
    put(dy, w.mouse.delta_y);
  });
}

int tve_input_mouse_reset_position_delta() {
  return with_window(0, [](Window3D& w) { w.mouse.delta_x = w.mouse.delta_y = 0; });
}

int TVE_C_Input_GetMouseWheelDelta(int* delta) {
  const Window3D* window = find_window(0);
  put(delta, window ? Kernel::get()->get_core3d()->frame_loop().get_mouse_wheel_delta(*window) : 0);
  return 1;
}

int TVE_C_Input_ResetMouseWheelDelta() { return 1; }

int TVE_C_Input_GetMouseButtonState(int button, int* down) {
  if (!down) return 0;
  return with_window(0, [&](Window3D& w) {
    if (button == INPUT_MOUSE_BUTTON_LEFT) *down = w.mouse.button1_down;
    if (button == INPUT_MOUSE_BUTTON_RIGHT) *down = w.mouse.button2_down;
  });
}

int TVE_C_Input_MouseShowCursor(int show) {
  return with_x_window(0, [&](Display* display, Window x_window) {
    find_window(0)->mouse.cursor_mode = show;
    const Cursor cursor = show ? XCreateFontCursor(display, XC_left_ptr) : create_invisible_cursor(display, x_window);
    XDefineCursor(display, x_window, cursor);
    XFreeCursor(display, cursor);
  });
}

int tve_input_mouse_set_position(int x, int y) {
  return with_x_window(
      0, [&](Display* display, Window x_window) { XWarpPointer(display, None, x_window, 0, 0, 0, 0, x, y); });
}

int tve_input_keyboard_is_key_down(int key_code, int* down) {
  return tve_window3d_keyboard_is_key_down(0, key_code, down);
}

int tve_input_keyboard_clear_key_buffer() { return tve_window3d_keyboard_clear_buffer(0); }

int tve_input_joystick_get_status(int joystick, int* status) {
  return with_joystick(joystick, [&](const JoystickData& data) { put(status, data.status); });
}

int tve_input_joystick_get_button_state(int joystick, int button, int* state) {
  return button >= 0 && button < kNumJoystickButtons &&
         with_joystick(joystick, [&](const JoystickData& data) { put(state, data.buttons[button]); });
}

int tve_input_joystick_get_position(int joystick, float* xyz) {
  if (!xyz) return 0;
  return with_joystick(joystick, [&](const JoystickData& data) {
    xyz[0] = data.x;
    xyz[1] = data.y;
    xyz[2] = data.z;
  });
}

int tve_input_mouse_lock_position_to_screen_center(int) { return 0; }
int tve_input_joystick_initialize(int) { return 0; }
int tve_input_joystick_terminate(int) { return 0; }
int tve_input_joystick_is_plugged(int) { return 0; }
int tve_input_joystick_get_num() { return 0; }
int tve_input_dxi_joystick_init(int) { return 0; }
int tve_input_dxi_joystick_terminate(int) { return 0; }
int tve_input_dxi_joystick_poll(int) { return 0; }
