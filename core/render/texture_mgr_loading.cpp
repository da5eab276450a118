// Turning files and bytes into textures.

#include "core/render/fonts/glyph_atlas.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr_data.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

constexpr std::size_t kNumAtlasCharacters = 255;

std::optional<Image> image_of(const void* pixels, std::size_t width, std::size_t height, PIXEL_FORMAT format) {
  Image image;
  if (!image.create(width, height, 1, format) || !image.update_pixmap(format, pixels)) return std::nullopt;
  return image;
}

/// Finishes what `codec` has decoded. Pixels that it kept are copied and given back at once, so that no texture
/// depends on a codec.
bool finish_decoding(ImageCodec& codec, Image& image, PIXEL_FORMAT format) {
  if (image.get_codec_ptr()) {
    std::optional<Image> own =
        image_of(image.get_pixels(), image.get_width(), image.get_height(), image.get_pixel_format());
    codec.free_image_resources(&image);
    if (!own) return false;
    image = std::move(*own);
  }
  image.set_codec_id(codec.getid());
  image.update_pixel_format(format);
  return true;
}

int make_2d(Texture* texture, int loaded) {
  if (!loaded) return 0;
  texture->get_data_ptr()->type = TEXTURE_TYPE_2D;
  texture->get_data_ptr()->layers.clear();
  return 1;
}

/// With `first_of_six`, the face starts a new cube map and need not match the old faces.
int set_face(Texture& texture, CUBEMAP_FACE face, std::optional<Image> image, bool first_of_six) {
  TextureData& record = *texture.get_data_ptr();
  record.type = TEXTURE_TYPE_CUBE;
  if (!image) return 0;
  if (first_of_six && image->get_width() == image->get_height()) record.faces = {};
  if (texture.load_cubemap_face_image(face, &*image)) return 1;
  tracef_error("cubemap face %d (%zu x %zu, RGB) is not square or differs from the other faces", face,
               image->get_width(), image->get_height());
  return 0;
}

}  // namespace

std::optional<Image> TextureMgr::TextureMgrData::decode(const char* path, bool hdr, bool flip, PIXEL_FORMAT format,
                                                        Shape shape) const {
  if (!path) return std::nullopt;
  const auto load = hdr ? &ImageCodec::load_hdr_image_from_file : &ImageCodec::load_image_from_file;
  set_image_refusal("");
  const ImageSideBound bound = side_bound(shape);
  Image image;
  if (try_codecs([&](ImageCodec& codec) {
        return (codec.*load)(&image, path, flip, format) && finish_decoding(codec, image, format);
      })) {
    return image;
  }
  if (!utils::file_check(path)) set_image_refusal(utils::file_check_failure(path));
  tracef_error("unable to load an image from file (%s)%s", path, image_refusal_suffix().c_str());
  return std::nullopt;
}

std::optional<Image> TextureMgr::TextureMgrData::decode(const unsigned char* bytes, std::size_t size, bool hdr,
                                                        bool flip, PIXEL_FORMAT format, Shape shape) const {
  if (!bytes || size == 0) return std::nullopt;
  const auto load = hdr ? &ImageCodec::load_hdr_image_from_memory : &ImageCodec::load_image_from_memory;
  set_image_refusal("");
  const ImageSideBound bound = side_bound(shape);
  Image image;
  if (try_codecs([&](ImageCodec& codec) {
        return (codec.*load)(&image, bytes, size, flip, format) && finish_decoding(codec, image, format);
      })) {
    return image;
  }
  tracef_error("unable to load an image from a memory buffer of %zu bytes%s", size, image_refusal_suffix().c_str());
  return std::nullopt;
}

int TextureMgr::adopt(Texture* texture, std::optional<Image> image) {
  if (!image) return 0;
  texture->take_image(std::move(*image));
  add_texture(texture);
  return 1;
}

Texture* TextureMgr::keep_if(int loaded, Texture* texture) {
  if (loaded) return texture;
  release_resource(nullptr, texture, nullptr);
  return nullptr;
}

int TextureMgr::load_image_from_file(Texture* texture, const char* path, bool flip, PIXEL_FORMAT format) {
  return texture && adopt(texture, data_->decode(path, false, flip, format));
}

int TextureMgr::load_hdr_image_from_file(Texture* texture, const char* path, bool flip, PIXEL_FORMAT format) {
  return texture && adopt(texture, data_->decode(path, true, flip, format));
}

int TextureMgr::load_texture_2d_from_file(Texture* texture, const char* path, bool flip, PIXEL_FORMAT format) {
  return make_2d(texture, load_image_from_file(texture, path, flip, format));
}

int TextureMgr::load_hdr_texture_2d_from_file(Texture* texture, const char* path, bool flip, PIXEL_FORMAT format) {
  return make_2d(texture, load_hdr_image_from_file(texture, path, flip, format));
}

int TextureMgr::load_texture_2d_from_memory(Texture* texture, const unsigned char* bytes, std::size_t size, bool flip,
                                            PIXEL_FORMAT format) {
  return texture && make_2d(texture, adopt(texture, data_->decode(bytes, size, false, flip, format)));
}

int TextureMgr::load_hdr_texture_2d_from_memory(Texture* texture, const unsigned char* bytes, std::size_t size,
                                                bool flip, PIXEL_FORMAT format) {
  return texture && make_2d(texture, adopt(texture, data_->decode(bytes, size, true, flip, format)));
}

int TextureMgr::load_texture_2d_from_raw_memory(Texture* texture, const unsigned char* pixels, std::size_t width,
                                                std::size_t height, PIXEL_FORMAT format) {
  if (!texture || !pixels || width == 0 || height == 0) return 0;
  std::optional<Image> image = image_of(pixels, width, height, format);
  return image && make_2d(texture, texture->take_image(std::move(*image)));
}

int TextureMgr::load_texture_2d_from_truetype_file(Texture* texture, const char* path, float pixel_height,
                                                   std::size_t width, std::size_t height) {
  if (!texture || !path) return 0;
  const std::optional<Bytes> font = utils::file_content_read(path);
  if (!font) {
    tracef_error("unable to load a TrueType font from file (%s): %s", path, utils::file_check_failure(path).c_str());
    return 0;
  }
  return load_texture_2d_from_truetype_memory(texture, *font, path, pixel_height, width, height);
}

int TextureMgr::load_texture_2d_from_truetype_memory(Texture* texture, ByteView font, const char* name,
                                                     float pixel_height, std::size_t width, std::size_t height,
                                                     std::string* refusal) {
  if (!texture) return 0;
  // A font that is refused has its reason logged, with its name, unless the caller takes it.
  const auto atlas =
      GlyphAtlas::bake(font, pixel_height, width, height, 0, kNumAtlasCharacters, name ? name : "", refusal);
  if (!atlas) return 0;
  return load_texture_2d_from_raw_memory(texture, atlas->bitmap().data(), width, height, PIXEL_FORMAT_R_U8);
}

Texture* TextureMgr::create_texture_2d_from_file(const char* path, bool flip, PIXEL_FORMAT format) {
  Texture* texture = create_texture();
  return keep_if(load_texture_2d_from_file(texture, path, flip, format), texture);
}

Texture* TextureMgr::create_texture_2d_from_memory(const unsigned char* bytes, std::size_t size, bool flip,
                                                   PIXEL_FORMAT format) {
  Texture* texture = create_texture();
  return keep_if(load_texture_2d_from_memory(texture, bytes, size, flip, format), texture);
}

Texture* TextureMgr::create_texture_2d_from_raw_memory(const unsigned char* pixels, std::size_t width,
                                                       std::size_t height, PIXEL_FORMAT format) {
  Texture* texture = create_texture();
  return keep_if(load_texture_2d_from_raw_memory(texture, pixels, width, height, format), texture);
}

Texture* TextureMgr::create_texture_from_truetype_file(const char* path, float pixel_height, std::size_t width,
                                                       std::size_t height) {
  Texture* texture = create_texture();
  return keep_if(load_texture_2d_from_truetype_file(texture, path, pixel_height, width, height), texture);
}

namespace {

/// Sends a decoded image, from `source`, to the GPU in place of a loaded texture's pixels.
int update_gpu_pixels(Renderer* renderer, Texture* texture, std::optional<Image> image, const char* source,
                      PIXEL_FORMAT format) {
  if (!image) return 0;
  // On the record, so that no update is left pending that would bring the old pixels back.
  TextureData& record = *texture->get_data_ptr();
  record.update_pixel_format(format);
  // The renderer reads the pixels in the texture's own format.
  if (record.get_bytes_per_pixel() != image->get_pixel_format_size()) {
    tracef_error("texture %s: the pixels of %s (format %d) do not fit its pixel format %d", texture->get_name(), source,
                 static_cast<int>(image->get_pixel_format()), static_cast<int>(record.get_pixel_format()));
    return 0;
  }
  return renderer->texture_2d_update_pixmap(&record, 0, 0, static_cast<int>(image->get_width()),
                                            static_cast<int>(image->get_height()), image->get_pixel_format(),
                                            image->get_pixels());
}

}  // namespace

int TextureMgr::update_gpu_memory_from_file(Renderer* renderer, Texture* texture, const char* path, bool flip,
                                            PIXEL_FORMAT format) {
  return renderer && texture &&
         update_gpu_pixels(renderer, texture, data_->decode(path, false, flip, format), path, format);
}

int TextureMgr::update_gpu_memory_from_memory(Renderer* renderer, Texture* texture, const unsigned char* bytes,
                                              std::size_t size, const char* name, bool flip, PIXEL_FORMAT format) {
  return renderer && texture &&
         update_gpu_pixels(renderer, texture, data_->decode(bytes, size, false, flip, format), name, format);
}

namespace {

/// Puts a decoded image, from `source`, in place of layer `layer` of a 2D array, which it must match in size and
/// format.
int put_layer(Texture* texture, Image& target, std::size_t layer, std::optional<Image> image, const char* source) {
  if (!image) return 0;
  if (image->get_width() != target.get_width() || image->get_height() != target.get_height() ||
      image->get_pixel_format() != target.get_pixel_format()) {
    tracef_error("texture 2D array: the image %s does not have the size and format of layer %zu", source, layer);
    return 0;
  }
  target = std::move(*image);
  texture->get_data_ptr()->update_pending = true;
  return 1;
}

}  // namespace

int TextureMgr::load_texture_2d_array_layer_from_file(Texture* texture, std::size_t layer, const char* path,
                                                      bool flip) {
  Image* target = texture ? texture->get_data_ptr()->get_layer(layer) : nullptr;
  if (!target || !path) return 0;
  if (!put_layer(texture, *target, layer, data_->decode(path, false, flip, target->get_pixel_format()), path)) return 0;
  add_texture(texture);
  return 1;
}

int TextureMgr::load_texture_2d_array_layer_from_memory(Texture* texture, std::size_t layer, ByteView bytes,
                                                        const char* name, bool flip) {
  Image* target = texture ? texture->get_data_ptr()->get_layer(layer) : nullptr;
  if (!target || bytes.empty()) return 0;
  std::optional<Image> image = data_->decode(bytes.data(), bytes.size(), false, flip, target->get_pixel_format());
  if (!put_layer(texture, *target, layer, std::move(image), name ? name : "in memory")) return 0;
  add_texture(texture);
  return 1;
}

int TextureMgr::load_texture_2d_array_layer_from_raw_memory(Texture* texture, std::size_t layer,
                                                            const unsigned char* pixels) {
  Image* target = texture ? texture->get_data_ptr()->get_layer(layer) : nullptr;
  if (!target || !pixels) return 0;
  std::optional<Image> image = image_of(pixels, target->get_width(), target->get_height(), target->get_pixel_format());
  if (!image) return 0;
  *target = std::move(*image);
  texture->get_data_ptr()->update_pending = true;
  return 1;
}

bool TextureMgr::TextureMgrData::refuses_cube(Texture& texture) const {
  texture.get_data_ptr()->type = TEXTURE_TYPE_CUBE;
  if (least_limits().cube_maps) return false;
  set_image_refusal("the renderer takes no cube textures");
  tracef_error("unable to load a cube map: %s", image_refusal().c_str());
  return true;
}

int TextureMgr::load_cubemap_face_from_file(Texture* texture, CUBEMAP_FACE face, const char* path, bool flip) {
  return texture && path && !data_->refuses_cube(*texture) && data_->load_face(*texture, face, path, flip, false);
}

int TextureMgr::TextureMgrData::load_face(Texture& texture, CUBEMAP_FACE face, const char* path, bool flip,
                                          bool first_of_six) const {
  if (set_face(texture, face, decode(path, false, flip, PIXEL_FORMAT_RGB_U8, Shape::kCubeFace), first_of_six)) return 1;
  tracef_error("unable to load cubemap face %d from file (%s)", face, path ? path : "");
  return 0;
}

int TextureMgr::load_cubemap_face_from_memory(Texture* texture, CUBEMAP_FACE face, const unsigned char* bytes,
                                              std::size_t size, bool flip) {
  return texture && bytes && size != 0 && !data_->refuses_cube(*texture) &&
         set_face(*texture, face,
                  data_->decode(bytes, size, false, flip, PIXEL_FORMAT_RGB_U8, TextureMgrData::Shape::kCubeFace),
                  false);
}

int TextureMgr::load_texture_cube_from_files(Texture* texture, const char* const* paths, bool flip) {
  if (!texture || !paths || data_->refuses_cube(*texture)) return 0;
  for (std::size_t i = 0; i < kNumCubemapFaces; ++i) {
    if (!data_->load_face(*texture, CUBEMAP_FACE(i), paths[i], flip, i == 0)) return 0;
  }
  return 1;
}

int TextureMgr::load_texture_cube_from_files(Texture* texture, const char* pos_x, const char* neg_x, const char* pos_y,
                                             const char* neg_y, const char* pos_z, const char* neg_z, bool flip) {
  const char* const paths[] = {pos_x, neg_x, pos_y, neg_y, pos_z, neg_z};
  return load_texture_cube_from_files(texture, paths, flip);
}

int TextureMgr::load_texture_cube_from_memory(Texture* texture, const unsigned char* const* buffers,
                                              const std::size_t* sizes, bool flip) {
  if (!texture || !buffers || !sizes || data_->refuses_cube(*texture)) return 0;
  for (std::size_t i = 0; i < kNumCubemapFaces; ++i) {
    if (!set_face(
            *texture, CUBEMAP_FACE(i),
            data_->decode(buffers[i], sizes[i], false, flip, PIXEL_FORMAT_RGB_U8, TextureMgrData::Shape::kCubeFace),
            i == 0)) {
      tracef_error("unable to load cubemap face %d from memory buffer", static_cast<int>(i));
      return 0;
    }
  }
  return 1;
}

Texture* TextureMgr::create_texture_cube_from_files(const char* const* paths, bool flip) {
  Texture* texture = create_texture();
  return keep_if(load_texture_cube_from_files(texture, paths, flip), texture);
}

Texture* TextureMgr::create_texture_cube_from_memory(const unsigned char* const* buffers, const std::size_t* sizes,
                                                     bool flip) {
  Texture* texture = create_texture();
  return keep_if(load_texture_cube_from_memory(texture, buffers, sizes, flip), texture);
}

}  // namespace tvc
