#include "engine/host_api/imgui_controls.h"

#include <climits>

#include "core/render/texture.h"
#include "core/ui/controls.h"
#include "engine/host_api/lookup.h"

namespace ui = tvc::imgui;

int tve_imgui_button(const char* label, float width, float height) { return ui::button(label, width, height); }
int tve_imgui_button_arrow(const char* id, int direction) { return ui::button_arrow(id, direction); }

int tve_imgui_invisible_button(const char* id, float width, float height, int flags) {
  return ui::invisible_button(id, width, height, flags);
}

int tve_imgui_radio_button(const char* label, bool active) { return ui::radio_button(label, active); }
int tve_imgui_checkbox(const char* label, bool checked) { return ui::checkbox(label, checked); }

int tve_imgui_selectable(const char* label, bool selected, int flags, const float* size) {
  return ui::selectable(label, selected, flags, size);
}

void tve_imgui_progress_bar(float fraction, int width, int height, const char* overlay) {
  ui::progress_bar(fraction, width, height, overlay);
}

int tve_imgui_slider_1i(const char* label, int value, int minimum, int maximum, int flags) {
  return ui::slider_1i(label, value, minimum, maximum, flags);
}

int tve_imgui_vslider_1i(const char* label, float width, float height, int value, int minimum, int maximum, int flags) {
  return ui::vslider_1i(label, width, height, value, minimum, maximum, flags);
}

float tve_imgui_vslider_1f(const char* label, float width, float height, float value, float minimum, float maximum,
                           float flags) {
  const bool in_range = flags >= 0 && flags < static_cast<float>(INT_MAX);
  return ui::vslider_1f(label, width, height, value, minimum, maximum, in_range ? static_cast<int>(flags) : 0);
}

float tve_imgui_slider_1f(const char* label, float value, float minimum, float maximum, float power,
                          const char* format) {
  return ui::slider_1f(label, value, minimum, maximum, power, format);
}

void tve_imgui_slider_2f(const char* label, float* out, const float* in, float minimum, float maximum, float power,
                         const char* format) {
  ui::slider_2f(label, out, in, minimum, maximum, power, format);
}

void tve_imgui_slider_3f(const char* label, float* out, const float* in, float minimum, float maximum, float power,
                         const char* format) {
  ui::slider_3f(label, out, in, minimum, maximum, power, format);
}

void tve_imgui_slider_4f(const char* label, float* out, const float* in, float minimum, float maximum, float power,
                         const char* format) {
  ui::slider_4f(label, out, in, minimum, maximum, power, format);
}

void tve_imgui_color_edit_4f(const char* label, float* out, const float* in, int flags) {
  ui::color_edit_4f(label, out, in, flags);
}

void tve_imgui_color_picker_4f(const char* label, float* out, const float* in, int flags) {
  ui::color_picker_4f(label, out, in, flags);
}

int tve_imgui_input_text(const char* label, size_t size, char* buffer, int flags, int* changed) {
  return ui::input_text(label, size, buffer, flags, changed);
}

int tve_imgui_input_text256(const char* label, char* buffer, int flags, int* changed) {
  return ui::input_text256(label, buffer, flags, changed);
}

int tve_imgui_input_text_multiline(const char* label, char* buffer, size_t size, float width, float height, int flags,
                                   int* changed) {
  return ui::input_text_multiline(label, buffer, size, width, height, flags, changed);
}

int tve_imgui_input_int(const char* label, int* value, int step, int fast_step, int flags, int* changed) {
  return ui::input_int(label, value, step, fast_step, flags, changed);
}

int tve_imgui_input_float(const char* label, float* value, const char* format, float step, float fast_step, int flags,
                          int* changed) {
  return ui::input_float(label, value, format, step, fast_step, flags, changed);
}

int tve_imgui_input_1f(const char* label, float* values, int flags, const char* format) {
  return ui::input_1f(label, values, flags, format);
}

int tve_imgui_input_2f(const char* label, float* values, int flags, const char* format) {
  return ui::input_2f(label, values, flags, format);
}

int tve_imgui_input_3f(const char* label, float* values, int flags, const char* format) {
  return ui::input_3f(label, values, flags, format);
}

int tve_imgui_input_4f(const char* label, float* values, int flags, const char* format) {
  return ui::input_4f(label, values, flags, format);
}

int tve_imgui_image(int texture, float width, float height) {
  return tve::with<tvc::Texture>(0, texture,
                                 [&](tvc::Texture& found) { ui::image(found.get_data_ptr(), width, height); });
}

int tve_imgui_image_with_bg(int texture, float width, float height, const float* background, const float* tint) {
  return tve::with<tvc::Texture>(0, texture, [&](tvc::Texture& found) {
    ui::image_with_bg(found.get_data_ptr(), width, height, background, tint);
  });
}

int tve_imgui_image_button(int texture, float width, float height, int padding) {
  return tve::with<tvc::Texture>(
      0, texture, [&](tvc::Texture& found) { return ui::image_button(found.get_data_ptr(), width, height, padding); });
}
