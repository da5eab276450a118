#include "engine/host_api/imagemagick.h"

#include "core/interfaces/imagemagick.h"
#include "core/render/texture.h"
#include "core/render/texture_mgr.h"
#include "engine/core/default_nodes.h"
#include "engine/core/utils.h"
#include "engine/host_api/bridge.h"
#include "engine/host_api/demo_files.h"

using namespace tve;

namespace {

using Ops = tvc::ImageMagickPlugin;
using Magick = Bridge<Ops, PluginKind::kImageMagick, Access::kLoad>;

template <typename Operation, typename... Arguments>
int on_texture(int window, int texture, Operation operation, Arguments... arguments) {
  return Magick::with<tvc::Texture>(window, texture, [&](Ops& plugin, tvc::Texture& t) {
    return (plugin.*operation)(t.get_data_ptr(), arguments...);
  });
}

struct Finish {
  bool mipmaps;
  bool free_image;
  bool upload;
};

auto from_memory(const void* bytes, size_t size, int format) {
  return
      [=](Ops& plugin, tvc::TextureData* data) { return plugin.texture_read_from_memory(data, bytes, size, format); };
}

template <typename Decode>
int create_texture(int window, int* id, const char* name, Finish finish, Decode decode) {
  return Magick::with_window(window, [&](Ops& plugin, Window3D& w) {
    SceneNodeTexture* node = create_node(&w, scene_graph_create_default_node_texture);
    if (!node) return 0;
    auto* texture = tvc::node_cast<tvc::Texture>(node->get_TVC_node());
    texture->set_name(name);
    if (!decode(plugin, texture->get_data_ptr())) return discard_node(w, node);
    texture->gen_mipmaps(finish.mipmaps);
    if (finish.upload && !texture->upload(w.get_renderer(), 0, false)) {
      Utils::tracef_error("***ImageMagick texture loading failed (%s): the renderer refused its upload",
                          name ? name : "from memory");
      return discard_node(w, node);
    }
    if (finish.upload && finish.free_image) tvc::TextureMgr::get()->free_image_resource(texture);
    node->set_compiled(true);
    put(id, node->getid());
    return 1;
  });
}

}  // namespace

tvc::Plugin* tve_imagemagick_get_plugin() { return Magick::plugin(); }

int tve_imagemagick_load_plugin() { return Magick::plugin() != nullptr; }

int tve_imagemagick_file_ping(const char* file, size_t* width, size_t* height, char* description) {
  return Magick::call(&Ops::file_ping, file, width, height, description);
}

int tve_imagemagick_file_exif_info(const char* file, size_t* num_properties, size_t index, char* name, char* value,
                                   char* text_3, char* text_4, bool to_log) {
  return Magick::call(&Ops::file_exif_info, file, num_properties, index, name, value, text_3, text_4, to_log);
}

int tve_imagemagick_file_convert(const char* source, const char* destination, bool option) {
  return Magick::call(&Ops::file_convert, source, destination, option);
}

int tve_imagemagick_file_resize(const char* source, const char* destination, size_t width, size_t height,
                                const char* filter) {
  return Magick::call(&Ops::file_resize, source, destination, width, height, filter);
}

int tve_imagemagick_file_chop(const char* source, const char* destination, int64_t x, int64_t y, size_t width,
                              size_t height) {
  return Magick::call(&Ops::file_chop, source, destination, x, y, width, height);
}

int tve_imagemagick_file_crop(const char* source, const char* destination, int64_t x, int64_t y, size_t width,
                              size_t height) {
  return Magick::call(&Ops::file_crop, source, destination, x, y, width, height);
}

int tve_imagemagick_file_quantize(const char* source, const char* destination, size_t colors, const char* color_space,
                                  size_t tree_depth, const char* dither) {
  return Magick::call(&Ops::file_quantize, source, destination, colors, color_space, tree_depth, dither);
}

int tve_imagemagick_file_negate(const char* source, const char* destination, bool option) {
  return Magick::call(&Ops::file_negate, source, destination, option);
}

int tve_imagemagick_file_posterize(const char* source, const char* destination, size_t levels, const char* dither) {
  return Magick::call(&Ops::file_posterize, source, destination, levels, dither);
}

int tve_imagemagick_file_blur(const char* source, const char* destination, double radius, double sigma) {
  return Magick::call(&Ops::file_blur, source, destination, radius, sigma);
}

int tve_imagemagick_texture_create_from_file(int window, int* texture, const char* file, int format, bool mipmaps,
                                             bool free_image, bool upload) {
  return create_texture(window, texture, file, {mipmaps, free_image, upload},
                        [&](Ops& plugin, tvc::TextureData* data) { return plugin.texture_read(data, file, format); });
}

int tve_imagemagick_texture_create_from_zip_file(int window, int* texture, const char* zip, const char* file,
                                                 int format, bool mipmaps, bool free_image, bool upload) {
  const auto bytes = Magick::get() ? read_demo_zip_entry(zip, file) : std::nullopt;
  return bytes && create_texture(window, texture, file, {mipmaps, free_image, upload},
                                 from_memory(bytes->data(), bytes->size(), format));
}

int tve_imagemagick_texture_create_from_buffer(int window, int* texture, const void* data, size_t size, int format,
                                               bool mipmaps, bool free_image, bool upload) {
  return can_read(data, size) &&
         create_texture(window, texture, nullptr, {mipmaps, free_image, upload}, from_memory(data, size, format));
}

int tve_imagemagick_texture_constitute(int window, int texture) {
  return on_texture(window, texture, &Ops::texture_constitute);
}

int tve_imagemagick_texture_read(int window, int texture, const char* file, int format) {
  return on_texture(window, texture, &Ops::texture_read, file, format);
}

int tve_imagemagick_texture_write(int window, int texture, const char* file) {
  return on_texture(window, texture, &Ops::texture_write, file);
}

int tve_imagemagick_texture_update(int window, int texture) {
  return on_texture(window, texture, &Ops::texture_update);
}

int tve_imagemagick_texture_cleanup(int window, int texture) {
  return on_texture(window, texture, &Ops::texture_cleanup);
}

int tve_imagemagick_texture_negate(int window, int texture, bool option) {
  return on_texture(window, texture, &Ops::texture_negate, option);
}

int tve_imagemagick_texture_blur(int window, int texture, double radius, double sigma) {
  return on_texture(window, texture, &Ops::texture_blur, radius, sigma);
}

int tve_imagemagick_texture_quantize(int window, int texture, size_t colors, const char* color_space, size_t tree_depth,
                                     const char* dither) {
  return on_texture(window, texture, &Ops::texture_quantize, colors, color_space, tree_depth, dither);
}

int tve_imagemagick_texture_posterize(int window, int texture, size_t levels, const char* dither) {
  return on_texture(window, texture, &Ops::texture_posterize, levels, dither);
}

int tve_imagemagick_texture_chop(int window, int texture, int64_t x, int64_t y, size_t width, size_t height) {
  return on_texture(window, texture, &Ops::texture_chop, x, y, width, height);
}

int tve_imagemagick_texture_crop(int window, int texture, int64_t x, int64_t y, size_t width, size_t height) {
  return on_texture(window, texture, &Ops::texture_crop, x, y, width, height);
}

int tve_imagemagick_texture_resize(int window, int texture, size_t width, size_t height, const char* filter) {
  return on_texture(window, texture, &Ops::texture_resize, width, height, filter);
}

int tve_imagemagick_texture_sepia(int window, int texture, double threshold) {
  return on_texture(window, texture, &Ops::texture_sepia, threshold);
}

int tve_imagemagick_texture_oil_paint(int window, int texture, double radius, double sigma) {
  return on_texture(window, texture, &Ops::texture_oil_paint, radius, sigma);
}

int tve_imagemagick_texture_encipher(int window, int texture, const char* passphrase) {
  return on_texture(window, texture, &Ops::texture_encipher, passphrase);
}

int tve_imagemagick_texture_decipher(int window, int texture, const char* passphrase) {
  return on_texture(window, texture, &Ops::texture_decipher, passphrase);
}

int tve_imagemagick_texture_wave(int window, int texture, double amplitude, double wave_length,
                                 const char* interpolation) {
  return on_texture(window, texture, &Ops::texture_wave, amplitude, wave_length, interpolation);
}

int tve_imagemagick_texture_transpose(int window, int texture) {
  return on_texture(window, texture, &Ops::texture_transpose);
}

int tve_imagemagick_texture_swirl(int window, int texture, double degrees, const char* interpolation) {
  return on_texture(window, texture, &Ops::texture_swirl, degrees, interpolation);
}

int tve_imagemagick_texture_spread(int window, int texture, double radius, const char* interpolation) {
  return on_texture(window, texture, &Ops::texture_spread, radius, interpolation);
}

int tve_imagemagick_texture_solarize(int window, int texture, double threshold) {
  return on_texture(window, texture, &Ops::texture_solarize, threshold);
}

int tve_imagemagick_texture_sketch(int window, int texture, double radius, double sigma, double angle) {
  return on_texture(window, texture, &Ops::texture_sketch, radius, sigma, angle);
}

int tve_imagemagick_texture_motion_blur(int window, int texture, double radius, double sigma, double angle) {
  return on_texture(window, texture, &Ops::texture_motion_blur, radius, sigma, angle);
}

int tve_imagemagick_texture_label(int window, int texture, const char* label) {
  return on_texture(window, texture, &Ops::texture_label, label);
}

int tve_imagemagick_texture_gaussian_blur(int window, int texture, double radius, double sigma) {
  return on_texture(window, texture, &Ops::texture_gaussian_blur, radius, sigma);
}

int tve_imagemagick_texture_flip(int window, int texture) { return on_texture(window, texture, &Ops::texture_flip); }

int tve_imagemagick_texture_flop(int window, int texture) { return on_texture(window, texture, &Ops::texture_flop); }

int tve_imagemagick_texture_enhance(int window, int texture) {
  return on_texture(window, texture, &Ops::texture_enhance);
}

int tve_imagemagick_texture_deskew(int window, int texture, double threshold) {
  return on_texture(window, texture, &Ops::texture_deskew, threshold);
}

int tve_imagemagick_texture_emboss(int window, int texture, double radius, double sigma) {
  return on_texture(window, texture, &Ops::texture_emboss, radius, sigma);
}

int tve_imagemagick_texture_edge(int window, int texture, double radius) {
  return on_texture(window, texture, &Ops::texture_edge, radius);
}

int tve_imagemagick_texture_despeckle(int window, int texture) {
  return on_texture(window, texture, &Ops::texture_despeckle);
}

int tve_imagemagick_texture_charcoal(int window, int texture, double radius, double sigma) {
  return on_texture(window, texture, &Ops::texture_charcoal, radius, sigma);
}

int tve_imagemagick_texture_auto_level(int window, int texture) {
  return on_texture(window, texture, &Ops::texture_auto_level);
}

int tve_imagemagick_texture_add_noise(int window, int texture, const char* noise, double attenuation) {
  return on_texture(window, texture, &Ops::texture_add_noise, noise, attenuation);
}

int tve_imagemagick_texture_sharpen(int window, int texture, double radius, double sigma) {
  return on_texture(window, texture, &Ops::texture_sharpen, radius, sigma);
}
