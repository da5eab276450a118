#include "engine/host_api/imgui_windows.h"

#include "core/ui/windows.h"

namespace ui = tvc::imgui;

namespace {

/// Lends an int that may be missing to `action` as a bool.
template <typename Action>
int with_flag(int* value, Action action) {
  bool flag = value && *value;
  const bool result = action(value ? &flag : nullptr);
  if (value) *value = flag;
  return result;
}

}  // namespace

void tve_imgui_set_next_window_pos(int x, int y, int condition) { ui::set_next_window_pos(x, y, condition); }

void tve_imgui_set_next_window_size(int width, int height, int condition) {
  ui::set_next_window_size(width, height, condition);
}

void tve_imgui_set_next_window_collapsed(bool collapsed, int condition) {
  ui::set_next_window_collapsed(collapsed, condition);
}

void tve_imgui_set_next_window_size_constraints(float min_width, float min_height, float max_width, float max_height) {
  ui::set_next_window_size_constraints(min_width, min_height, max_width, max_height);
}

void tve_imgui_set_next_window_focus() { ui::set_next_window_focus(); }
void tve_imgui_set_next_window_bg_alpha(float alpha) { ui::set_next_window_bg_alpha(alpha); }
void tve_imgui_set_next_window_scroll(float x, float y) { ui::set_next_window_scroll(x, y); }

void tve_imgui_set_next_window_content_size(float width, float height) {
  ui::set_next_window_content_size(width, height);
}

void tve_imgui_set_window_size(const char* name, float width, float height, int condition) {
  ui::set_window_size(name, width, height, condition);
}

void tve_imgui_set_window_pos(const char* name, float x, float y, int condition) {
  ui::set_window_pos(name, x, y, condition);
}

void tve_imgui_set_window_collapsed(const char* name, bool collapsed, int condition) {
  ui::set_window_collapsed(name, collapsed, condition);
}

void tve_imgui_set_window_focus(const char* name) { ui::set_window_focus(name); }

int tve_imgui_begin_v2(const char* title, int flags, int* open) {
  return with_flag(open, [&](bool* flag) { return ui::begin_v2(title, flags, flag); });
}

int tve_imgui_begin(const char* title, int x, int y, int width, int height, int flags, int pos_condition,
                    int size_condition, int* open) {
  return with_flag(open, [&](bool* flag) {
    return ui::begin(title, x, y, width, height, flags, pos_condition, size_condition, flag);
  });
}

void tve_imgui_end() { ui::end(); }

int tve_imgui_begin_child(const char* id, float width, float height, bool border, int window_flags) {
  return ui::begin_child(id, width, height, border, window_flags);
}

int tve_imgui_begin_child_v2(const char* id, float width, float height, int child_flags, int window_flags) {
  return ui::begin_child_v2(id, width, height, child_flags, window_flags);
}

void tve_imgui_end_child() { ui::end_child(); }
float tve_imgui_get_window_width() { return ui::get_window_width(); }
float tve_imgui_get_window_height() { return ui::get_window_height(); }

void tve_imgui_get_window_pos_size(float* x, float* y, float* width, float* height) {
  ui::get_window_pos_size(x, y, width, height);
}

int tve_imgui_is_window_hovered() { return ui::is_window_hovered(); }
int tve_imgui_is_any_window_hovered() { return ui::is_any_window_hovered(); }
void tve_imgui_get_scroll(float* x, float* y) { ui::get_scroll(x, y); }
void tve_imgui_get_scroll_max(float* x, float* y) { ui::get_scroll_max(x, y); }
void tve_imgui_set_scroll(float x, float y) { ui::set_scroll(x, y); }
void tve_imgui_set_scroll_here_y(float ratio) { ui::set_scroll_here_y(ratio); }
void tve_imgui_set_scroll_from_pos_y(float local_y, float ratio) { ui::set_scroll_from_pos_y(local_y, ratio); }
