#include "engine/host_api/window.h"

#include "core/runtime/desktop.h"
#include "core/runtime/x11.h"
#include "engine/host_api/lookup.h"

using namespace tve;

namespace {

/// Writes what `read(Window3D&)` gives. Reads nothing, and returns 0, for a null `out`.
template <typename T, typename Read>
int get(int window, T* out, Read read) {
  return out && with_window(window, [&](Window3D& w) { put(out, read(w)); });
}

}  // namespace

int TVE_C_Window_GetSize(int window, int* width, int* height) {
  return with_window(window, [&](Window3D& w) {
    put(width, w.get_width());
    put(height, w.get_height());
  });
}

int tve_window_get_no_dpi_scale_size(int window, int* width, int* height) {
  return with_window(window, [&](Window3D& w) {
    put(width, w.native.no_dpi_scale_width);
    put(height, w.native.no_dpi_scale_height);
  });
}

int tve_window_update_size(int window, int width, int height) {
  return tvc::x11::is_window_size(width, height) &&
         with_window(window, [&](Window3D& w) { return w.update_size(width, height); });
}

int tve_window_get_screen_size(int window, int* width, int* height) {
  void* display = with_window(window, [](Window3D& w) { return w.get_display(); });
  if (!display) return tvc::utils::get_desktop_resolution(width, height);
  const tvc::x11::ScreenSize screen = tvc::x11::screen_size(display);
  put(width, screen.width);
  put(height, screen.height);
  return 1;
}

int tve_window_has_focus(int window, int* focus) {
  return get(window, focus, [](Window3D& w) { return w.native.has_focus.load(); });
}

int TVE_C_Window_SetBgColor(int window, float r, float g, float b, float a) {
  return with_window(window, [&](Window3D& w) { w.set_bgcolor(r, g, b, a); });
}

int tve_window_set_alpha(int, float) { return 0; }

int tve_window_set_position(int window, int x, int y) {
  return with_window(window, [&](Window3D& w) { return w.set_position(x, y); });
}

int tve_window_get_position(int window, int* x, int* y) {
  return with_window(window, [&](Window3D& w) { return w.get_position(x, y); });
}

int tve_window3d_keyboard_update_buffer(int) { return 0; }

int tve_window3d_post_signal(int window, int signal) {
  return with_window(window, [&](Window3D& w) { w.post_signal(signal); });
}

int tve_window3d_peek_signal(int window, int* signal) {
  return get(window, signal, [](Window3D& w) { return w.peek_signal(); });
}

int tve_window3d_get_signal(int window, int* signal) {
  return get(window, signal, [](Window3D& w) { return w.get_signal(); });
}

int tve_window3d_timer_reset(int window) {
  return with_window(window, [](Window3D& w) { w.timer_reset(); });
}

int tve_window3d_timer_get_milliseconds(int, float* milliseconds) {
  return get(0, milliseconds, [](Window3D& w) { return w.timer_get_milliseconds(); });
}

int tve_window3d_timer_get_seconds(int, float* seconds) {
  return get(0, seconds, [](Window3D& w) { return w.timer_get_milliseconds() / 1000; });
}

int tve_window3d_keyboard_clear_buffer(int window) {
  return with_window(window, [](Window3D& w) { w.keyboard.clear_key_buffer(); });
}

int tve_window3d_keyboard_is_key_down(int window, int key_code, int* down) {
  return with_window(window, [&](Window3D& w) { put(down, w.keyboard.is_key_down(key_code)); });
}

int tve_window3d_keyboard_is_key_down_raw(int window, int virtual_key, int* down) {
  return with_window(window, [&](Window3D& w) { put(down, w.keyboard.is_virtual_key_down(virtual_key)); });
}

int tve_window3d_keyboard_set_key_state(int window, int key_code, unsigned char state) {
  return with_window(window, [&](Window3D& w) { w.keyboard.set_key_state(key_code, state != 0); });
}

int tve_window3d_keyboard_set_virtual_key_state(int window, int virtual_key, unsigned char state) {
  return with_window(window, [&](Window3D& w) { w.keyboard.set_virtual_key_state(virtual_key, state != 0); });
}

int tve_window3d_keyboard_convert_vk_to_kc(int window, int virtual_key) {
  return find_window(window) ? tvc::Keyboard::convert_vk_to_kc(virtual_key) : tvc::KC_UNASSIGNED;
}

int tve_window3d_keyboard_convert_kc_to_vk(int window, int key_code) {
  return find_window(window) ? static_cast<int>(tvc::Keyboard::convert_kc_to_vk(key_code)) : 0;
}
