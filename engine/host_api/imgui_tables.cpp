#include "engine/host_api/imgui_tables.h"

#include "core/ui/tables.h"

namespace ui = tvc::imgui;

int tve_imgui_begin_table(const char* id, int columns, int flags, const float* outer_size, float inner_width) {
  return ui::begin_table(id, columns, flags, outer_size, inner_width);
}

void tve_imgui_end_table() { ui::end_table(); }

void tve_imgui_table_setup_column(const char* label, int flags, float width_or_weight, unsigned user_id) {
  ui::table_setup_column(label, flags, width_or_weight, user_id);
}

void tve_imgui_table_setup_scroll_freeze(int columns, int rows) { ui::table_setup_scroll_freeze(columns, rows); }
void tve_imgui_table_headers_row() { ui::table_headers_row(); }
void tve_imgui_table_angled_headers_row() { ui::table_angled_headers_row(); }
void tve_imgui_table_header(const char* label) { ui::table_header(label); }
void tve_imgui_table_next_row(int row_flags, float min_height) { ui::table_next_row(row_flags, min_height); }
int tve_imgui_table_next_column() { return ui::table_next_column(); }
int tve_imgui_table_set_column_index(int column) { return ui::table_set_column_index(column); }
void tve_imgui_table_get_sort_specs() { ui::table_get_sort_specs(); }
int tve_imgui_table_get_column_count() { return ui::table_get_column_count(); }
int tve_imgui_table_get_column_index() { return ui::table_get_column_index(); }
int tve_imgui_table_get_row_index() { return ui::table_get_row_index(); }
const char* tve_imgui_table_get_column_name(int column) { return ui::table_get_column_name(column); }
int tve_imgui_table_get_column_flags(int column) { return ui::table_get_column_flags(column); }

void tve_imgui_table_set_bg_color(int target, const float* rgba, int column) {
  ui::table_set_bg_color(target, rgba, column);
}

void tve_imgui_table_set_column_enabled(int column, bool enabled) { ui::table_set_column_enabled(column, enabled); }
