#pragma once

#include <optional>
#include <string>
#include <string_view>

// The user's desktop. What needs the X display opens a connection of its own and fails without a display.
// All of this may be called from any thread.
namespace tvc::utils {

/// Hands the address to xdg-open, without a shell and without waiting for it, in a session of its own with the standard
/// streams only (see the definition). Returns 0 for a null or empty address, for one that begins with '-', and when
/// xdg-open cannot be started.
int open_url(const char* url);
int open_url_w(const wchar_t* url);

/// The size of the default screen. Returns 0 and writes nothing without a display.
int get_desktop_resolution(int* width, int* height);

/// Whether a direct OpenGL context can be made, and its version. The pointers may be null.
bool check_opengl_support(int* major, int* minor);

/// Keeps the text that this process offers as the clipboard. `owner` is the X window that holds the selection
/// for it; whoever handles that window's events answers requests with clipboard_get_data().
void clipboard_set_data(std::string_view text, unsigned long owner = 0);
std::string clipboard_get_data();

/// The text of the X clipboard, in UTF-8. Nothing when it holds none or its owner is silent for a second.
std::optional<std::string> clipboard_get_text_v2();

}  // namespace tvc::utils
