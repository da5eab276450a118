#include "engine/host_api/desktop.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/runtime/desktop.h"
#include "core/runtime/x11.h"
#include "engine/core/core3d.h"
#include "engine/core/dropped_files.h"
#include "engine/core/input_state.h"
#include "engine/core/scene_switch.h"
#include "engine/core/utils.h"
#include "engine/host_api/x_window.h"

using namespace tve;
namespace x11 = tvc::x11;

namespace {

std::atomic<Display*> g_selection_display = nullptr;

void set_clipboard_owner(Display* own_display, Window owner) {
  Display* display = g_selection_display;
  if (!display) display = own_display;
  if (!display) return;
  XSetSelectionOwner(display, x11::atom(display, "CLIPBOARD"), owner, CurrentTime);
  XSync(display, False);  // The clipboard is read through other connections.
}

}  // namespace

// --- The clipboard

void tve_utils_x11_set_global_display(void* display) { g_selection_display = static_cast<Display*>(display); }

int tve_utils_clipboard_set_text(const char* text) {
  if (!text) return 0;
  const int offered = with_x_window(0, [&](Display* display, Window x_window) {
    tvc::utils::clipboard_set_data(text, x_window);
    set_clipboard_owner(display, x_window);
  });
  if (!offered) tvc::utils::clipboard_set_data(text);
  return 1;
}

void tve_utils_x11_set_selection_owner_none() {
  set_clipboard_owner(static_cast<Display*>(with_window(0, [](Window3D& w) { return w.get_display(); })), None);
}

void tve_utils_clipboard_set_data(const char* text) { tvc::utils::clipboard_set_data(tvc::utils::view(text)); }

const char* tve_utils_clipboard_get_data() {
  thread_local std::string text;
  text = tvc::utils::clipboard_get_data();
  return text.c_str();
}

int tve_utils_clipboard_get_text(char** text, unsigned long* length) {
  if (!text) return 0;
  const std::optional<std::string> found = tvc::utils::clipboard_get_text_v2();
  *text = found ? strdup(found->c_str()) : nullptr;
  put(length, tvc::utils::view(*text).size());
  return 1;
}

int tve_utils_clipboard_free_ptr(unsigned char* text) {
  std::free(text);
  return 1;
}

// --- The screen

void tve_utils_set_dpi_scale(float scale) { Kernel::get()->set_dpi_scale(scale); }

float tve_utils_get_dpi_scale() { return Kernel::get()->get_dpi_scale(); }

int tve_utils_get_system_dpi(int* dpi) {
  if (!tvc::utils::view(std::getenv("XDG_SESSION_TYPE")).starts_with("x11")) return 0;
  put(dpi, x11::X11_GetMonitorDPI(x11::open_display().get()).value_or(0));
  return 1;
}

int tve_utils_get_dpi_for_window(int window, int* dpi) {
  return with_window(window, [&](Window3D& w) { put(dpi, x11::X11_GetMonitorDPI(w.get_display()).value_or(0)); });
}

int tve_utils_get_dpi_for_monitor(int, int*, int*) { return 0; }

int tve_utils_get_dpi_for_monitor_v2(int*, int*) { return 0; }

int tve_utils_get_desktop_resolution(int* width, int* height) {
  return tvc::utils::get_desktop_resolution(width, height);
}

int tve_utils_resize_window(int window, int width, int height, int, int) {
  Utils::tracef("tve_utils_resize_window - new size: %d x %d", width, height);
  if (!x11::is_window_size(width, height)) return 0;
  return with_x_window(window, [&](Display* display, Window x_window) {
    Utils::tracef("tve_utils_resize_window - XResizeWindow 02 - r=%d", XResizeWindow(display, x_window, width, height));
    find_window(window)->update_size(width, height);
  });
}

void tve_utils_temp_directory_path(char*) {}

// --- Requests to the program

void tve_utils_drag_n_drop_set_check_scene_file(bool check) {
  with_core([&](Core3D& core) { core.dropped_files().check_for_scene_file = check; });
}

bool tve_utils_drag_n_drop_get_check_scene_file() {
  const Core3D* core = Kernel::get()->get_core3d();
  return !core || core->dropped_files().check_for_scene_file;
}

int tve_utils_set_keyboard_key_enabled_state(int key_code, int enabled) {
  with_core([&](Core3D& core) { core.input().keyboard_set_key_enabled_state(key_code, enabled); });
  return 1;
}

int tve_utils_set_new_scene_data(const char* filename, int width, int height, int fullscreen, const char* msaa) {
  return with_core(
      [&](Core3D& core) { core.scene_switch().load_new_scene_set_data(filename, width, height, fullscreen, msaa); });
}
