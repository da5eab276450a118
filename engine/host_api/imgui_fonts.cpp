#include "engine/host_api/imgui_fonts.h"

#include "core/runtime/log.h"
#include "core/runtime/text.h"
#include "core/ui/fonts.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/lookup.h"

namespace ui = tvc::imgui;

int tve_imgui_add_font_from_file(const char* zip, const char* filename, float size_pixels) {
  if (tvc::utils::is_empty(filename)) return 0;
  // The file may yet be found by its path, so what the archive lacked is said only when it is not.
  std::string missing;
  std::optional<tvc::Bytes> bytes = zip ? tve::read_demo_zip_entry(zip, filename, &missing) : std::nullopt;
  if (!bytes) bytes = tve::read_demo_path(filename);
  if (bytes) return ui::add_font_from_memory(bytes->data(), bytes->size(), size_pixels, filename);
  if (!zip) missing = tvc::utils::format("The UI font %s is not added: %s.", filename, tve::kNotInDemo);
  if (!missing.empty()) tvc::tracef_error("%s", missing.c_str());
  return 0;
}

int tve_imgui_add_font_from_buffer(const unsigned char* data, size_t size, float size_pixels) {
  return data && tve::can_read(data, size) ? ui::add_font_from_memory(data, size, size_pixels) : 0;
}

void tve_imgui_rebuild_all_fonts() {
  tve::with_renderer(0, [](tvc::Renderer& renderer) { ui::rebuild_all_fonts(&renderer); });
}

void tve_imgui_kill_all_fonts() { ui::kill_all_fonts(); }
int tve_imgui_set_font_glyph_offset(int font, float x, float y) { return ui::set_font_glyph_offset(font, x, y); }
void tve_imgui_push_font(int font) { ui::push_font(font); }
void tve_imgui_push_font_v2(int font, float size) { ui::push_font_v2(font, size); }
void tve_imgui_pop_font() { ui::pop_font(); }
int tve_imgui_set_default_font(int font) { return ui::set_default_font(font); }
void tve_imgui_reset_default_font() { ui::reset_default_font(); }
void tve_imgui_set_font_global_scale(float scale) { ui::set_font_global_scale(scale); }
float tve_imgui_get_font_size() { return ui::get_font_size(); }
void tve_imgui_set_cur_font_display_offset(float x, float y) { ui::set_cur_font_display_offset(x, y); }
void tve_imgui_get_cur_font_display_offset(float* x, float* y) { ui::get_cur_font_display_offset(x, y); }
