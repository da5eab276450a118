// The font object and the queuing of its text.

#include "core/drawables/font.h"

#include <cwchar>

#include "core/drawables/bm_charset.h"
#include "core/mesh/mesh.h"
#include "core/render/fonts/glyph_atlas.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"

namespace tvc {
namespace {

constexpr std::size_t kMaxFormattedLength = 511;
constexpr std::size_t kMaxSystemTextLength = 4095;

vec3 screen_position(int x, int y) { return {static_cast<float>(x), -static_cast<float>(y), 0}; }

std::string format_text(const char* format, va_list values, std::size_t max_length = kMaxFormattedLength) {
  return utils::vformat(format, values).substr(0, max_length);
}

}  // namespace

Font::Font() { set_type(kType); }

Font::~Font() = default;

int Font::_cleanup(Renderer* renderer) {
  if (renderer) renderer->font_bitmap_windows_kill(&font_data_);
  bm_release_charset_texture(renderer);
  bitmap_mesh_.release(renderer);
  stbttf_release_font_texture(renderer);
  truetype_mesh_.release(renderer);
  charset_.reset();
  atlas_.reset();
  return Object::_cleanup(renderer);
}

void Font::release_texture(Renderer* renderer, Ref<Texture>& texture) {
  Texture* released = texture.get();
  // Without the renderer its GPU copy cannot be freed, so it is left to the manager's own end.
  const bool only_listed = texture.reset(renderer) == 1 && released->get_manager();
  if (only_listed && (renderer || !released->is_loaded_in_gpu_memory())) {
    TextureMgr::get()->release_texture(renderer, released, nullptr);
  }
}

int Font::render_text(Renderer* renderer, TextMesh& mesh) {
  if (!renderer) return 0;
  return bm_get_num_strings() == 0 || mesh.render(renderer, get_transform());
}

void Font::set_opengl_2_3_rendering_states(bool legacy, Node* start) {
  if (Mesh* mesh = bitmap_mesh_.mesh()) mesh->set_opengl_2_3_rendering_states(legacy);
  Object::set_opengl_2_3_rendering_states(legacy, start);
}

void Font::scale_vertices_position(const vec4& scale, Node* start) {
  if (Mesh* mesh = bitmap_mesh_.mesh()) mesh->scale_vertices_position(scale);
  Object::scale_vertices_position(scale, start);
}

int Font::set_viewport_info(int x, int y, int width, int height) {
  font_data_.viewport_x = x;
  font_data_.viewport_y = y;
  font_data_.viewport_width = width;
  font_data_.viewport_height = height;
  return 1;
}

int Font::bm_draw_text_2d(int x, int y, float r, float g, float b, float a, const char* text) {
  return bm_draw_text_2d_v2(x, y, r, g, b, a, true, text);
}

int Font::bm_draw_text_2d_v2(int x, int y, float r, float g, float b, float a, bool restart, const char* text) {
  return batch_.add_string_v2(screen_position(x, y), {r, g, b, a}, text, restart);
}

int Font::bm_draw_text_3d(float x, float y, float z, float r, float g, float b, float a, const char* text) {
  return batch_.add_string_v2({x, y, z}, {r, g, b, a}, text, true);
}

int Font::bm_draw_wtext_2d(int x, int y, float r, float g, float b, float a, const wchar_t* text) {
  return bm_draw_wtext_2d_v2(x, y, r, g, b, a, true, text);
}

int Font::bm_draw_wtext_2d_v2(int x, int y, float r, float g, float b, float a, bool restart, const wchar_t* text) {
  return batch_.add_wstring(screen_position(x, y), {r, g, b, a}, text, restart);
}

int Font::bm_draw_text_2df(int x, int y, float r, float g, float b, float a, const char* format, ...) {
  if (!format) return 0;
  va_list values;
  va_start(values, format);
  const std::string text = format_text(format, values);
  va_end(values);
  return bm_draw_text_2d(x, y, r, g, b, a, text.c_str());
}

int Font::bm_draw_text_2df_v2(int x, int y, float r, float g, float b, float a, bool restart, const char* format, ...) {
  if (!format) return 0;
  va_list values;
  va_start(values, format);
  const std::string text = format_text(format, values);
  va_end(values);
  return bm_draw_text_2d_v2(x, y, r, g, b, a, restart, text.c_str());
}

int Font::bm_draw_text_3df(float x, float y, float z, float r, float g, float b, float a, const char* format, ...) {
  if (!format) return 0;
  va_list values;
  va_start(values, format);
  const std::string text = format_text(format, values);
  va_end(values);
  return bm_draw_text_3d(x, y, z, r, g, b, a, text.c_str());
}

int Font::bm_draw_wtext_2df(int x, int y, float r, float g, float b, float a, const wchar_t* format, ...) {
  if (!format) return 0;
  // A text that does not fit may be left without a terminator, so the last character is never offered.
  wchar_t text[kMaxFormattedLength + 1] = {};
  va_list values;
  va_start(values, format);
  std::vswprintf(text, kMaxFormattedLength, format, values);
  va_end(values);
  return bm_draw_wtext_2d(x, y, r, g, b, a, text);
}

void Font::bm_set_string_char_position_offset(std::size_t string, std::size_t character, float x, float y, float z,
                                              float w) {
  batch_.set_style(string, character, &CharacterStyle::offset, {x, y, z, w});
}

void Font::bm_set_string_char_scale(std::size_t string, std::size_t character, float x, float y, float z, float w) {
  batch_.set_style(string, character, &CharacterStyle::scale, {x, y, z, w});
}

void Font::bm_set_string_char_color(std::size_t string, std::size_t character, float r, float g, float b, float a) {
  batch_.set_style(string, character, &CharacterStyle::color, {r, g, b, a});
}

int Font::bitmap_font_linux_render(Renderer* renderer, RenderWindow* window, int x, int y, float r, float g, float b,
                                   float a, const char* text, std::size_t length) {
  return renderer && window && text && renderer->font_bitmap_linux_render(&font_data_, x, y, r, g, b, a, text, length);
}

int Font::bitmap_font_linux_renderf(Renderer* renderer, RenderWindow* window, int x, int y, float r, float g, float b,
                                    float a, const char* format, ...) {
  if (!format) return 0;
  va_list values;
  va_start(values, format);
  const std::string text = format_text(format, values, kMaxSystemTextLength);
  va_end(values);
  return bitmap_font_linux_render(renderer, window, x, y, r, g, b, a, text.c_str(), text.size());
}

}  // namespace tvc
