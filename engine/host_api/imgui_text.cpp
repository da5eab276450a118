#include "engine/host_api/imgui_text.h"

#include "core/runtime/text.h"
#include "core/ui/text.h"

namespace ui = tvc::imgui;

void tve_imgui_text(const char* text) { ui::text(text); }
void tve_imgui_text_rgba(const char* text, float r, float g, float b, float a) { ui::text_rgba(text, r, g, b, a); }
void tve_imgui_text_wrapped(const char* text) { ui::text_wrapped(text); }
void tve_imgui_text_unformatted(const char* text, const char* text_end) { ui::text_unformatted(text, text_end); }
void tve_imgui_set_tooltip(const char* text) { ui::set_tooltip(text); }

int tve_imgui_url(const char* text, const char* address, const char* tooltip) {
  return ui::url(text, address, tooltip);
}

int tve_imgui_text_link(const char* label) { return ui::text_link(label); }

int tve_imgui_text_link_open_url(const char* label, const char* address) {
  return ui::text_link_open_url(label, address);
}

void tve_imgui_underline(const float* rgba) { ui::underline(rgba); }
float tve_imgui_get_text_line_height() { return ui::get_text_line_height(); }
float tve_imgui_get_text_line_height_with_spacing() { return ui::get_text_line_height_with_spacing(); }

void tve_imgui_calc_text_size(const char* text, const char* text_end, bool hide_after_double_hash, float wrap_width,
                              float* width, float* height) {
  ui::calc_text_size(text, text_end, hide_after_double_hash, wrap_width, width, height);
}

char* tve_imgui_clipboard_get_text(char* buffer, size_t size) {
  const char* text = ui::clipboard_get_text();
  if (!text) return nullptr;
  tvc::utils::copy_text(buffer, size, text);
  return buffer;
}

void tve_imgui_clipboard_set_text(const char* text) { ui::clipboard_set_text(text); }
