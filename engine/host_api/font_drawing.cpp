// Queuing and drawing text.

#include "core/drawables/font.h"
#include "core/render/renderer.h"
#include "engine/host_api/font.h"
#include "engine/host_api/pointers.h"

using namespace tve;
using tvc::Font;
using tvc::Renderer;

namespace {

/// The window system's text needs the fixed pipeline.
template <typename Draw>
void without_program(Renderer& renderer, Draw draw) {
  tvc::GpuProgramData* active = renderer.gpu_program_get_active_program();
  renderer.gpu_program_activate(nullptr);
  draw();
  if (active) renderer.gpu_program_activate(active);
}

}  // namespace

int TVE_C_Utils_BitmapFontSetViewportInfo(int window, int font, int x, int y, int width, int height) {
  return with<Font>(window, font, [&](Font& f) { return f.set_viewport_info(x, y, width, height); });
}

int TVE_C_Utils_BitmapFontSetViewportInfo_ptr(Font* font, int x, int y, int width, int height) {
  return with_pointer(font, [&](Font& f) { return f.set_viewport_info(x, y, width, height); });
}

int TVE_C_Utils_BitmapFontRender(int window, int font, int x, int y, float r, float g, float b, float a,
                                 const char* text, size_t length) {
  return with<Font>(window, font, [&](Font& f, Window3D& w) {
    return TVE_C_Utils_BitmapFontRender_Ptr(&f, w.get_renderer(), w.get_render_window(), x, y, r, g, b, a, text,
                                            length);
  });
}

int TVE_C_Utils_BitmapFontRender_Ptr(Font* font, Renderer* renderer, tvc::RenderWindow* render_window, int x, int y,
                                     float r, float g, float b, float a, const char* text, size_t length) {
  return text && render_window && with_pointer(renderer, font, [&](Font& f) {
           without_program(
               *renderer, [&] { f.bitmap_font_linux_render(renderer, render_window, x, y, r, g, b, a, text, length); });
         });
}

int tve_utils_bitmap_font_render_3d(int window, int font, float x, float y, float z, float r, float g, float b, float a,
                                    const char* text, size_t length) {
  return with<Font>(window, font, [&](Font& f, Window3D& w) {
    return tve_utils_bitmap_font_render_3d_ptr(w.get_renderer(), &f, x, y, z, r, g, b, a, text, length);
  });
}

int tve_utils_bitmap_font_render_3d_ptr(Renderer* renderer, Font* font, float x, float y, float z, float r, float g,
                                        float b, float a, const char* text, size_t length) {
  return text && with_pointer(renderer, font, [&](Font& f) {
           without_program(*renderer, [&] {
             f.bind_gpu_program_uniforms(renderer, nullptr, true);
             renderer->font_bitmap_linux_render_3d(f.get_font_data(), x, y, z, r, g, b, a, text, length);
           });
         });
}

int tve_utils_bm_font_draw_reset(int window, int font) {
  return with<Font>(window, font, [](Font& f) { f.bm_draw_reset(); });
}

int tve_utils_stbtt_font_draw_reset(int window, int font) { return tve_utils_bm_font_draw_reset(window, font); }

int tve_utils_bm_font_draw_text_2d(int window, int font, int x, int y, float r, float g, float b, float a,
                                   const char* text) {
  return with<Font>(window, font, [&](Font& f) { return f.bm_draw_text_2d(x, y, r, g, b, a, text); });
}

int tve_utils_stbtt_font_draw_text_2d(int window, int font, int x, int y, float r, float g, float b, float a,
                                      const char* text) {
  return tve_utils_bm_font_draw_text_2d(window, font, x, y, r, g, b, a, text);
}

int tve_utils_stbtt_font_draw_wtext_2d(int window, int font, int x, int y, float r, float g, float b, float a,
                                       const wchar_t* text) {
  return with<Font>(window, font, [&](Font& f) { return f.bm_draw_wtext_2d(x, y, r, g, b, a, text); });
}

int tve_utils_stbtt_font_draw_text_2d_v2(int window, int font, float r, float g, float b, float a, const char* text) {
  return with<Font>(window, font, [&](Font& f) { return f.bm_draw_text_2d_v2(0, 0, r, g, b, a, false, text); });
}

int tve_utils_stbtt_font_draw_wtext_2d_v2(int window, int font, float r, float g, float b, float a,
                                          const wchar_t* text) {
  return with<Font>(window, font, [&](Font& f) { return f.bm_draw_wtext_2d_v2(0, 0, r, g, b, a, false, text); });
}

int tve_utils_bm_font_draw_text_3d(int window, int font, float x, float y, float z, float r, float g, float b, float a,
                                   const char* text) {
  return with<Font>(window, font, [&](Font& f) { return f.bm_draw_text_3d(x, y, z, r, g, b, a, text); });
}

int tve_utils_bm_font_set_scale(int window, int font, float scale) {
  return with<Font>(window, font, [&](Font& f) { f.bm_set_scale(scale); });
}

int tve_utils_bm_font_get_num_strings(int window, int font, size_t* count) {
  return with<Font>(window, font, [&](Font& f) { put(count, f.bm_get_num_strings()); });
}

int tve_utils_bm_font_get_string_num_chars(int window, int font, size_t string, size_t* count) {
  return with<Font>(window, font, [&](Font& f) { put(count, f.bm_get_string_num_chars(string)); });
}

int tve_utils_bm_font_set_string_char_position_offset(int window, int font, size_t string, size_t character, float x,
                                                      float y, float z, float w) {
  return with<Font>(window, font,
                    [&](Font& f) { f.bm_set_string_char_position_offset(string, character, x, y, z, w); });
}

int tve_utils_bm_font_set_string_char_scale(int window, int font, size_t string, size_t character, float x, float y,
                                            float z, float w) {
  return with<Font>(window, font, [&](Font& f) { f.bm_set_string_char_scale(string, character, x, y, z, w); });
}

int tve_utils_bm_font_set_string_char_color(int window, int font, size_t string, size_t character, float r, float g,
                                            float b, float a) {
  return with<Font>(window, font, [&](Font& f) { f.bm_set_string_char_color(string, character, r, g, b, a); });
}

int tve_utils_bm_font_update(int window, int font, int map) {
  return with<Font>(window, font, [&](Font& f, Window3D& w) {
    return f.bm_update_vb(w.get_renderer(), map == 1 || f.get_map_gpu_memory_for_update());
  });
}

int tve_utils_bm_font_render(int window, int font) {
  return with<Font>(window, font, [](Font& f, Window3D& w) { f.bm_render_vb(w.get_renderer()); });
}

int tve_utils_stbttf_set_dynamic_state(int window, int font, int state) {
  return with<Font>(window, font, [&](Font& f) { f.set_dynamic_state(state != 0); });
}

int tve_utils_font_map_gpu_memory_for_update(int window, int font, int state) {
  return with<Font>(window, font, [&](Font& f) { f.map_gpu_memory_for_update(state != 0); });
}

int tve_utils_stbttf_get_string_width(int window, int font, const char* text, size_t* width) {
  return text && with<Font>(window, font, [&](Font& f) { put(width, f.stbttf_get_string_width_v1(text)); });
}

int tve_utils_stbttf_get_string_width_w(int window, int font, const wchar_t* text, size_t* width) {
  return text && with<Font>(window, font, [&](Font& f) { put(width, f.stbttf_get_string_width_w1(text)); });
}

int tve_utils_stbtt_font_update(int window, int font, int map) {
  return with<Font>(window, font, [&](Font& f, Window3D& w) {
    const bool mapped = (map == 1 || f.get_map_gpu_memory_for_update()) && f.stbtt_update_vb(w.get_renderer(), true);
    return mapped || f.stbtt_update_vb(w.get_renderer(), false);
  });
}

int tve_utils_stbtt_font_render(int window, int font) {
  return with<Font>(window, font, [](Font& f, Window3D& w) { f.stbtt_render_vb(w.get_renderer()); });
}
