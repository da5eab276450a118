#include "engine/host_api/renderer_d3d12.h"

#include "engine/host_api/renderer_objects.h"

using namespace tve;
using tvc::Renderer;

int tve_renderer_texture_sampler_d3d12_bind_root(int window) {
  return call<&Renderer::d3d12_sampler_bind_root>(window);
}

int tve_renderer_d3d12_set_graphics_root_constant_u32(int window, unsigned index, unsigned value) {
  return call<&Renderer::d3d12_set_graphics_root_constant>(window, index, value);
}

int tve_renderer_d3d12_bind_framebuffer(int window, int list) {
  return relay<&Renderer::d3d12_bind_framebuffer>(window, ListOrCurrent{list});
}

int tve_renderer_d3d12_font_create(int window, int* font, const char* name, float size, const char* vertex_shader,
                                   const char* pixel_shader, size_t capacity) {
  return with_renderer(
      window, [&](Renderer& r) { put(font, r.d3d12_font_create(name, size, vertex_shader, pixel_shader, capacity)); });
}

int tve_renderer_d3d12_add_text(int window, int font, float x, float y, float r, float g, float b, float a,
                                const char* text) {
  return call<&Renderer::d3d12_add_text>(window, font, x, y, r, g, b, a, text);
}

int tve_renderer_d3d12_font_reset_all_text_counters(int window) {
  return call<&Renderer::d3d12_font_reset_all_text_counters>(window);
}

int tve_renderer_d3d12_font_reset_text_counter(int window, int font) {
  return call<&Renderer::d3d12_font_reset_text_counter>(window, font);
}

int tve_renderer_evga_osd_init(int window, int list, const char* font_name, float font_size) {
  const bool named = !tvc::utils::is_empty(font_name);
  return relay<&Renderer::evga_osd_init>(window, ListOrCurrent{list}, named ? font_name : nullptr,
                                         named ? font_size : 0);
}

int tve_renderer_evga_osd_terminate(int window) {
  return with_renderer(window, [](Renderer& renderer) { renderer.evga_osd_terminate(); });
}

int tve_renderer_evga_osd_text_reset(int window) { return call<&Renderer::evga_osd_text_reset>(window); }

int tve_renderer_evga_osd_text2d(int window, int x, int y, float r, float g, float b, float a, const char* text) {
  return call<&Renderer::evga_osd_text_2d>(window, x, y, r, g, b, a, text);
}

int tve_renderer_evga_osd_draw_font(int window, int list, int width, int height) {
  return relay<&Renderer::evga_osd_draw_font>(window, ListOrCurrent{list}, width, height);
}

int tve_renderer_evga_osd_draw_traingle(int window, int list) {
  return relay<&Renderer::evga_osd_draw_triangle>(window, ListOrCurrent{list});
}
