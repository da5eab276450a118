#pragma once

// Where UI items go, and what the mouse does with them. Lengths are in pixels.

/// Adds a separator (1), stays on the line (2), or adds a bullet (3), spacing (4) or a new line (5).
void tve_imgui_add_widget(int code);
/// Puts the next item beside the last: at `offset` from the left unless that is 0, after `spacing` unless negative.
void tve_imgui_same_line(float offset, float spacing);
/// Adds a horizontal line.
void tve_imgui_separator();
/// Adds a little vertical room.
void tve_imgui_spacing();
/// Adds a dot and stays on the line.
void tve_imgui_bullet();
/// Adds an empty item.
void tve_imgui_add_dummy(float width, float height);
/// Moves the left margin; 0 is the style's step.
void tve_imgui_indent(float width);
void tve_imgui_unindent(float width);

/// Sets the width of the next item, or of all until the pop. A negative one counts from the right edge.
void tve_imgui_set_next_item_width(float width);
void tve_imgui_push_item_width(float width);
void tve_imgui_pop_item_width();

/// Makes the items between the two count as one.
void tve_imgui_group_begin();
void tve_imgui_group_end();
/// While `disabled`, the items up to `tve_imgui_end_disabled` are dimmed and ignore the user.
void tve_imgui_begin_disabled(bool disabled);
/// Ends the items that `tve_imgui_begin_disabled` began.
void tve_imgui_end_disabled();

/// Splits what follows into 1 to 64 columns. Not inside a table.
void tve_imgui_columns(int count, bool border);
/// Moves to the next column, or from the last to the next row.
void tve_imgui_column_next();
/// The width and the left edge of a column; -1 is the current one.
float tve_imgui_column_get_width(int column);
void tve_imgui_column_set_width(int column, float width);
float tve_imgui_column_get_offset(int column);
void tve_imgui_column_set_offset(int column, float offset);

/// Where the next item goes: on the screen, in the window, and where the window's first item went.
void tve_imgui_get_cursor_screen_pos(float* x, float* y);
void tve_imgui_get_cursor_pos(float* x, float* y);
void tve_imgui_get_cursor_start_pos(float* x, float* y);
/// The room that is left in the window.
float tve_imgui_get_content_region_available_width();
void tve_imgui_get_content_region_available(float* width, float* height);

/// The last item on the screen: left, top, right and bottom.
void tve_imgui_get_item_rect(float* rect);
/// The top left and the bottom right corner of the last item.
void tve_imgui_get_item_rect_min(float* x, float* y);
void tve_imgui_get_item_rect_max(float* x, float* y);

/// Whether the mouse is over the last item, or over any.
int tve_imgui_is_item_hovered();
int tve_imgui_is_any_item_hovered();
/// Whether a button (0 left, 1 right) went down in this frame: over the last item, or anywhere.
int tve_imgui_is_item_clicked(int button);
int tve_imgui_is_mouse_clicked(int button);
/// Where the mouse is, and where it was when the current popup opened.
void tve_imgui_get_mouse_pos(float* x, float* y);
void tve_imgui_get_mouse_pos_on_opening_current_popup(float* x, float* y);

/// Makes the last item the one that has the focus when its window appears.
void tve_imgui_set_item_default_focus();
/// Gives the keyboard to the next item (0), a later one, or the last (-1).
void tve_imgui_set_keyboard_focus_here(int offset);
