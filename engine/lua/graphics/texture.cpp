#include <cstring>

#include "core/image/image.h"
#include "engine/host_api/texture_gpu.h"
#include "engine/host_api/texture_loading.h"
#include "engine/host_api/texture_pixels.h"
#include "engine/host_api/video.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

// Parameters without a name are reserved: a script passes something there, and it is ignored.

/// Creates a 2D texture without mipmaps whose texels are all 0.
void create_2d(size_t width, size_t height, int format, int* texture) {
  tve_texture_create_2d(0, texture, width, height, format, false);
}

/// Creates a cube map without mipmaps or CPU images.
void create_cubemap(size_t size, int format, int* texture) {
  tve_texture_create_cubemap(0, texture, size, format, false);
}

/// Loads an image file, with mipmaps. Unless it is `absolute`, its name starts at the demo's folder.
void create_from_file(const char* file, int format, bool absolute, int* texture) {
  tve_texture_create_from_file(0, texture, file, format, absolute, true, false, false, false);
}

/// Loads an image file. Unless it is `absolute`, its name starts at the demo's folder.
void create_from_file_v2(const char* file, int format, bool absolute, bool mipmaps, int* texture) {
  tve_texture_create_from_file(0, texture, file, format, absolute, mipmaps, false, false, false);
}
void create_from_file_v3(const char* file, int format, bool absolute, bool mipmaps, bool gpu_compression,
                         bool free_image, int* texture) {
  tve_texture_create_from_file(0, texture, file, format, absolute, mipmaps, gpu_compression, true, free_image);
}

/// Loads an image file by its full path.
void create_from_file_v10(const char* path, int format, bool mipmaps, const char* compression, bool free_image,
                          int* texture) {
  tve_texture_create_from_file_v3(0, texture, path, true, format, 0, false, mipmaps, compression, free_image);
}

/// Loads an image file by its full path, with mipmaps, and keeps no CPU image.
void create_from_file_v5(const char* path, int format, int* texture) {
  create_from_file_v10(path, format, true, nullptr, true, texture);
}

/// Loads an image file by its full path, without mipmaps, and keeps no CPU image.
void create_from_file_v7(const char* path, int format, int* texture) {
  create_from_file_v10(path, format, false, nullptr, true, texture);
}

/// Loads an image file by its full path, and keeps no CPU image once it is uploaded.
void create_from_file_v6(const char* path, int format, bool mipmaps, const char* compression, int* texture) {
  create_from_file_v10(path, format, mipmaps, compression, true, texture);
}
void create_from_file_v8(const char* path, int format, size_t, bool mipmaps, const char* compression, int* texture) {
  create_from_file_v6(path, format, mipmaps, compression, texture);
}
void d3d12_create_from_file_v2(const char* path, int format, size_t, bool, bool mipmaps, const char* compression,
                               int* texture) {
  create_from_file_v6(path, format, mipmaps, compression, texture);
}
void create_from_file_v9(const char* path, bool upload, int format, size_t, bool mipmaps, const char* compression,
                         int* texture) {
  tve_texture_create_from_file_v3(0, texture, path, upload, format, 0, false, mipmaps, compression, true);
}

/// Loads a high-dynamic-range image, from a file by its full path or from a zip archive.
void create_hdr_from_file_v1(const char* path, bool upload, int format, bool mipmaps, const char* compression,
                             bool free_image, int* texture) {
  tve_texture_create_hdr_from_file_v1(0, texture, path, upload, format, 0, false, mipmaps, compression, free_image);
}
void create_hdr_from_zip_file_v1(const char* zip, const char* file, bool upload, int format, bool mipmaps,
                                 const char* compression, bool free_image, int* texture) {
  tve_texture_create_hdr_from_zip_file_v1(0, texture, zip, file, upload, format, 0, false, mipmaps, compression,
                                          free_image, nullptr, 0);
}

/// Loads an image file that lies in memory, without mipmaps.
void create_from_memory(const void* data, size_t size, int format, int* texture) {
  tve_texture_create_from_memory(0, texture, static_cast<const unsigned char*>(data), size, format, false, false, false,
                                 false);
}

/// Loads an image file that lies in memory, and keeps no CPU image once it is uploaded.
void create_from_buffer(const void* data, lua_Integer size, bool upload, int format, size_t, bool mipmaps,
                        const char* compression, int* texture) {
  tve_texture_create_from_buffer(0, texture, static_cast<const unsigned char*>(data), size, upload, format, 0, false,
                                 mipmaps, compression, true, nullptr, 0);
}

/// Loads an image from a zip archive, deciphered with `key`, and keeps no CPU image once it is uploaded.
void create_from_zip_file_v2(const char* zip, const char* file, bool upload, int format, size_t, bool mipmaps,
                             const char* compression, const char* key, int* texture) {
  tve_texture_create_from_zip_file_v1(0, texture, zip, file, upload, format, 0, false, mipmaps, compression, true,
                                      reinterpret_cast<const unsigned char*>(key), key ? std::strlen(key) : 0);
}

/// Loads an image from a zip archive ("::zip::" is the demo's own), and keeps no CPU image once it is uploaded.
void create_from_zip_file(const char* zip, const char* file, bool upload, int format, size_t, bool mipmaps,
                          const char* compression, int* texture) {
  create_from_zip_file_v2(zip, file, upload, format, 0, mipmaps, compression, nullptr, texture);
}

/// Loads the image in a column of a database's current row, and keeps no CPU image once it is uploaded.
void create_from_sqlite3_blob(int database, int column, bool upload, int format, size_t, bool mipmaps,
                              const char* compression, int* texture) {
  tve_texture_create_from_sqlite3_blob(0, texture, database, column, upload, format, 0, false, mipmaps, compression,
                                       true, nullptr, 0);
}

/// Loads the image that a data library serves under `name`, and keeps no CPU image once it is uploaded.
void create_from_dynlib_v2(const char* library, const char* name, int format, bool upload, int mipmaps,
                           const char* compression, int* texture) {
  tve_texture_create_from_dynlib_v2(0, library, name, texture, format, upload, mipmaps, compression, true, 0);
}

/// Fills a texture with a background colour and sets `count` random texels to a second one. Colours run from 0 to 1.
void fill_with_noise(int texture, size_t count, unsigned seed, const float* background, const float* dot) {
  tve_texture_fill_with_noise(0, texture, count, background, dot, seed);
}

/// Texels within `tolerance` of the key colour (0 to 255 for byte formats) become transparent; others opaque.
void update_alpha_channel_binary(int texture, float r, float g, float b, float tolerance) {
  const float key[] = {r, g, b, 0};
  tve_texture_update_alpha_channel_binary(0, texture, key, tolerance);
}

/// Makes the GPU copy of a 2D array texture, and tells whether the renderer took it.
int upload_texture_2d_array(int texture, bool mipmaps, const char* compression, bool free_image) {
  return tve_texture_upload_texture_2d_array(0, texture, 0, false, mipmaps, compression, free_image);
}

/// Saves a texture, with `read_back` as the GPU has it. `type` is "png", "bmp", "tga" or "jpg"; `options` is a JPEG's
/// quality, "quality_10" to "quality_100".
void write_to_file_v5(int texture, const char* path, bool flip, const char* type, const char* options, bool read_back) {
  tve_texture_write_to_file(0, texture, path, read_back, flip, type, options);
}

/// Saves the GPU copy of a texture; `type` and `options` are as for write_to_file_v5.
void write_to_file_v4(int texture, const char* path, bool flip, const char* type, const char* options) {
  write_to_file_v5(texture, path, flip, type, options, true);
}

/// Saves the GPU copy of a texture as a JPEG, whatever the extension.
void write_to_file_v3(int texture, const char* path, bool flip) {
  write_to_file_v4(texture, path, flip, nullptr, nullptr);
}

/// Saves the GPU copy of a texture, flipped, as a JPEG, whatever the extension.
void write_to_file_v2(int texture, const char* path) { write_to_file_v3(texture, path, true); }

/// Saves the CPU image of a texture, flipped, as a JPEG, whatever the extension.
void write_to_file(int texture, const char* path) { write_to_file_v5(texture, path, true, nullptr, nullptr, false); }

/// Binds the first colour buffer of a render target as a texture.
void rt_color_bind(int target, int unit) { TVE_C_Texture_Activate_RT_Color(0, target, 0, unit); }

/// Empties the unit that a render target's buffer was bound to.
void rt_unbind(int, int unit) { TVE_C_Texture_ResetTextureUnit(0, unit); }

/// The colour ramp of a generated map, in memory that Lua owns.
struct Ramp {
  int count;
  const int* positions = nullptr;
  const unsigned char* colors = nullptr;
};

/// Reads a count at `index`, then a table of positions and one of colours {x =, y =, z =}.
Ramp read_ramp(lua_State* L, int index) {
  const int count = arg<int>(L, index);
  if (count <= 0) return {count};
  const std::span<int> positions = list<int>(L, index + 1, count);
  const std::span<tvc::vec3> colors = list<tvc::vec3>(L, index + 2, count);
  const std::span<tvc::vec3u8> bytes = scratch<tvc::vec3u8>(L, colors.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = {tvc::low_byte_of(colors[i].x), tvc::low_byte_of(colors[i].y), tvc::low_byte_of(colors[i].z)};
  }
  return {static_cast<int>(bytes.size()), positions.data(), reinterpret_cast<const unsigned char*>(bytes.data())};
}

/// (parameter, count, positions, colors) -> texture. Creates a colour gradient through the heman plug-in.
int heman_generate_color_gradient(lua_State* L) {
  const int parameter = arg<int>(L, 1);
  const Ramp ramp = read_ramp(L, 2);
  int texture = 0;
  tve_texture_heman_generate_color_gradient(0, &texture, parameter, ramp.count, ramp.positions, ramp.colors);
  return push(L, texture);
}

/// (a, b, c, count, positions, colors) -> three textures. Creates maps through the heman plug-in.
template <auto Generate>
int heman_generate_maps(lua_State* L) {
  const int a = arg<int>(L, 1), b = arg<int>(L, 2), c = arg<int>(L, 3);
  const Ramp ramp = read_ramp(L, 4);
  int first = 0, second = 0, third = 0;
  Generate(0, &first, &second, &third, a, b, c, ramp.count, ramp.positions, ramp.colors);
  return push(L, first, second, third);
}

constexpr luaL_Reg kEntries[] = {
    {"bind", in_window<TVE_C_Texture_Activate>},
    {"bindless_make_resident", in_window<tve_texture_bindless_make_resident>},
    {"copy_sub_texture", in_window<tve_texture_copy_sub_texture, sizes<6, 7>>},
    {"create_1d", in_window<tve_texture_create_1d>},
    {"create_2d", entry<create_2d>},
    {"create_2d_array", in_window<tve_texture_create_2d_array>},
    {"create_2d_from_rt", in_window<tve_texture_create_2d_from_rt>},
    {"create_2d_v2", in_window<tve_texture_create_2d>},
    {"create_cubemap", entry<create_cubemap>},
    {"create_cube_from_file", in_window<tve_texture_cube_create_from_file, param<3, Ins<6>>>},
    {"create_cube_from_zip_file", in_window<tve_texture_cube_create_from_zip_file, param<4, Ins<6>>>},
    {"create_from_file", entry<create_from_file>},
    {"create_from_file_v2", entry<create_from_file_v2>},
    {"create_from_file_v3", entry<create_from_file_v3>},
    {"create_from_file_v4", in_window<tve_texture_create_from_file_v2>},
    {"create_from_file_v5", entry<create_from_file_v5>},
    {"create_from_file_v6", entry<create_from_file_v6>},
    {"create_from_file_v9", entry<create_from_file_v9>},
    {"create_from_file_v10", entry<create_from_file_v10>},
    {"create_hdr_from_file_v1", entry<create_hdr_from_file_v1>},
    {"create_hdr_from_zip_file_v1", entry<create_hdr_from_zip_file_v1>},
    {"create_from_memory", entry<create_from_memory>},
    {"create_from_sub_texture", in_window<tve_texture_create_from_sub_texture, sizes<6, 7>>},
    {"create_from_truetype_file", in_window<tve_texture_create_from_truetype_file, sizes<5, 6>>},
    {"create_from_zip_file", entry<create_from_zip_file>},
    {"create_from_sqlite3_blob", entry<create_from_sqlite3_blob>},
    {"create_from_buffer", entry<create_from_buffer>},
    {"fill_with_noise", entry<fill_with_noise, param<4, Ins<4>>, param<5, Ins<4>>>},
    {"flip_horizontal", entry<tve_texture_flip_horizontal>},
    {"flip_vertical", entry<tve_texture_flip_vertical>},
    {"get_gpu_memory_size", in_window<tve_texture_get_gpu_memory_size>},
    {"gpu_mem_to_cpu_mem", in_window<tve_texture_gpu_mem_to_cpu_mem>},
    {"gpu_memory_unload", in_window<tve_texture_unload_from_gpu_memory, result>},
    {"gpu_memory_upload", in_window<tve_texture_upload_to_gpu_memory, result>},
    {"get_size", entry<tve_texture_get_size>},
    {"get_num_mipmaps", entry<tve_texture_get_num_mipmaps>},
    {"get_texel_1d", in_window<tve_texture_get_texel_1d, param<4, Outs<4>>>},
    {"get_texel_2d", in_window<tve_texture_get_texel_2d, param<5, Outs<4>>>},
    {"get_texel_2d_array", in_window<tve_texture_get_texel_2d_array_v1, param<6, Outs<4>>>},
    {"get_texel_2d_array_v2", in_window<tve_texture_get_texel_2d_array_v2, param<5, Outs<4>>>},
    {"get_texel_2d_v2", in_window<tve_texture_get_texel_2d_v2, param<4, Outs<4>>>},
    {"image_bind", in_window<tve_texture_image_bind>},
    {"image_unbind", in_window<tve_texture_image_unbind>},
    {"inject_opacity_map", in_window<tve_texture_inject_opacity_map>},
    {"load_texture_2d_array_layer_from_file", in_window<tve_texture_load_texture_2d_array_layer_from_file, result>},
    {"rt_color_bind", entry<rt_color_bind>},
    {"rt_color_bind_v2", in_window<TVE_C_Texture_Activate_RT_Color>},
    {"rt_color_cubemap_bind", in_window<tve_texture_bind_rt_color_cubemap>},
    {"rt_depth_bind", in_window<TVE_C_Texture_Activate_RT_Depth>},
    {"rt_depth_cubemap_bind", in_window<tve_texture_bind_rt_depth_cubemap>},
    {"rt_rect_color_bind", in_window<TVE_C_Texture_Activate_Rect_RT_Color>},
    {"renderer_update", in_window<tve_texture_renderer_update>},
    {"renderer_update2d", in_window<tve_texture_renderer_update2d, result, sizes<5, 6>>},
    {"reset_texture_unit", in_window<TVE_C_Texture_ResetTextureUnit>},
    {"set_sampler_params", in_window<tve_texture_set_sampler_params>},
    {"set_current_image_codec", in_window<tve_texture_set_current_image_codec_name>},
    {"set_texel_1d", in_window<tve_texture_set_texel_1d, param<4, Ins<4>>>},
    {"set_texel_2d", in_window<tve_texture_set_texel_2d, param<5, Ins<4>>>},
    {"set_texel_2d_array", in_window<tve_texture_set_texel_2d_array_v1, param<6, Ins<4>>>},
    {"set_texel_2d_array_v2", in_window<tve_texture_set_texel_2d_array_v2, param<5, Ins<4>>>},
    {"set_texel_2d_v2", in_window<tve_texture_set_texel_2d_v2, param<4, Ins<4>>>},
    {"update_alpha_channel_binary", entry<update_alpha_channel_binary>},
    {"update_alpha_channel_smooth", in_window<tve_texture_update_alpha_channel_smooth>},
    {"update_gpu_memory_from_buffer", in_window<tve_texture_update_gpu_memory_from_buffer>},
    {"update_gpu_memory_from_file", in_window<tve_texture_update_gpu_memory_from_file>},
    {"upload_texture_2d_array", entry<upload_texture_2d_array, result>},
    {"write_to_file", entry<write_to_file>},
    {"write_to_file_v2", entry<write_to_file_v2>},
    {"write_to_file_v3", entry<write_to_file_v3>},
    {"write_to_file_v4", entry<write_to_file_v4>},
    {"write_to_file_v5", entry<write_to_file_v5>},
    {"_stop_dump_", _stop_dump_},
    {"create_from_zip_file_v2", entry<create_from_zip_file_v2>},
    {"video_stream_open", in_window<tve_video_stream_open>},
    {"video_stream_grab_frame", in_window<tve_video_stream_grab_frame, result>},
    {"video_stream_close", in_window<tve_video_stream_close>},
    {"video_get_duration", in_window<tve_video_get_duration>},
    {"video_get_framerate", in_window<tve_video_get_framerate>},
    {"video_time_to_frame", in_window<tve_video_convert_frame_time_to_frame_number>},
    {"video_seek_frame_time", in_window<tve_video_seek_frame_time>},
    {"video_seek_frame", in_window<tve_video_seek_frame>},
    {"set_current_image_codec_name", in_window<tve_texture_set_current_image_codec_name>},
    {"unbind", in_window<TVE_C_Texture_Deactivate>},
    {"share_texture_data", in_window<tve_texture_share_texture_data, result>},
    {"rt_color_unbind", entry<rt_unbind>},
    {"rt_depth_unbind", entry<rt_unbind>},
    {"heman_generate_color_gradient", body<heman_generate_color_gradient>},
    {"heman_generate_island_map", body<heman_generate_maps<tve_texture_heman_generate_island_map>>},
    {"heman_generate_planet_map", body<heman_generate_maps<tve_texture_heman_generate_planet_map>>},
    {"create_2d_array_v2", in_window<tve_texture_create_2d_array>},
    {"deactivate_rt_color", entry<rt_unbind>},
    {"deactivate_rt_depth", entry<rt_unbind>},
    {"d3d12_bind_root", in_window<tve_texture_d3d12_bind_root>},
    {"d3d12_create_from_file_v1", entry<create_from_file_v7>},
    {"d3d12_create_from_file_v2", entry<d3d12_create_from_file_v2>},
    {"create_from_dynlib", in_window<tve_texture_create_from_dynlib>},
    {"create_from_dynlib_v2", entry<create_from_dynlib_v2>},
    {"create_cube_from_dynlib", in_window<tve_texture_cube_create_from_dynlib, param<4, Ins<6>>>},
    {"create_from_file_v7", entry<create_from_file_v7>},
    {"create_from_file_v8", entry<create_from_file_v8>},
    {"activate", in_window<TVE_C_Texture_Activate>},
    {"activate_rt_color", entry<rt_color_bind>},
    {"activate_rect_rt_color", in_window<TVE_C_Texture_Activate_Rect_RT_Color>},
    {"activate_rt_depth", in_window<TVE_C_Texture_Activate_RT_Depth>},
    {"bind_rt_depth_cubemap", in_window<tve_texture_bind_rt_depth_cubemap>},
    {"bind_rt_color_cubemap", in_window<tve_texture_bind_rt_color_cubemap>},
    {"create", entry<create_2d>},
};

}  // namespace

const ScriptLibrary LuaLibTveTexture{"texture", kEntries};

}  // namespace tve
