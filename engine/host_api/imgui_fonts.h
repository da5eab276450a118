#pragma once

// The UI's fonts. Add them all, call `rebuild_all_fonts` once, then push them by id. They cover Latin-1.

#include <cstddef>

/// Registers a TrueType file from the demo's own archive or from disk, and returns the font's id; 0 for an empty name.
/// Given `zip`, the file is read from that archive first. A size of 0 or less is 12 pixels, and the largest is 256.
int tve_imgui_add_font_from_file(const char* zip, const char* filename, float size_pixels);
/// Registers a copy of a TrueType file's bytes and returns the font's id; 0 when there are none. A size of 0 or less
/// is 12 pixels, and the largest is 256.
int tve_imgui_add_font_from_buffer(const unsigned char* data, size_t size, float size_pixels);

/// Makes the registered fonts usable: at once, or from the next frame on when called inside one. A font that cannot
/// be loaded is logged, and pushing it keeps the current font.
void tve_imgui_rebuild_all_fonts();
/// Forgets all fonts. The built-in one is back with the next frame.
void tve_imgui_kill_all_fonts();

/// Shifts a font's glyphs, in pixels, from the next rebuild on.
int tve_imgui_set_font_glyph_offset(int font, float x, float y);

/// Uses a font at its own size until `pop_font`.
void tve_imgui_push_font(int font);
/// Uses a font scaled to `size` pixels; -1 is its own size and 0 the current one. An unknown id keeps the font.
void tve_imgui_push_font_v2(int font, float size);
/// Goes back to the font before the last push.
void tve_imgui_pop_font();

/// Chooses the font that frames start with. An unknown id chooses the built-in one and returns 0.
int tve_imgui_set_default_font(int font);
/// Has frames start with the built-in font again.
void tve_imgui_reset_default_font();
/// Scales all text.
void tve_imgui_set_font_global_scale(float scale);
/// The height of the current font in pixels.
float tve_imgui_get_font_size();

/// Does nothing, and leaves the outputs as they are; kept for older scripts. See `set_font_glyph_offset`.
void tve_imgui_set_cur_font_display_offset(float x, float y);
void tve_imgui_get_cur_font_display_offset(float* x, float* y);
