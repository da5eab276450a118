#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "core/drawables/text_batch.h"
#include "core/drawables/text_mesh.h"
#include "core/node/ref.h"
#include "core/render/fonts/font_data.h"
#include "core/runtime/text.h"
#include "core/scene/object.h"

namespace tvc {

class GlyphAtlas;
class RenderWindow;
class Texture;
struct BMCharset;

/// Text as textured quads, with glyphs from a BMFont charset (bm_) or from a baked TrueType font (stbtt).
///
/// A frame is: bm_draw_reset(), the queuing of strings, the update of the vertex buffer, and its rendering with the
/// font's texture and a program bound by the caller. A load that fails gives 0, logs why and changes nothing.
class Font : public Object {
 public:
  static constexpr NodeType kType = NodeType::kFont;
  using BmData = TextBatch;

  Font();
  ~Font() override;

  FontData* get_font_data() { return &font_data_; }
  /// The record goes with the font, so there is nothing to do.
  int free_font_data() { return 1; }
  int set_viewport_info(int x, int y, int width, int height);
  /// Kept for an outside text plug-in.
  void set_ftgl_data(void* data) { ftgl_data_ = data; }
  void* get_ftgl_data() const { return ftgl_data_; }
  /// A preference kept for callers; the updates take their own flag.
  void map_gpu_memory_for_update(bool state) { map_for_update_ = state; }
  bool get_map_gpu_memory_for_update() const { return map_for_update_; }
  /// Whether the TrueType vertex buffer is made for being rewritten every frame.
  void set_dynamic_state(bool state) { dynamic_ = state; }
  /// Multiplies sizes and advances, of both kinds of glyph.
  void bm_set_scale(float scale) { scale_ = scale; }

  // Queuing; 0 for a null text or when 512 strings are queued. The y of 2D text grows downwards. Formatted text is
  // cut to 511 characters, wide text to 255.

  int bm_draw_text_2d(int x, int y, float r, float g, float b, float a, const char* text);
  int bm_draw_text_2d_v2(int x, int y, float r, float g, float b, float a, bool restart, const char* text);
  int bm_draw_text_3d(float x, float y, float z, float r, float g, float b, float a, const char* text);
  int bm_draw_wtext_2d(int x, int y, float r, float g, float b, float a, const wchar_t* text);
  int bm_draw_wtext_2d_v2(int x, int y, float r, float g, float b, float a, bool restart, const wchar_t* text);
  int bm_draw_text_2df(int x, int y, float r, float g, float b, float a, const char* format, ...) TVC_PRINTF(8, 9);
  int bm_draw_text_2df_v2(int x, int y, float r, float g, float b, float a, bool restart, const char* format, ...)
      TVC_PRINTF(9, 10);
  int bm_draw_text_3df(float x, float y, float z, float r, float g, float b, float a, const char* format, ...)
      TVC_PRINTF(9, 10);
  int bm_draw_wtext_2df(int x, int y, float r, float g, float b, float a, const wchar_t* format, ...);
  void bm_draw_reset() { batch_.reset_string_counter(); }

  std::size_t bm_get_num_strings() const { return batch_.get_string_counter(); }
  std::size_t bm_get_num_chars() const { return batch_.get_num_chars(); }
  std::size_t bm_get_string_num_chars(std::size_t string) const { return batch_.get_string_num_chars(string); }
  /// For the first 256 characters of a slot; they last until they are set again.
  void bm_set_string_char_position_offset(std::size_t string, std::size_t character, float x, float y, float z,
                                          float w);
  void bm_set_string_char_scale(std::size_t string, std::size_t character, float x, float y, float z, float w);
  void bm_set_string_char_color(std::size_t string, std::size_t character, float r, float g, float b, float a);

  // BMFont charsets. They draw narrow text only.

  int bm_load_charset(const char* path);
  int bm_load_charset_from_memory(const char* xml);
  /// As the charset names it; empty without one.
  const char* bm_get_charset_image_filename() const;
  /// Load the charset's image and upload it. The short forms take it as uncompressed RGB.
  int bm_load_charset_texture(Renderer* renderer, const char* path);
  int bm_load_charset_texture_v2(Renderer* renderer, const char* path, PIXEL_FORMAT format, bool compression);
  int bm_load_charset_texture_from_memory(Renderer* renderer, const unsigned char* bytes, std::size_t size);
  int bm_load_charset_texture_from_memory_v2(Renderer* renderer, const unsigned char* bytes, std::size_t size,
                                             PIXEL_FORMAT format, bool compression);
  Texture* bm_get_charset_texture() const;
  int bm_release_charset_texture(Renderer* renderer);

  int bm_alloc_vb(Renderer* renderer, std::size_t characters);
  int bm_free_vb(Renderer* renderer);
  /// Builds the quads of the queued strings; with `map`, straight in GPU memory where that is possible.
  int bm_update_vb(Renderer* renderer, bool map);
  int bm_render_vb(Renderer* renderer);

  // TrueType fonts

  /// Bake an atlas of `width` by `height` pixels. The short forms take the characters 32 to 287.
  int stbttf_load_font_texture(Renderer*, const char* path, float pixel_height, std::size_t width, std::size_t height);
  int stbttf_load_font_texture_v2(Renderer*, const char* path, float pixel_height, std::size_t width,
                                  std::size_t height, std::size_t first_char, std::size_t num_chars);
  int stbttf_load_font_texture_from_memory(Renderer*, const unsigned char* bytes, std::size_t size, float pixel_height,
                                           std::size_t width, std::size_t height);
  /// A refusal names the font `source`: its file, where it was read from one.
  int stbttf_load_font_texture_from_memory_v2(Renderer*, const unsigned char* bytes, std::size_t size,
                                              float pixel_height, std::size_t width, std::size_t height,
                                              std::size_t first_char, std::size_t num_chars,
                                              std::string_view source = "of a glyph atlas");
  /// Each uses the baked bitmap up: as the font's own one-channel texture, or as a layer of its size and format.
  int stbttf_build_font_texture(Renderer* renderer, std::size_t unit);
  int stbttf_add_layer_to_texture_2d_array(Renderer* renderer, Texture* array, std::size_t layer);
  Texture* stbttf_get_font_texture() const;
  int stbttf_release_font_texture(Renderer* renderer);

  /// The unscaled width in pixels of a text, or of a queued string.
  std::size_t stbttf_get_string_width_v1(const char* text) const;
  std::size_t stbttf_get_string_width_w1(const wchar_t* text) const;
  std::size_t stbttf_get_string_width_v2(std::size_t string);

  int stbttf_alloc_vb(Renderer* renderer, std::size_t characters);
  int stbttf_free_vb(Renderer* renderer);
  /// Builds the quads of the queued strings; with `map`, straight in GPU memory or not at all.
  int stbtt_update_vb(Renderer* renderer, bool map);
  int stbtt_render_vb(Renderer* renderer);

  // Text in the window system's own bitmap font, drawn at once

  int bitmap_font_linux_render(Renderer* renderer, RenderWindow* window, int x, int y, float r, float g, float b,
                               float a, const char* text, std::size_t length);
  int bitmap_font_linux_renderf(Renderer* renderer, RenderWindow* window, int x, int y, float r, float g, float b,
                                float a, const char* format, ...) TVC_PRINTF(10, 11);

  int _cleanup(Renderer* renderer) override;
  int get_renderer_id() const override { return font_data_.renderer_id; }
  void set_opengl_2_3_rendering_states(bool legacy, Node* start = nullptr) override;
  void scale_vertices_position(const vec4& scale, Node* start = nullptr) override;

 private:
  int use_charset_texture(Renderer* renderer, Texture* texture, bool compression);
  std::size_t advance(std::size_t code) const;
  int render_text(Renderer* renderer, TextMesh& mesh);
  /// Lets go of a texture, and has the manager release it when nobody else uses it.
  static void release_texture(Renderer* renderer, Ref<Texture>& texture);

  FontData font_data_;
  TextBatch batch_;
  float scale_ = 1;
  void* ftgl_data_ = nullptr;
  bool map_for_update_ = false;
  bool dynamic_ = true;

  std::unique_ptr<BMCharset> charset_;
  Ref<Texture> charset_texture_;
  TextMesh bitmap_mesh_{1000};

  std::unique_ptr<GlyphAtlas> atlas_;
  Ref<Texture> atlas_texture_;
  TextMesh truetype_mesh_{512};
};

}  // namespace tvc
