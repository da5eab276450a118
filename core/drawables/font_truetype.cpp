// Text from a baked TrueType font.

#include <algorithm>

#include "core/drawables/font.h"
#include "core/mesh/mesh.h"
#include "core/render/fonts/glyph_atlas.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

constexpr std::size_t kDefaultFirstChar = 32;
constexpr std::size_t kDefaultNumChars = 256;
constexpr std::size_t kLastDrawableCode = 0xFFFF;

/// Lays out one string after the other, since a string may continue the one before it.
class QuadWriter {
 public:
  QuadWriter(Vertex* out, const GlyphAtlas& atlas, float scale) : out_(out), atlas_(atlas), scale_(scale) {}

  void write(const bm_string& string) {
    if (string.restart) {
      origin_ = string.position;
      pen_ = {};
    }
    for (std::size_t i = 0; i < string.size(); ++i) {
      if (const std::optional<GlyphQuad> quad = atlas_.place(string.code(i), pen_)) {
        write_quad(*quad, string.color, string.style(i));
      } else {
        // Triangles without area, so that character n still starts at vertex 6n.
        out_ = std::fill_n(out_, TextMesh::kVerticesPerCharacter, Vertex());
      }
    }
  }

 private:
  void write_quad(const GlyphQuad& quad, const vec4& color, const CharacterStyle& style) {
    const vec4 tint(color.x * style.color.x, color.y * style.color.y, color.z * style.color.z, color.w * style.color.w);
    const auto corner = [&](float x, float y, float u, float v) {
      const vec4 position(origin_.x + style.scale.x * scale_ * x, origin_.y - style.scale.y * scale_ * y, origin_.z, 1);
      return Vertex{.position = position + style.offset, .uv0 = {u, v, 0, 1}, .color = tint};
    };
    const auto& [start, end, uv_start, uv_end] = quad;
    const Vertex top_left = corner(start.x, start.y, uv_start.x, uv_start.y);
    const Vertex top_right = corner(end.x, start.y, uv_end.x, uv_start.y);
    const Vertex bottom_left = corner(start.x, end.y, uv_start.x, uv_end.y);
    const Vertex bottom_right = corner(end.x, end.y, uv_end.x, uv_end.y);
    const Vertex triangles[] = {bottom_left, top_left, bottom_right, bottom_right, top_left, top_right};
    out_ = std::ranges::copy(triangles, out_).out;
  }

  Vertex* out_;
  const GlyphAtlas& atlas_;
  float scale_;
  vec3 origin_{-1, -1, -1};
  vec2 pen_{-1, -1};
};

}  // namespace

int Font::stbttf_load_font_texture(Renderer* renderer, const char* path, float pixel_height, std::size_t width,
                                   std::size_t height) {
  return stbttf_load_font_texture_v2(renderer, path, pixel_height, width, height, kDefaultFirstChar, kDefaultNumChars);
}

int Font::stbttf_load_font_texture_v2(Renderer* renderer, const char* path, float pixel_height, std::size_t width,
                                      std::size_t height, std::size_t first_char, std::size_t num_chars) {
  if (!path) return 0;
  // A font that is read and refused has its reason logged, with the path: one line for each refusal.
  const std::optional<Bytes> font = utils::file_content_read(path);
  if (!font) {
    tracef_error("Font %s - unable to load a TrueType font from file (%s): %s", get_name(), path,
                 utils::file_check_failure(path).c_str());
    return 0;
  }
  return stbttf_load_font_texture_from_memory_v2(renderer, font->data(), font->size(), pixel_height, width, height,
                                                 first_char, num_chars, path);
}

int Font::stbttf_load_font_texture_from_memory(Renderer* renderer, const unsigned char* bytes, std::size_t size,
                                               float pixel_height, std::size_t width, std::size_t height) {
  return stbttf_load_font_texture_from_memory_v2(renderer, bytes, size, pixel_height, width, height, kDefaultFirstChar,
                                                 kDefaultNumChars);
}

int Font::stbttf_load_font_texture_from_memory_v2(Renderer*, const unsigned char* bytes, std::size_t size,
                                                  float pixel_height, std::size_t width, std::size_t height,
                                                  std::size_t first_char, std::size_t num_chars,
                                                  std::string_view source) {
  auto atlas =
      bytes ? GlyphAtlas::bake({bytes, size}, pixel_height, width, height, first_char, num_chars, source) : nullptr;
  if (!atlas) return 0;
  atlas_ = std::move(atlas);
  return 1;
}

int Font::stbttf_build_font_texture(Renderer* renderer, std::size_t unit) {
  if (!renderer || !atlas_ || atlas_->bitmap().empty()) return 0;
  Texture* texture = TextureMgr::get()->create_texture_2d_from_raw_memory(atlas_->bitmap().data(), atlas_->width(),
                                                                          atlas_->height(), PIXEL_FORMAT_R_U8);
  atlas_->drop_bitmap();
  if (!texture) return 0;
  texture->gen_mipmaps(false);
  texture->set_gpu_compression_state(false);
  if (!texture->upload(renderer, unit, true)) return 0;
  stbttf_release_font_texture(renderer);
  atlas_texture_ = Ref(texture);
  return 1;
}

int Font::stbttf_add_layer_to_texture_2d_array(Renderer* renderer, Texture* array, std::size_t layer) {
  const Image* image = array ? array->get_data_ptr()->get_layer(layer) : nullptr;
  if (!renderer || !image || !atlas_ || atlas_->bitmap().empty()) return 0;
  if (image->get_pixel_format() != PIXEL_FORMAT_R_U8 || image->get_width() != atlas_->width() ||
      image->get_height() != atlas_->height())
    return 0;
  const int copied =
      TextureMgr::get()->load_texture_2d_array_layer_from_raw_memory(array, layer, atlas_->bitmap().data());
  atlas_->drop_bitmap();
  return copied;
}

Texture* Font::stbttf_get_font_texture() const { return atlas_texture_.get(); }

int Font::stbttf_release_font_texture(Renderer* renderer) {
  release_texture(renderer, atlas_texture_);
  return 1;
}

std::size_t Font::advance(std::size_t code) const {
  return atlas_ && code <= kLastDrawableCode ? atlas_->advance(code) : 0;
}

std::size_t Font::stbttf_get_string_width_v1(const char* text) const {
  std::size_t width = 0;
  for (const unsigned char code : utils::view(text)) width += advance(code);
  return width;
}

std::size_t Font::stbttf_get_string_width_w1(const wchar_t* text) const {
  std::size_t width = 0;
  for (; text && *text; ++text) width += advance(*text);
  return width;
}

std::size_t Font::stbttf_get_string_width_v2(std::size_t string) {
  if (string >= bm_get_num_strings()) return 0;
  bm_string& queued = *batch_.get_string(string);
  queued.width = 0;
  for (std::size_t i = 0; i < queued.size(); ++i) queued.width += advance(queued.code(i));
  return queued.width;
}

int Font::stbttf_alloc_vb(Renderer* renderer, std::size_t characters) {
  if (characters <= truetype_mesh_.capacity()) return 1;
  if (!atlas_ || !truetype_mesh_.grow(renderer, characters)) return 0;
  Mesh& mesh = *truetype_mesh_.mesh();
  mesh.data().dynamic_buffer = dynamic_;
  mesh.data().set_vb_usage(BUFFER_USAGE_DYNAMIC_DRAW);

  // The GPU buffer is made now, so that the first update can already map it.
  if (renderer && renderer->get_api_type() == API3D_OPENGL) {
    mesh.render_geometry_prepare(renderer);
    mesh.render_geometry_finish(renderer);
  } else if (renderer && renderer->get_api_type() == API3D_VULKAN) {
    renderer->vertex_buffer_gcore_upload(nullptr, mesh.get_mesh_data());
  }
  return 1;
}

int Font::stbttf_free_vb(Renderer* renderer) {
  truetype_mesh_.free_buffer(renderer);
  return 1;
}

int Font::stbtt_update_vb(Renderer* renderer, bool map) {
  const std::size_t characters = bm_get_num_chars();
  if (characters == 0) {
    truetype_mesh_.clear();
    return 1;
  }
  if (!stbttf_alloc_vb(renderer, characters)) return 0;
  Vertex* vertices = map ? truetype_mesh_.map(renderer) : truetype_mesh_.cpu_vertices();
  if (!vertices) return 0;

  QuadWriter writer(vertices, *atlas_, scale_);
  for (const bm_string& string : batch_.strings()) writer.write(string);
  truetype_mesh_.commit(renderer, vertices, characters * TextMesh::kVerticesPerCharacter);
  if (renderer && renderer->get_api_type() == API3D_VULKAN) {
    renderer->vertex_buffer_gcore_update(truetype_mesh_.mesh()->get_mesh_data());
  }
  return 1;
}

int Font::stbtt_render_vb(Renderer* renderer) { return render_text(renderer, truetype_mesh_); }

}  // namespace tvc
