#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "core/math/vec.h"
#include "core/node/resource.h"
#include "core/render/texture_data.h"

namespace tvc {

struct GpuRenderTarget;
class Renderer;

/// A GPU texture with a CPU copy of its pixels. Edits of the pixels reach the GPU at the next bind.
/// A null renderer, texture or image and a layer or face out of range give 0 and change nothing.
class Texture : public Resource {
 public:
  static constexpr NodeType kType = NodeType::kTexture;

  Texture();

  // The record

  /// Never null.
  TextureData* get_data_ptr() const { return data_.get(); }
  /// Both let go of the record and continue with a fresh one. The last texture to let go of a record unloads it.
  int init_texture_data(Renderer* renderer);
  int cleanup_texture_data(Renderer* renderer) { return init_texture_data(renderer); }
  /// Lets go of the record and uses that of `other`: one set of pixels, one GPU texture.
  int share_texture_data(Renderer* renderer, Texture* other);

  void set_filename(const char* filename) { data_->set_texture_filename(filename); }
  const char* get_filename() const { return data_->get_texture_filename(); }
  void set_audio_video_block_id(int id) { audio_video_block_id_ = id; }
  int get_audio_video_block_id() const { return audio_video_block_id_; }

  // CPU storage: zeroed pixels or, without `allocate`, only their size and format

  int create_1d(std::size_t width, PIXEL_FORMAT format, bool allocate);
  int create_2d(std::size_t width, std::size_t height, PIXEL_FORMAT format, bool allocate);
  int create_2d_rectangle(std::size_t width, std::size_t height, PIXEL_FORMAT format, bool allocate);
  int create_2d_array(std::size_t width, std::size_t height, std::size_t layers, PIXEL_FORMAT format, bool allocate);
  int create_cubemap(std::size_t size, PIXEL_FORMAT format, bool allocate);
  /// Copies an image, or takes it over.
  int load_from_image(Image* image);
  int take_image(Image&& image);
  /// 0 for an image that is not square, or differs in size or pixel size from the other faces.
  int load_cubemap_face_image(CUBEMAP_FACE face, Image* image);

  TEXTURE_TYPE get_type() const { return data_->type; }
  std::size_t get_width() const { return data_->get_width(); }
  std::size_t get_height() const { return data_->get_height(); }
  std::size_t get_depth() const { return data_->get_depth(); }
  std::size_t get_cubemap_size() const { return data_->get_cubemap_size(); }
  PIXEL_FORMAT get_pixel_format() const { return data_->get_pixel_format(); }
  Image* get_image_ptr() { return &data_->image; }
  Image* get_cubemap_image_ptr(CUBEMAP_FACE face) { return data_->get_face(face); }
  unsigned char* get_pixmap_u8_ptr() { return data_->get_pixmap_u8_ptr(); }
  float* get_pixmap_f32_ptr() { return data_->get_pixmap_f32_ptr(); }
  /// The pixels stay the caller's.
  void set_pixmap_u8_ptr(unsigned char* pixels) { data_->set_pixmap_u8_ptr(pixels); }
  void set_pixmap_f32_ptr(float* pixels) { data_->set_pixmap_f32_ptr(pixels); }

  // Edits; Image describes each

  int update_pixel_format(PIXEL_FORMAT format);
  /// `update_gpu` becomes the pending state, so false also withdraws earlier edits' update.
  int flip_horizontal(bool update_gpu);
  int flip_vertical(bool update_gpu);
  int fill_with_noise(std::size_t count, const vec4& base_color, const vec4& noise_color, unsigned seed);
  int inject_opacity_map_to_alpha_channel(Texture* opacity_map);
  int update_alpha_channel_smooth(float threshold);
  int update_alpha_channel_binary(const vec4& key, float threshold);

  int set_texel_1d(std::size_t x, const vec4& color);
  int set_texel_1d_v2(std::size_t x, const float* color);
  int get_texel_1d(std::size_t x, float* color);
  int set_texel_2d(std::size_t x, std::size_t y, const vec4& color);
  int set_texel_2d_v2(std::size_t x, std::size_t y, const float* color);
  int set_texel_2d_v3(std::size_t index, const float* color);
  int get_texel_2d_v1(std::size_t index, float* color);
  int get_texel_2d_v2(std::size_t x, std::size_t y, float* color);
  int set_texel_2d_array_v1(std::size_t layer, std::size_t x, std::size_t y, const vec4& color);
  int set_texel_2d_array_v2(std::size_t layer, std::size_t x, std::size_t y, const float* color);
  int set_texel_2d_array_v3(std::size_t layer, std::size_t index, const float* color);
  int get_texel_2d_array_v1(std::size_t layer, std::size_t index, float* color);
  int get_texel_2d_array_v2(std::size_t layer, std::size_t x, std::size_t y, float* color);

  int update_pixmap_rgb_u8(const void* pixels);
  int update_pixmap_rgba_u8(const void* pixels);
  int update_pixmap_r_u8(const void* pixels);
  int update_pixmap_rgb_f32(const void* pixels);
  int update_pixmap_rgba_f32(const void* pixels);
  int update_pixmap_r_f32(const void* pixels);
  int update_pixmap_rgb_u8_2d_array(std::size_t layer, const void* pixels);
  int update_pixmap_rgba_u8_2d_array(std::size_t layer, const void* pixels);
  int update_pixmap_r_u8_2d_array(std::size_t layer, const void* pixels);
  int update_pixmap_rgb_f32_2d_array(std::size_t layer, const void* pixels);
  int update_pixmap_rgba_f32_2d_array(std::size_t layer, const void* pixels);
  int update_pixmap_r_f32_2d_array(std::size_t layer, const void* pixels);

  // The GPU copy

  /// Creates the GPU texture. `d3d12_flag` reaches only a Direct3D 12 renderer.
  int upload(Renderer* renderer, std::size_t unit, bool d3d12_flag);
  int unload(Renderer* renderer);
  /// Sends the CPU pixels to the existing GPU texture.
  int gpu_memory_update(Renderer* renderer);
  /// Binds the texture and sends pending edits.
  int bind(Renderer* renderer, std::size_t unit);
  int activate(Renderer* renderer, std::size_t unit) { return bind(renderer, unit); }
  int unbind(Renderer* renderer, std::size_t unit);
  int image_bind(Renderer* renderer, std::size_t unit, DATA_ACCESS_TYPE access);
  int image_unbind(Renderer* renderer, std::size_t unit);
  bool is_loaded_in_gpu_memory() const { return data_->loaded_in_gpu; }
  std::size_t get_gpu_memory_size() const { return data_->gpu_memory_size; }
  std::size_t get_gpu_memory_size_compressed() const { return data_->gpu_memory_size_compressed; }

  /// Stored, and applied at once when there is a renderer.
  void set_filtering_mode(Renderer* renderer, SAMPLER_FILTERING_MODE mode);
  void set_addressing_mode(Renderer* renderer, SAMPLER_ADDRESSING_MODE mode);
  void set_anisotropy(Renderer* renderer, float anisotropy);
  SAMPLER_FILTERING_MODE get_filtering_mode() const { return data_->filtering_mode; }
  SAMPLER_ADDRESSING_MODE get_addressing_mode() const { return data_->addressing_mode; }
  float get_anisotropy() const { return data_->anisotropy; }

  /// Mipmaps and compression take effect at the next upload.
  void gen_mipmaps(bool state) { data_->generate_mipmaps = state; }
  void set_mipmap_levels(int base, int max);
  int get_mipmap_base_level() const { return data_->mipmap_base_level; }
  int get_mipmap_max_level() const { return data_->mipmap_max_level; }
  int get_max_number_of_mipmaps() const { return data_->get_max_number_of_mipmaps(); }
  void set_gpu_compression_state(bool state) { data_->gpu_compression = state; }
  bool get_gpu_compression_state() const { return data_->gpu_compression; }
  /// Keeps 31 characters. A name that is not empty also turns compression on.
  int set_compression_format(const char* name);
  const char* get_compression_format() const { return data_->compression_format.c_str(); }

  // Render targets and the frame buffer

  /// Make the texture stand for an attachment, which stays the target's. The first two are for OpenGL only.
  int init_color_texture_from_render_target(GpuRenderTarget* target, std::size_t index);
  int init_depth_texture_from_render_target(GpuRenderTarget* target);
  int init_color_texture_from_render_target_v2(Renderer* renderer, GpuRenderTarget* target, std::size_t index);
  int init_depth_texture_from_render_target_v2(Renderer* renderer, GpuRenderTarget* target);
  /// Read the first colour attachment into the CPU image, which takes its size. 0 for a target of another format.
  int update_pixmap_rgb_u8_from_render_target(Renderer* renderer, GpuRenderTarget* target, std::size_t index);
  int update_pixmap_rgba_u8_from_render_target(Renderer* renderer, GpuRenderTarget* target, std::size_t index);
  /// Borrows the renderer's own copy of the pixels instead.
  int update_pixmap_rgba_u8_from_render_target_v2(Renderer* renderer, GpuRenderTarget* target, std::size_t index);
  int update_pixmap_rgba_u8_from_framebuffer(Renderer* renderer);

  void set_name(const char* name) override;
  int get_renderer_id() const override { return data_->renderer_id; }
  int _init(Renderer* renderer) override;
  int _cleanup(Renderer* renderer) override;

 private:
  int _set_texture_data(Renderer* renderer, std::shared_ptr<TextureData> data);
  int create_image(TEXTURE_TYPE type, std::size_t width, std::size_t height, PIXEL_FORMAT format, bool allocate);
  /// Passes on the result of an edit, and marks an update when it succeeded.
  int edited(int result);
  /// Likewise for new pixels, which the GPU texture may be too small for.
  int replaced(int result);
  int reload(Renderer* renderer);

  std::shared_ptr<TextureData> data_;
  /// Where the texture was last bound, and so where a reload puts it. Windows that share the texture bind it on
  /// their own threads.
  std::atomic<std::size_t> last_unit_ = 0;
  int audio_video_block_id_ = 0;
};

}  // namespace tvc
