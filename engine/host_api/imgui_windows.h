#pragma once

// UI windows and child windows. A condition says when a value applies: 1 (or 0) always, 2 once, 4 unless the settings
// file knows the window, 8 whenever the window appears.

/// Places, sizes or collapses the window that begins next.
void tve_imgui_set_next_window_pos(int x, int y, int condition);
void tve_imgui_set_next_window_size(int width, int height, int condition);
void tve_imgui_set_next_window_collapsed(bool collapsed, int condition);
/// Limits the size of the window that begins next; -1 leaves a direction free.
void tve_imgui_set_next_window_size_constraints(float min_width, float min_height, float max_width, float max_height);
/// Brings the window that begins next to the front.
void tve_imgui_set_next_window_focus();
/// Sets the opacity of the next window's background.
void tve_imgui_set_next_window_bg_alpha(float alpha);
/// Scrolls the window that begins next; a negative value leaves that direction alone.
void tve_imgui_set_next_window_scroll(float x, float y);
/// Sets the size of what the next window scrolls over; 0 measures it.
void tve_imgui_set_next_window_content_size(float width, float height);

/// Sizes, places or collapses the window with that title.
void tve_imgui_set_window_size(const char* name, float width, float height, int condition);
void tve_imgui_set_window_pos(const char* name, float x, float y, int condition);
void tve_imgui_set_window_collapsed(const char* name, bool collapsed, int condition);
/// Brings the window with that title to the front; without a title, takes the focus from all.
void tve_imgui_set_window_focus(const char* name);

/// Begins a window and answers whether its contents are visible; call `tve_imgui_end` either way. Without a title it is
/// named "window(N)". Given `open`, it has a close button that clears the flag.
int tve_imgui_begin_v2(const char* title, int flags, int* open);
/// The same at a place and size.
int tve_imgui_begin(const char* title, int x, int y, int width, int height, int flags, int pos_condition,
                    int size_condition, int* open);
/// Ends the window.
void tve_imgui_end();

/// Begins a scrolling region; call `end_child` whatever it answers. A size of 0 takes the remaining room.
int tve_imgui_begin_child(const char* id, float width, float height, bool border, int window_flags);
int tve_imgui_begin_child_v2(const char* id, float width, float height, int child_flags, int window_flags);
/// Ends the scrolling region.
void tve_imgui_end_child();

/// The size and place of the current window.
float tve_imgui_get_window_width();
float tve_imgui_get_window_height();
void tve_imgui_get_window_pos_size(float* x, float* y, float* width, float* height);

/// Whether the mouse is over the current window, or over any.
int tve_imgui_is_window_hovered();
int tve_imgui_is_any_window_hovered();

/// How far the current window is scrolled, and how far it can be.
void tve_imgui_get_scroll(float* x, float* y);
void tve_imgui_get_scroll_max(float* x, float* y);
/// Scrolls the current window; a negative value leaves that direction alone.
void tve_imgui_set_scroll(float x, float y);
/// Scrolls the current line, or a height within the window, to the top (0), the middle (0.5) or the bottom (1).
void tve_imgui_set_scroll_here_y(float ratio);
void tve_imgui_set_scroll_from_pos_y(float local_y, float ratio);
