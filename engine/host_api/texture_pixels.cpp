#include "engine/host_api/texture_pixels.h"

#include "core/interfaces/heman.h"
#include "core/render/texture_mgr.h"
#include "engine/core/utils.h"
#include "engine/host_api/bridge.h"
#include "engine/host_api/new_texture.h"
#include "engine/host_api/pointers.h"
#include "engine/host_api/texture_gpu.h"

using namespace tve;
using tvc::HemanInterface;
using tvc::Texture;
using tvc::vec4;

namespace {

using Heman = Bridge<HemanInterface, PluginKind::kHeman, Access::kLoad>;

constexpr TextureOptions kGenerated{.mipmaps = false};

void put_size(const Texture& texture, int* width, int* height, int* depth) {
  put(width, texture.get_width());
  put(height, texture.get_height());
  put(depth, texture.get_depth());
}

/// `generate(HemanInterface&, Window3D&)`, whose failure is logged.
template <typename Generate>
int with_heman(int window, Generate generate) {
  return Heman::with_window(window, [&](HemanInterface& heman, Window3D& w) {
    const bool generated = generate(heman, w);
    if (!generated) Utils::tracef_error("***Texture creation / loading failed");
    return generated;
  });
}

int generate_maps(decltype(&HemanInterface::generate_island_map) operation, int window, int* first, int* second,
                  int* third, int a, int b, int c, int count, const int* positions, const unsigned char* colors) {
  return with_heman(window, [&](HemanInterface& heman, Window3D& w) {
    NewTexture one(w), two(w), three(w);
    return (heman.*operation)(&one.object(), &two.object(), &three.object(), a, b, c, count, positions, colors) &&
           one.ready(kGenerated) && two.ready(kGenerated) && three.ready(kGenerated) && one.keep(first) &&
           two.keep(second) && three.keep(third);
  });
}

}  // namespace

int tve_texture_set_texel_1d(int window, int texture, size_t x, const float* rgba) {
  return with<Texture>(window, texture, [&](Texture& t) { return t.set_texel_1d_v2(x, rgba); });
}

int tve_texture_set_texel_2d(int window, int texture, size_t x, size_t y, const float* rgba) {
  return with<Texture>(window, texture, [&](Texture& t) { return t.set_texel_2d_v2(x, y, rgba); });
}

int tve_texture_set_texel_2d_v2(int window, int texture, size_t index, const float* rgba) {
  return with<Texture>(window, texture, [&](Texture& t) { return t.set_texel_2d_v3(index, rgba); });
}

int tve_texture_set_texel_2d_array_v1(int window, int texture, size_t x, size_t y, size_t layer, const float* rgba) {
  return with<Texture>(window, texture, [&](Texture& t) { return t.set_texel_2d_array_v2(layer, x, y, rgba); });
}

int tve_texture_set_texel_2d_array_v2(int window, int texture, size_t index, size_t layer, const float* rgba) {
  return with<Texture>(window, texture, [&](Texture& t) { return t.set_texel_2d_array_v3(layer, index, rgba); });
}

int tve_texture_get_texel_1d(int window, int texture, size_t x, float* rgba) {
  return with<Texture>(window, texture, [&](Texture& t) { return t.get_texel_1d(x, rgba); });
}

int tve_texture_get_texel_2d(int window, int texture, size_t x, size_t y, float* rgba) {
  return with<Texture>(window, texture, [&](Texture& t) { return t.get_texel_2d_v2(x, y, rgba); });
}

int tve_texture_get_texel_2d_v2(int window, int texture, size_t index, float* rgba) {
  return with<Texture>(window, texture, [&](Texture& t) { return t.get_texel_2d_v1(index, rgba); });
}

int tve_texture_get_texel_2d_array_v1(int window, int texture, size_t x, size_t y, size_t layer, float* rgba) {
  return with<Texture>(window, texture, [&](Texture& t) { return t.get_texel_2d_array_v2(layer, x, y, rgba); });
}

int tve_texture_get_texel_2d_array_v2(int window, int texture, size_t index, size_t layer, float* rgba) {
  return with<Texture>(window, texture, [&](Texture& t) { return t.get_texel_2d_array_v1(layer, index, rgba); });
}

int tve_texture_flip_vertical(int texture) {
  return with<Texture>(texture, [](Texture& t) { return t.flip_vertical(true); });
}

int tve_texture_flip_horizontal(int texture) {
  return with<Texture>(texture, [](Texture& t) { return t.flip_horizontal(true); });
}

int tve_texture_flip_horizontal_ptr(Texture* texture) {
  return with_pointer(texture, [](Texture& t) { return t.flip_horizontal(true); });
}

int tve_texture_get_size(int texture, int* width, int* height, int* depth) {
  return with<Texture>(texture, [&](Texture& t) { put_size(t, width, height, depth); });
}

int tve_texture_get_size_ptr(Texture* texture, int* width, int* height, int* depth) {
  return with_pointer(texture, [&](Texture& t) { put_size(t, width, height, depth); });
}

int tve_texture_get_num_mipmaps(int texture, int* count) {
  return with<Texture>(texture, [&](Texture& t) { put(count, t.get_max_number_of_mipmaps()); });
}

int tve_texture_fill_with_noise(int window, int texture, size_t count, const float* background, const float* dot,
                                unsigned seed) {
  return with<Texture>(window, texture, [&](Texture& t) {
    return t.fill_with_noise(count, background ? vec4(background) : vec4(1, 1, 1, 1),
                             dot ? vec4(dot) : vec4(0, 0, 0, 0), seed);
  });
}

int tve_texture_inject_opacity_map(int window, int texture, int opacity_map) {
  return with<Texture>(window, texture, [&](Texture& t, Window3D& w) {
    return t.inject_opacity_map_to_alpha_channel(find<Texture>(w, opacity_map));
  });
}

int tve_texture_update_alpha_channel_smooth(int window, int texture, float threshold) {
  return with<Texture>(window, texture, [&](Texture& t) { return t.update_alpha_channel_smooth(threshold); });
}

int tve_texture_update_alpha_channel_binary(int window, int texture, const float* key, float tolerance) {
  return key && with<Texture>(window, texture,
                              [&](Texture& t) { return t.update_alpha_channel_binary(vec4(key), tolerance); });
}

int tve_texture_write_to_file(int window, int texture, const char* path, bool read_back, bool flip, const char* type,
                              const char* options) {
  return with<Texture>(window, texture, [&](Texture& t) -> int {
    if (read_back) tve_texture_gpu_mem_to_cpu_mem(window, texture);
    tvc::TextureMgr& manager = *tvc::TextureMgr::get();
    if (!flip || t.get_type() != tvc::TEXTURE_TYPE_2D) return manager.write_texture_2d_to_file(&t, path, type, options);
    tvc::Image copy = *t.get_image_ptr();
    return copy.flip_vertical() && manager.write_image_to_file(&copy, path, type, options);
  });
}

int tve_texture_heman_generate_color_gradient(int window, int* texture, int parameter, int count, const int* positions,
                                              const unsigned char* colors) {
  return with_heman(window, [&](HemanInterface& heman, Window3D& w) {
    NewTexture made(w);
    return heman.generate_color_gradient(&made.object(), parameter, count, positions, colors) &&
           made.finish(kGenerated, texture);
  });
}

int tve_texture_heman_generate_island_map(int window, int* first, int* second, int* third, int a, int b, int c,
                                          int count, const int* positions, const unsigned char* colors) {
  return generate_maps(&HemanInterface::generate_island_map, window, first, second, third, a, b, c, count, positions,
                       colors);
}

int tve_texture_heman_generate_planet_map(int window, int* first, int* second, int* third, int a, int b, int c,
                                          int count, const int* positions, const unsigned char* colors) {
  return generate_maps(&HemanInterface::generate_planet_map, window, first, second, third, a, b, c, count, positions,
                       colors);
}
