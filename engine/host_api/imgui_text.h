#pragma once

// Text, links and the clipboard in the UI. Colours are red, green, blue and alpha from 0 to 1.

#include <cstddef>

/// Shows text: plain, in a colour, or wrapped at the window's edge.
void tve_imgui_text(const char* text);
void tve_imgui_text_rgba(const char* text, float r, float g, float b, float a);
void tve_imgui_text_wrapped(const char* text);
/// Shows text as it is. A `text_end` that points into it ends it there.
void tve_imgui_text_unformatted(const char* text, const char* text_end);
/// Shows text beside the mouse for this frame.
void tve_imgui_set_tooltip(const char* text);

/// Shows a link that is underlined, and has a tooltip, under the mouse. A click opens the address and answers 1.
int tve_imgui_url(const char* text, const char* address, const char* tooltip);
/// Shows a link and answers whether it was clicked.
int tve_imgui_text_link(const char* label);
/// The same, and a click opens the address, or the label when there is none.
int tve_imgui_text_link_open_url(const char* label, const char* address);
/// Underlines the last item.
void tve_imgui_underline(const float* rgba);

/// The height of a line of text, without and with the gap to the next.
float tve_imgui_get_text_line_height();
float tve_imgui_get_text_line_height_with_spacing();
/// Measures text in the current font. A `wrap_width` of 0 or less does not wrap.
void tve_imgui_calc_text_size(const char* text, const char* text_end, bool hide_after_double_hash, float wrap_width,
                              float* width, float* height);

/// Copies as much of the clipboard's text as fits in `size` bytes and returns the buffer; null when there is none.
char* tve_imgui_clipboard_get_text(char* buffer, size_t size);
/// Puts text on the clipboard.
void tve_imgui_clipboard_set_text(const char* text);
