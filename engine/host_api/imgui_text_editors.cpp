#include "engine/host_api/imgui_text_editors.h"

#include "core/ui/text_editors.h"
#include "engine/host_api/lookup.h"

namespace ui = tvc::imgui;

int tve_imgui_color_text_editor_create(int* id) {
  tve::put(id, ui::color_text_editor_create());
  return 1;
}

void tve_imgui_color_text_editor_kill(int id) { ui::color_text_editor_kill(id); }
void tve_imgui_color_text_editor_render(int id, const char* title, float width, float height, bool border) {
  ui::color_text_editor_render(id, title, width, height, border);
}
void tve_imgui_color_text_editor_set_text(int id, const char* text) { ui::color_text_editor_set_text(id, text); }
const char* tve_imgui_color_text_editor_get_text(int id) { return ui::color_text_editor_get_text(id); }
const char* tve_imgui_color_text_editor_get_selected_text(int id) {
  return ui::color_text_editor_get_selected_text(id);
}
const char* tve_imgui_color_text_editor_get_current_line_text(int id) {
  return ui::color_text_editor_get_current_line_text(id);
}
int tve_imgui_color_text_editor_get_total_lines(int id) { return ui::color_text_editor_get_total_lines(id); }
void tve_imgui_color_text_editor_get_cursor_position(int id, int* position) {
  ui::color_text_editor_get_cursor_position(id, position);
}
int tve_imgui_color_text_editor_is_text_changed(int id) { return ui::color_text_editor_is_text_changed(id); }
void tve_imgui_color_text_editor_set_property_bool(int id, const char* property, bool value) {
  ui::color_text_editor_set_property_bool(id, property, value);
}
void tve_imgui_color_text_editor_set_property_int(int id, const char* property, int value) {
  ui::color_text_editor_set_property_int(id, property, value);
}
void tve_imgui_color_text_editor_set_language(int id, const char* language) {
  ui::color_text_editor_set_language(id, language);
}
void tve_imgui_color_text_editor_set_palette(int id, const char* palette) {
  ui::color_text_editor_set_palette(id, palette);
}
void tve_imgui_color_text_editor_palette_set_color(int id, const char* entry, const float* rgba) {
  ui::color_text_editor_palette_set_color(id, entry, rgba);
}
void tve_imgui_color_text_editor_palette_get_color(int id, const char* entry, float* rgba) {
  ui::color_text_editor_palette_get_color(id, entry, rgba);
}
void tve_imgui_color_text_editor_copy_paste_cut(int id, const char* command) {
  ui::color_text_editor_copy_paste_cut(id, command);
}
void tve_imgui_color_text_editor_selection(int id, const char* command) {
  ui::color_text_editor_selection(id, command);
}
