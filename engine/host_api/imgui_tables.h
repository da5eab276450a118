#pragma once

// Tables in the UI. Columns count from 0, and -1 is the current one.

/// Begins a table of 1 to 64 columns and answers whether it is visible; only then call `end_table`. `outer_size` is two
/// numbers, or null.
int tve_imgui_begin_table(const char* id, int columns, int flags, const float* outer_size, float inner_width);
/// Ends the table.
void tve_imgui_end_table();

/// Declares the next column, before the first row.
void tve_imgui_table_setup_column(const char* label, int flags, float width_or_weight, unsigned user_id);
/// Keeps the first columns and rows in view while the table scrolls; before the first row.
void tve_imgui_table_setup_scroll_freeze(int columns, int rows);
/// Adds a row with the declared columns' labels. Both draw them upright.
void tve_imgui_table_headers_row();
void tve_imgui_table_angled_headers_row();
/// Makes the current cell a header.
void tve_imgui_table_header(const char* label);

/// Starts a row.
void tve_imgui_table_next_row(int row_flags, float min_height);
/// Moves to the next cell, or to one of this row, and answers whether it is visible.
int tve_imgui_table_next_column();
int tve_imgui_table_set_column_index(int column);

/// Has the table work out its sorting. The answer is not passed on.
void tve_imgui_table_get_sort_specs();
/// The number of columns, and where the current cell is.
int tve_imgui_table_get_column_count();
int tve_imgui_table_get_column_index();
int tve_imgui_table_get_row_index();
/// The label that a column was declared with; null outside a table.
const char* tve_imgui_table_get_column_name(int column);
/// A column's flags, with those that tell its state.
int tve_imgui_table_get_column_flags(int column);

/// Colours the row (targets 1 and 2, one above the other) or a cell (3). The components run from 0 to 255.
void tve_imgui_table_set_bg_color(int target, const float* rgba, int column);
/// Shows or hides a column of a table that has the flag 4.
void tve_imgui_table_set_column_enabled(int column, bool enabled);
