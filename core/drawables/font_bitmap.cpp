// Text from a BMFont charset.

#include <algorithm>

#include "core/drawables/bm_charset.h"
#include "core/drawables/font.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

/// Writes the quads of a string's narrow text and gives their end.
Vertex* write_string(Vertex* out, const bm_string& string, const BMCharset& charset, float scale) {
  const float image_width = charset.texture_width;
  const float image_height = charset.texture_height;
  float pen = string.position.x;
  for (const unsigned char code : string.text) {
    const BMCharDescriptor& glyph = charset.characters[code];
    // The corner that lies (dx, dy) pixels from the glyph's top left.
    const auto corner = [&](float dx, float dy) {
      return Vertex{.position = {pen + (glyph.x_offset + dx) * scale, string.position.y - (glyph.y_offset + dy) * scale,
                                 string.position.z, 1},
                    .uv0 = {(glyph.x + dx) / image_width, 1 - (glyph.y + dy) / image_height, 0, 1},
                    .color = string.color};
    };
    const Vertex top_left = corner(0, 0);
    const Vertex bottom_right = corner(glyph.width, glyph.height);
    const Vertex quad[] = {top_left,     corner(glyph.width, 0),  bottom_right,
                           bottom_right, corner(0, glyph.height), top_left};
    out = std::ranges::copy(quad, out).out;
    pen += glyph.x_advance * scale;
    if (code == ' ') pen += charset.spacing[0] * scale;
  }
  return out;
}

}  // namespace

int Font::bm_load_charset(const char* path) {
  if (!path) return 0;
  const std::optional<std::string> xml = utils::file_text_read(path);
  if (xml && bm_load_charset_from_memory(xml->c_str())) return 1;
  tracef_error("Font %s - unable to load a charset from file (%s)", get_name(), path);
  return 0;
}

int Font::bm_load_charset_from_memory(const char* xml) {
  if (!xml) return 0;
  std::unique_ptr<BMCharset> charset = BMCharset::parse(xml);
  if (!charset) {
    tracef_error("Font %s - the charset is no XML document", get_name());
    return 0;
  }
  charset_ = std::move(charset);
  return 1;
}

const char* Font::bm_get_charset_image_filename() const { return charset_ ? charset_->page_file.c_str() : ""; }

int Font::bm_load_charset_texture(Renderer* renderer, const char* path) {
  return bm_load_charset_texture_v2(renderer, path, PIXEL_FORMAT_RGB_U8, false);
}

int Font::bm_load_charset_texture_v2(Renderer* renderer, const char* path, PIXEL_FORMAT format, bool compression) {
  return renderer && use_charset_texture(renderer, TextureMgr::get()->create_texture_2d_from_file(path, false, format),
                                         compression);
}

int Font::bm_load_charset_texture_from_memory(Renderer* renderer, const unsigned char* bytes, std::size_t size) {
  return bm_load_charset_texture_from_memory_v2(renderer, bytes, size, PIXEL_FORMAT_RGB_U8, false);
}

int Font::bm_load_charset_texture_from_memory_v2(Renderer* renderer, const unsigned char* bytes, std::size_t size,
                                                 PIXEL_FORMAT format, bool compression) {
  return renderer &&
         use_charset_texture(renderer, TextureMgr::get()->create_texture_2d_from_memory(bytes, size, false, format),
                             compression);
}

int Font::use_charset_texture(Renderer* renderer, Texture* texture, bool compression) {
  if (!texture) return 0;
  bm_release_charset_texture(renderer);
  charset_texture_ = Ref(texture);
  texture->set_gpu_compression_state(compression);
  texture->gen_mipmaps(true);
  return texture->upload(renderer, 0, false);
}

Texture* Font::bm_get_charset_texture() const { return charset_texture_.get(); }

int Font::bm_release_charset_texture(Renderer* renderer) {
  release_texture(renderer, charset_texture_);
  return 1;
}

int Font::bm_alloc_vb(Renderer* renderer, std::size_t characters) {
  if (characters <= bitmap_mesh_.capacity()) return 1;
  return renderer && charset_texture_ && charset_ && bitmap_mesh_.grow(renderer, characters);
}

int Font::bm_free_vb(Renderer* renderer) {
  bitmap_mesh_.free_buffer(renderer);
  return 1;
}

int Font::bm_update_vb(Renderer* renderer, bool map) {
  if (!renderer) return 0;
  if (bm_get_num_strings() == 0) return 1;
  if (!bm_alloc_vb(renderer, bm_get_num_chars()) || !bitmap_mesh_.mesh()) return 0;

  Vertex* first = map ? bitmap_mesh_.map(renderer) : nullptr;
  if (!first) first = bitmap_mesh_.cpu_vertices();
  Vertex* end = first;
  for (const bm_string& string : batch_.strings()) end = write_string(end, string, *charset_, scale_);
  bitmap_mesh_.commit(renderer, first, end - first);
  return 1;
}

int Font::bm_render_vb(Renderer* renderer) { return render_text(renderer, bitmap_mesh_); }

}  // namespace tvc
