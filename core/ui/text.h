#pragma once

// Text, links and the clipboard in the UI. Colours are red, green, blue and alpha from 0 to 1.

#include "core/math/vec.h"

namespace tvc::imgui {

/// Shows text: plain, in a colour, or wrapped at the window's edge.
void text(const char* text);
void text_rgba(const char* text, float r, float g, float b, float a);
void text_wrapped(const char* text);
/// Shows text up to `text_end`, which points into it, or all of it.
void text_unformatted(const char* text, const char* text_end);
/// Shows text beside the mouse for this frame.
void set_tooltip(const char* text);

/// Shows a link that is underlined, and has a tooltip, under the mouse. A click opens the address and answers 1.
int url(const char* text, const char* address, const char* tooltip);
/// Shows a link and answers whether it was clicked.
bool text_link(const char* label);
/// The same, and a click opens the address, or the label when there is none.
bool text_link_open_url(const char* label, const char* address);
/// Underlines the last item.
void underline(const float* rgba);
void underline(const vec4& color);

/// The height of a line of text, without and with the gap to the next.
float get_text_line_height();
float get_text_line_height_with_spacing();
/// Measures text in the current font. A `wrap_width` of 0 or less does not wrap.
void calc_text_size(const char* text, const char* text_end, bool hide_after_double_hash, float wrap_width, float* width,
                    float* height);

/// The clipboard's text, which lasts until the next call; null when it holds none.
const char* clipboard_get_text();
/// Puts text on the clipboard.
void clipboard_set_text(const char* text);
/// Has copied text handed to `publish`, which offers it to other programs. Without one it stays in this process.
void set_clipboard_publisher(void (*publish)(const char* text));

}  // namespace tvc::imgui
