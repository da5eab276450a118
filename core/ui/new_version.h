#pragma once

// The window that announces a newer version of the program.

namespace tvc {
class Renderer;
class RenderWindow;
}  // namespace tvc

namespace tvc::imgui {

/// While `show`, every rendered frame has the window, until the user closes it. A null text keeps the previous one.
void set_new_version_window_data(bool show, const char* title, const char* content, const char* download_url);

/// Draws the window into the current frame. Its close button clears `open`.
void show_new_version_window(bool* open, const char* title, const char* content, const char* download_url);

/// Starts the UI if need be and makes a frame with only this window, for the caller to render. The frame has the size
/// of the previous one; `width` and `height` count only when there was none.
void show_new_version_frame(Renderer* renderer, RenderWindow* window, int width, int height, int mouse_x, int mouse_y,
                            bool left_button, bool right_button, float mouse_wheel, float dt, bool* open,
                            const char* title, const char* content, const char* download_url);

}  // namespace tvc::imgui
