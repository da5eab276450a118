#pragma once

// Direct3D 12 and its on-screen display, for scripts written on other platforms. The calls reach the window's
// renderer, and no renderer of this platform does anything with them.

#include <cstddef>

/// Direct3D 12 only: binds the samplers' root table, sets a root constant, or binds the window's framebuffer.
int tve_renderer_texture_sampler_d3d12_bind_root(int window);
int tve_renderer_d3d12_set_graphics_root_constant_u32(int window, unsigned index, unsigned value);
int tve_renderer_d3d12_bind_framebuffer(int window, int list);

/// Direct3D 12 only: creates a font, adds a text to it, or forgets the texts of all fonts or of one.
int tve_renderer_d3d12_font_create(int window, int* font, const char* name, float size, const char* vertex_shader,
                                   const char* pixel_shader, size_t capacity);
int tve_renderer_d3d12_add_text(int window, int font, float x, float y, float r, float g, float b, float a,
                                const char* text);
int tve_renderer_d3d12_font_reset_all_text_counters(int window);
int tve_renderer_d3d12_font_reset_text_counter(int window, int font);

/// Direct3D 12 only: starts, stops, fills and draws the on-screen display.
int tve_renderer_evga_osd_init(int window, int list, const char* font_name, float font_size);
int tve_renderer_evga_osd_terminate(int window);
int tve_renderer_evga_osd_text_reset(int window);
int tve_renderer_evga_osd_text2d(int window, int x, int y, float r, float g, float b, float a, const char* text);
int tve_renderer_evga_osd_draw_font(int window, int list, int width, int height);
int tve_renderer_evga_osd_draw_traingle(int window, int list);
