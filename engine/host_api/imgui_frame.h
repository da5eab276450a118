#pragma once

// The life of the UI and of its frames. imgui.h has the rules that all UI functions share.

/// Starts the UI in a window, keeping its windows' places in "imgui.ini" beside the program. Does nothing when it is
/// running already. A program has one UI, which lives in the window that started it: in another window its frames are
/// not drawn and the log says "the UI belongs to another window", and while one thread makes a frame another that
/// begins one is told "another thread is making a frame".
int tve_imgui_init(int window);
/// The same with another settings file; null or empty for none.
int tve_imgui_init_v2(int window, const char* ini_filename);

/// Ends an open frame and frees everything that the UI keeps. Always 1.
int tve_imgui_terminate(int window);
/// Writes the version of the linked Dear ImGui, at most 127 characters.
int tve_imgui_get_version(char* version);

/// Begins a UI frame, or joins the one that has not been drawn yet. The mouse is in pixels from the top left, and `dt`
/// in seconds. What a script leaves open is closed when the window's frame ends.
void tve_imgui_frame_begin(int width, int height, int mouse_x, int mouse_y, bool left_button, bool right_button,
                           float dt);

/// The same with the steps that the wheel has turned.
void tve_imgui_frame_begin_v2(int width, int height, int mouse_x, int mouse_y, bool left_button, bool right_button,
                              float mouse_wheel, float dt);
/// Ends the UI frame. Vulkan draws it at once; OpenGL when the window's frame ends, above all else.
void tve_imgui_frame_end();

/// Draws the UI frame now, if it has been ended.
void tve_imgui_frame_render();
