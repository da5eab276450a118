#pragma once

// Text. A TrueType font or a BMFont draws a frame's text in four steps: reset, queue strings, update, render. The
// caller binds the font's texture and a GPU program. 2D text is placed in pixels, with y growing downwards: a string
// queued at (x, y) has its vertices about (x, -y, 0). A creator that fails returns 0 and leaves nothing behind.

#include <cstddef>

namespace tvc {
class Font;
class Renderer;
class RenderWindow;
}  // namespace tvc

// --- The window system's own bitmap font, drawn at once where the renderer can

/// Creates a font whose viewport is the window. The name and the size are ignored.
int TVE_C_Utils_BitmapFontCreate(int window, int* font, const char* name, int size);

/// Sets the viewport in which 2D text is placed.
int TVE_C_Utils_BitmapFontSetViewportInfo(int window, int font, int x, int y, int width, int height);
int TVE_C_Utils_BitmapFontSetViewportInfo_ptr(tvc::Font* font, int x, int y, int width, int height);

/// Gets the address of a font, for the pointer forms; null for any other id.
int TVE_C_Utils_GetFontPtr(int font, void** pointer);

/// Draws text at a pixel position.
int TVE_C_Utils_BitmapFontRender(int window, int font, int x, int y, float r, float g, float b, float a,
                                 const char* text, size_t length);
int TVE_C_Utils_BitmapFontRender_Ptr(tvc::Font* font, tvc::Renderer* renderer, tvc::RenderWindow* render_window, int x,
                                     int y, float r, float g, float b, float a, const char* text, size_t length);

/// Draws text at a position in the font's own space.
int tve_utils_bitmap_font_render_3d(int window, int font, float x, float y, float z, float r, float g, float b, float a,
                                    const char* text, size_t length);
int tve_utils_bitmap_font_render_3d_ptr(tvc::Renderer* renderer, tvc::Font* font, float x, float y, float z, float r,
                                        float g, float b, float a, const char* text, size_t length);

// --- Queued text, of either kind of font. A font queues at most 512 strings.

/// Empties the queue.
int tve_utils_bm_font_draw_reset(int window, int font);
int tve_utils_stbtt_font_draw_reset(int window, int font);

/// Queues a string at a pixel position. Each byte is one character.
int tve_utils_bm_font_draw_text_2d(int window, int font, int x, int y, float r, float g, float b, float a,
                                   const char* text);
int tve_utils_stbtt_font_draw_text_2d(int window, int font, int x, int y, float r, float g, float b, float a,
                                      const char* text);

/// Queues a string of up to 255 Unicode characters at a pixel position.
int tve_utils_stbtt_font_draw_wtext_2d(int window, int font, int x, int y, float r, float g, float b, float a,
                                       const wchar_t* text);

/// Queues a string without a position of its own: it goes on where the one before it ends, or starts at the origin.
int tve_utils_stbtt_font_draw_text_2d_v2(int window, int font, float r, float g, float b, float a, const char* text);
int tve_utils_stbtt_font_draw_wtext_2d_v2(int window, int font, float r, float g, float b, float a,
                                          const wchar_t* text);

/// Queues a string at a position in the font's own space, in the plane of x and y.
int tve_utils_bm_font_draw_text_3d(int window, int font, float x, float y, float z, float r, float g, float b, float a,
                                   const char* text);

/// Sets how large a pixel of the glyphs is drawn, from the next update on.
int tve_utils_bm_font_set_scale(int window, int font, float scale);

/// Gets the number of queued strings.
int tve_utils_bm_font_get_num_strings(int window, int font, size_t* count);

/// Gets the number of characters of a queued string.
int tve_utils_bm_font_get_string_num_chars(int window, int font, size_t string, size_t* count);

/// Moves, scales or tints one of the first 256 characters of a TrueType string. The setting stays with that place in
/// the queue, over resets, until it is set again.
int tve_utils_bm_font_set_string_char_position_offset(int window, int font, size_t string, size_t character, float x,
                                                      float y, float z, float w);
int tve_utils_bm_font_set_string_char_scale(int window, int font, size_t string, size_t character, float x, float y,
                                            float z, float w);
int tve_utils_bm_font_set_string_char_color(int window, int font, size_t string, size_t character, float r, float g,
                                            float b, float a);

// --- BMFont fonts

/// Loads a BMFont XML file and its image, both from `directory`, which starts at the demo's folder unless `absolute`.
int tve_utils_bm_font_create(int window, int* font, const char* file, const char* directory, bool absolute);

/// Loads a BMFont XML text and its image from the entries of a data library, whose path starts at the demo's folder
/// unless `absolute`.
int tve_utils_bm_font_create_from_dynlib(int window, const char* library, bool absolute, const char* name, int* font);

/// Gets the texture of the glyphs, for the texture functions.
int tve_utils_bm_font_get_charset_texture(int window, int font, int* texture);

/// Turns the queued strings into vertices: with a `map` of 1, straight in GPU memory.
int tve_utils_bm_font_update(int window, int font, int map);

/// Draws the text of the last update.
int tve_utils_bm_font_render(int window, int font);

// --- TrueType fonts

/// Bakes `count` characters of a font file, from the code `first` on, into an atlas of `width` by `height` pixels.
int tve_utils_stbtt_font_load(int window, int* font, const char* path, float pixel_height, size_t width, size_t height,
                              size_t first, size_t count);

/// Bakes the characters 32 to 287, whatever the last two arguments are, of a font file in a zip archive ("::zip::" is
/// the demo's own), in a column of a database's current row, or in memory.
int tve_utils_stbtt_font_load_from_zip(int window, int* font, const char* zip, const char* file, float pixel_height,
                                       size_t width, size_t height, size_t, size_t);
int tve_utils_stbtt_font_load_from_sqlite3_blob(int window, int* font, int database, int column, float pixel_height,
                                                size_t width, size_t height, size_t, size_t);
int tve_utils_stbtt_font_load_from_buffer(int window, int* font, const void* data, size_t size, float pixel_height,
                                          size_t width, size_t height, size_t, size_t);

/// Bakes the characters 32 to 287 of a built-in font: "roboto_bold", "roboto_medium", "roboto_medium_italic",
/// "technott" (condensed), "timeless_bold" (serif), or the monospaced "hacked", "top_secret" and "vcr_osd_mono1".
int tve_utils_stbtt_font_load_built_in(int window, int* font, const char* name, float pixel_height, size_t width,
                                       size_t height);

/// Turns the baked atlas into the font's one-channel texture, uploaded through a texture unit.
int tve_utils_stbtt_font_build_texture(int window, int font, size_t unit);

/// Moves the baked atlas into a layer of a 2D array texture of its size and of format 11 instead.
int tve_utils_stbtt_font_update_texture_2d_array_layer(int window, int font, int texture, size_t layer);

/// Gets the texture of the glyphs, for the texture functions. 0 before it is built.
int tve_utils_stbtt_font_get_texture(int window, int font, int* texture);

/// Frees the font's glyphs and GPU objects. Its id stays.
int tve_utils_stbtt_font_kill(int window, int font);

/// Says whether the font's vertices are rewritten every frame, as they are expected to be at first.
int tve_utils_stbttf_set_dynamic_state(int window, int font, int state);

/// Makes every update write straight into GPU memory.
int tve_utils_font_map_gpu_memory_for_update(int window, int font, int state);

/// Gets the width of a text in pixels, before scaling.
int tve_utils_stbttf_get_string_width(int window, int font, const char* text, size_t* width);
int tve_utils_stbttf_get_string_width_w(int window, int font, const wchar_t* text, size_t* width);

/// Turns the queued strings into vertices: with a `map` of 1, straight in GPU memory where the renderer can.
int tve_utils_stbtt_font_update(int window, int font, int map);

/// Draws the text of the last update, with the GPU program and the texture that are bound.
int tve_utils_stbtt_font_render(int window, int font);
