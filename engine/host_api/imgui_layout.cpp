#include "engine/host_api/imgui_layout.h"

#include "core/ui/layout.h"

namespace ui = tvc::imgui;

void tve_imgui_add_widget(int code) { ui::add_widget(code); }
void tve_imgui_same_line(float offset, float spacing) { ui::same_line(offset, spacing); }
void tve_imgui_separator() { ui::separator(); }
void tve_imgui_spacing() { ui::spacing(); }
void tve_imgui_bullet() { ui::bullet(); }
void tve_imgui_add_dummy(float width, float height) { ui::add_dummy(width, height); }
void tve_imgui_indent(float width) { ui::indent(width); }
void tve_imgui_unindent(float width) { ui::unindent(width); }
void tve_imgui_set_next_item_width(float width) { ui::set_next_item_width(width); }
void tve_imgui_push_item_width(float width) { ui::push_item_width(width); }
void tve_imgui_pop_item_width() { ui::pop_item_width(); }
void tve_imgui_group_begin() { ui::group_begin(); }
void tve_imgui_group_end() { ui::group_end(); }
void tve_imgui_begin_disabled(bool disabled) { ui::begin_disabled(disabled); }
void tve_imgui_end_disabled() { ui::end_disabled(); }
void tve_imgui_columns(int count, bool border) { ui::columns(count, border); }
void tve_imgui_column_next() { ui::column_next(); }
float tve_imgui_column_get_width(int column) { return ui::column_get_width(column); }
void tve_imgui_column_set_width(int column, float width) { ui::column_set_width(column, width); }
float tve_imgui_column_get_offset(int column) { return ui::column_get_offset(column); }
void tve_imgui_column_set_offset(int column, float offset) { ui::column_set_offset(column, offset); }
void tve_imgui_get_cursor_screen_pos(float* x, float* y) { ui::get_cursor_screen_pos(x, y); }
void tve_imgui_get_cursor_pos(float* x, float* y) { ui::get_cursor_pos(x, y); }
void tve_imgui_get_cursor_start_pos(float* x, float* y) { ui::get_cursor_start_pos(x, y); }
float tve_imgui_get_content_region_available_width() { return ui::get_content_region_available_width(); }

void tve_imgui_get_content_region_available(float* width, float* height) {
  ui::get_content_region_available(width, height);
}

void tve_imgui_get_item_rect(float* rect) { ui::get_item_rect(rect); }
void tve_imgui_get_item_rect_min(float* x, float* y) { ui::get_item_rect_min(x, y); }
void tve_imgui_get_item_rect_max(float* x, float* y) { ui::get_item_rect_max(x, y); }
int tve_imgui_is_item_hovered() { return ui::is_item_hovered(); }
int tve_imgui_is_any_item_hovered() { return ui::is_any_item_hovered(); }
int tve_imgui_is_item_clicked(int button) { return ui::is_item_clicked(button); }
int tve_imgui_is_mouse_clicked(int button) { return ui::is_mouse_clicked(button); }
void tve_imgui_get_mouse_pos(float* x, float* y) { ui::get_mouse_pos(x, y); }

void tve_imgui_get_mouse_pos_on_opening_current_popup(float* x, float* y) {
  ui::get_mouse_pos_on_opening_current_popup(x, y);
}

void tve_imgui_set_item_default_focus() { ui::set_item_default_focus(); }
void tve_imgui_set_keyboard_focus_here(int offset) { ui::set_keyboard_focus_here(offset); }
