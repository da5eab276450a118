// What the X server reports, and what becomes of it.

#include "core/ui/input.h"
#include "engine/host_api/window.h"
#include "host/player.h"

// After our own headers, whose names some of its macros would replace.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace host {

namespace x11 = tvc::x11;

void Player::handle_pending_events() {
  Display* display = host_.x_display.get();
  while (!quit_requested_ && XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    host_handle_x_event(event);
  }
}

void Player::host_handle_x_event(const XEvent& event) {
  if (x11::answer_desktop(event)) return;
  HostWindow* window = demo_->host_find_window(event.xany.window);
  if (!window) return;
  if (event.type == EnterNotify)
    XSetInputFocus(event.xany.display, window->xwindow(), RevertToPointerRoot, CurrentTime);
  host_pass_dropped_files(window->drop_target().handle(event));
  std::visit([&](const auto& input) { handle(*window, input); }, x11::translate(event));
}

void Player::host_pass_dropped_files(const std::vector<std::string>& names) {
  for (const std::string& name : names) engine_.core3d_drop_files_add(name.c_str());
  if (!names.empty()) engine_.core3d_drop_files_notify();
}

void Player::handle(HostWindow& window, const x11::KeyEvent& key) {
  const int id = window.window3d_id();
  const int virtual_key = static_cast<int>(key.virtual_key);
  tve_window3d_keyboard_set_virtual_key_state(id, virtual_key, key.down);
  tvc::imgui::set_key(tvc::Keyboard::convert_vk_to_kc(key.virtual_key), key.down);
  if (key.character) tvc::imgui::add_input_char(key.character);

  if (key.keysym == XK_Control_L) control_down_ = key.down;
  if (!key.down) return;
  if (key.virtual_key == XK_R && control_down_) reload_requested_ = true;
  if (key.keysym == XK_Escape && engine_.app_is_key_enabled(tvc::KC_ESCAPE)) handle(window, x11::CloseEvent{});
}

void Player::handle(HostWindow& window, const x11::ButtonEvent& event) {
  const auto button = static_cast<tve::INPUT_MOUSE_BUTTON>(event.button);
  if (event.down) {
    engine_.core3d_event_mouse_down(window.window3d_id(), button, event.x, event.y, 0);
  } else {
    engine_.core3d_event_mouse_up(window.window3d_id(), button, event.x, event.y, 0);
  }
  mouse_used_ = true;
}

void Player::handle(HostWindow& window, const x11::WheelEvent& wheel) {
  engine_.core3d_event_mouse_wheel(window.window3d_id(), wheel.x, wheel.y, wheel.delta, 0);
  mouse_used_ = true;
}

void Player::handle(HostWindow& window, const x11::MotionEvent& motion) {
  engine_.core3d_event_mouse_move(window.window3d_id(), motion.x, motion.y, 0);
  mouse_used_ = true;
}

void Player::handle(HostWindow& window, const x11::SizeEvent& size) { window.request_resize(size.width, size.height); }

void Player::handle(HostWindow& window, const x11::FocusEvent& focus) {
  engine_.core3d_window3d_set_focus_state(window.window3d_id(), focus.focused);
  if (focus.focused) return;
  // The keys that are down now will be released in another window.
  tve_window3d_keyboard_clear_buffer(window.window3d_id());
  control_down_ = false;
}

void Player::handle(HostWindow& window, const x11::CloseEvent&) {
  if (&window == &demo_->main_window()) {
    quit_requested_ = true;
  } else {
    demo_->host_close_window(window);
  }
}

}  // namespace host
