#pragma once

// Buttons, sliders, input fields and images. A label is also the widget's identity within its window; what follows
// "##" in it is not shown. A size of 0 is automatic. A number format holds at most one floating-point conversion,
// and any other is replaced by "%.3f".

#include <cstddef>

/// Shows a button and answers whether it was clicked.
int tve_imgui_button(const char* label, float width, float height);
/// Shows a button with an arrow to the left (0), right (1), up (2) or down (3), and answers whether it was clicked.
int tve_imgui_button_arrow(const char* id, int direction);
/// Takes up a button's room without drawing anything, and answers whether it was clicked there.
int tve_imgui_invisible_button(const char* id, float width, float height, int flags);
/// Shows a radio button and answers whether it was clicked.
int tve_imgui_radio_button(const char* label, bool active);
/// Shows a check box and answers its new state.
int tve_imgui_checkbox(const char* label, bool checked);
/// Shows a line that can be selected and answers whether it was clicked. `size` is two numbers, or null.
int tve_imgui_selectable(const char* label, bool selected, int flags, const float* size);
/// Shows a bar filled from 0 to 1, with the text or else the percentage.
void tve_imgui_progress_bar(float fraction, int width, int height, const char* overlay);

/// Shows a slider, lying or standing, and answers the new value.
int tve_imgui_slider_1i(const char* label, int value, int minimum, int maximum, int flags);
int tve_imgui_vslider_1i(const char* label, float width, float height, int value, int minimum, int maximum, int flags);
float tve_imgui_vslider_1f(const char* label, float width, float height, float value, float minimum, float maximum,
                           float flags);
/// Shows a slider and answers the new value. It is logarithmic for a `power` of exactly 0, and else linear.
float tve_imgui_slider_1f(const char* label, float value, float minimum, float maximum, float power,
                          const char* format);
/// Shows a slider for two, three or four values, which are read from `in` and written to `out`. It is logarithmic for
/// a `power` of exactly 0, and else linear.
void tve_imgui_slider_2f(const char* label, float* out, const float* in, float minimum, float maximum, float power,
                         const char* format);
void tve_imgui_slider_3f(const char* label, float* out, const float* in, float minimum, float maximum, float power,
                         const char* format);
void tve_imgui_slider_4f(const char* label, float* out, const float* in, float minimum, float maximum, float power,
                         const char* format);

/// Edits red, green, blue and alpha, in a row or with a picker. Flags of 0 show an alpha bar.
void tve_imgui_color_edit_4f(const char* label, float* out, const float* in, int flags);
void tve_imgui_color_picker_4f(const char* label, float* out, const float* in, int flags);

/// Edits the text in a buffer of `size` bytes, or of 256, and says whether it changed. Returns 0 when refused.
int tve_imgui_input_text(const char* label, size_t size, char* buffer, int flags, int* changed);
int tve_imgui_input_text256(const char* label, char* buffer, int flags, int* changed);
int tve_imgui_input_text_multiline(const char* label, char* buffer, size_t size, float width, float height, int flags,
                                   int* changed);
/// Edits a number and says whether it changed. A `step` above 0 adds buttons; `fast_step` applies with Ctrl.
int tve_imgui_input_int(const char* label, int* value, int step, int fast_step, int flags, int* changed);
int tve_imgui_input_float(const char* label, float* value, const char* format, float step, float fast_step, int flags,
                          int* changed);
/// Edits one to four numbers and answers whether any changed.
int tve_imgui_input_1f(const char* label, float* values, int flags, const char* format);
int tve_imgui_input_2f(const char* label, float* values, int flags, const char* format);
int tve_imgui_input_3f(const char* label, float* values, int flags, const char* format);
int tve_imgui_input_4f(const char* label, float* values, int flags, const char* format);

/// Shows a 2D texture.
int tve_imgui_image(int texture, float width, float height);
/// Shows a 2D texture over a background and multiplied by a tint; either may be null.
int tve_imgui_image_with_bg(int texture, float width, float height, const float* background, const float* tint);
/// Shows a texture as a button and answers whether it was clicked. The padding has no effect.
int tve_imgui_image_button(int texture, float width, float height, int padding);
