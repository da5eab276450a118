#pragma once

// UI windows and child windows. A condition says when a value applies: 1 (or 0) always, 2 once, 4 unless the settings
// file knows the window, 8 whenever the window appears.

namespace tvc::imgui {

/// Places, sizes or collapses the window that begins next.
void set_next_window_pos(int x, int y, int condition);
void set_next_window_size(int width, int height, int condition);
void set_next_window_collapsed(bool collapsed, int condition);
/// Limits the size of the window that begins next; -1 leaves a direction free.
void set_next_window_size_constraints(float min_width, float min_height, float max_width, float max_height);
/// Brings the window that begins next to the front.
void set_next_window_focus();
/// Sets the opacity of the next window's background.
void set_next_window_bg_alpha(float alpha);
/// Scrolls the window that begins next; a negative value leaves that direction alone.
void set_next_window_scroll(float x, float y);
/// Sets the size of what the next window scrolls over; 0 measures it.
void set_next_window_content_size(float width, float height);

/// Sizes, places or collapses the window with that title.
void set_window_size(const char* name, float width, float height, int condition);
void set_window_pos(const char* name, float x, float y, int condition);
void set_window_collapsed(const char* name, bool collapsed, int condition);
/// Brings the window with that title to the front; without a title, takes the focus from all.
void set_window_focus(const char* name);

/// Begins a window and answers whether its contents are visible; call `end` either way. Without a title it is named
/// "window(N)". Given `open`, it has a close button that clears the flag.
bool begin_v2(const char* title, int flags, bool* open);
/// The same at a place and size.
bool begin(const char* title, int x, int y, int width, int height, int flags, int pos_condition, int size_condition,
           bool* open);
/// Ends the window.
void end();

/// Begins a scrolling region; call `end_child` whatever it answers. A size of 0 takes the remaining room.
bool begin_child(const char* id, float width, float height, bool border, int window_flags);
bool begin_child_v2(const char* id, float width, float height, int child_flags, int window_flags);
/// Ends the scrolling region.
void end_child();

/// The size and place of the current window.
float get_window_width();
float get_window_height();
void get_window_pos_size(float* x, float* y, float* width, float* height);

/// Whether the mouse is over the current window, or over any.
bool is_window_hovered();
bool is_any_window_hovered();

/// How far the current window is scrolled, and how far it can be.
void get_scroll(float* x, float* y);
void get_scroll_max(float* x, float* y);
/// Scrolls the current window; a negative value leaves that direction alone.
void set_scroll(float x, float y);
/// Scrolls the current line, or a height within the window, to the top (0), the middle (0.5) or the bottom (1).
void set_scroll_here_y(float ratio);
void set_scroll_from_pos_y(float local_y, float ratio);

}  // namespace tvc::imgui
