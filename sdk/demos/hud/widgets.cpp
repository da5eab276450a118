#include "sdk/demos/hud/widgets.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/ui/fonts.h"
#include "core/ui/layout.h"
#include "core/ui/style.h"
#include "core/ui/windows.h"
#include "sdk/runtime/globals.h"

namespace hud {

namespace imgui = tvc::imgui;

int scaled(int length) { return int(length * QZ.dpi_scaling); }

Line::Line(const char* format, ...) {
  va_list values;
  va_start(values, format);
  std::vsnprintf(text_, sizeof text_, format, values);
  va_end(values);
}

Line shortened(std::string_view text, std::size_t limit) {
  return Line("%.*s%s", int(std::min(limit, text.size())), text.data(), text.size() > limit ? "..." : "");
}

Line application_title() {
  return Line("%s (%d-bit) %d.%d.%d.%d", QZ.app_subname.c_str(), QZ.app_bitness, QZ.app_version_major,
              QZ.app_version_minor, QZ.app_version_patch, QZ.app_version_build);
}

Font::Font(int font) { imgui::push_font(font); }
Font::~Font() { imgui::pop_font(); }

void set_text_color(const tvc::vec4& color) { imgui::set_color(imgui::kColorText, color); }

void gap() {
  imgui::spacing();
  imgui::spacing();
}

bool begin_window(const char* title, int x, int y, int width, int height, int flags, bool* open) {
  constexpr int kAlways = 1;
  return imgui::begin(title, x, y, width, height, flags, kAlways, kAlways, open);
}

bool begin_dialog(const char* title, int screen_width, int screen_height, int width, int height, bool* open) {
  return begin_window(title, screen_width / 2 - width / 2, screen_height / 2 - height / 2, width, height,
                      kFixed | kNoCollapse, open);
}

}  // namespace hud
