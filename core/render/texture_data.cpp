#include "core/render/texture_data.h"

#include <algorithm>
#include <bit>

#include "core/node/node.h"
#include "core/runtime/id.h"
#include "core/runtime/text.h"

namespace tvc {

TextureData::TextureData() : unique_id(utils::gen_id()) {}

void TextureData::cleanup() {
  image.cleanup();
  for (Image& face : faces) face.cleanup();
  layers.clear();
  filename_.clear();
}

void TextureData::set_texture_name_and_id(const char* name, int id) {
  if (name) name_ = utils::view(name).substr(0, Node::kMaxNameLength);
  texture_id_ = id;
}

void TextureData::set_texture_filename(const char* filename) {
  if (!utils::is_empty(filename)) filename_ = filename;
}

std::size_t TextureData::get_width() const { return first_image().get_width(); }

std::size_t TextureData::get_height() const { return first_image().get_height(); }

std::size_t TextureData::get_depth() const { return first_image().get_depth(); }

int TextureData::get_bytes_per_pixel() const { return first_image().get_pixel_format_size(); }

unsigned char* TextureData::get_pixmap_u8_ptr() { return first_image().get_u8_ptr(); }

float* TextureData::get_pixmap_f32_ptr() { return first_image().get_f32_ptr(); }

void* TextureData::get_pixmap_ptr() { return first_image().get_pixels(); }

void* TextureData::get_layer_pixmap_ptr(std::size_t layer) {
  return layer < layers.size() ? layers[layer].get_pixels() : nullptr;
}

void* TextureData::get_face_pixmap_ptr(std::size_t face) {
  return face < faces.size() ? faces[face].get_pixels() : nullptr;
}

void TextureData::set_pixmap_u8_ptr(unsigned char* pixels) { image.set_u8_ptr(pixels); }

void TextureData::set_pixmap_f32_ptr(float* pixels) { image.set_f32_ptr(pixels); }

std::size_t TextureData::get_cubemap_size() const { return faces[0].get_width(); }

PIXEL_FORMAT TextureData::get_pixel_format() const {
  return (layers.empty() && type == TEXTURE_TYPE_CUBE ? faces[0] : first_image()).get_pixel_format();
}

int TextureData::update_pixel_format(PIXEL_FORMAT format) {
  const auto convert = [format](Image& each) { return each.update_pixel_format(format) != 0; };
  if (type == TEXTURE_TYPE_CUBE) return std::ranges::all_of(faces, convert);
  return layers.empty() ? convert(image) : std::ranges::all_of(layers, convert);
}

int TextureData::get_max_number_of_mipmaps() const {
  return static_cast<int>(std::bit_width(std::max(get_width(), get_height())));
}

}  // namespace tvc
