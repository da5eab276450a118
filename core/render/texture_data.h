#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/image/image.h"
#include "core/render/renderer_types.h"

namespace tvc {

enum TEXTURE_TYPE : int {
  TEXTURE_TYPE_1D = 1,
  TEXTURE_TYPE_2D = 2,
  TEXTURE_TYPE_3D = 3,
  TEXTURE_TYPE_CUBE = 4,
  TEXTURE_TYPE_2D_MULTISAMPLE = 5,
  TEXTURE_TYPE_2D_RECTANGLE = 6,
  TEXTURE_TYPE_2D_ARRAY = 7,
};

inline constexpr std::size_t kNumCubemapFaces = 6;

/// The pixels, sampler settings and GPU bookkeeping of a texture: the record that renderers read and write, and
/// that several Texture objects may share.
///
/// Windows that share objects bind a texture on their own threads, while a script of either may edit its pixels. The
/// two marks that an edit sets and a bind takes, `update_pending` and `reload_requested`, are atomic, and a bind or
/// an update clears `update_pending` by an acquiring exchange before it sends the pixels, so that it sends at least
/// what the edits whose mark it took wrote, and an edit made meanwhile is sent by the next bind, on whichever
/// thread. The rest is written by the thread that loads the texture, before other windows draw with it; an edit's
/// pixels may reach a bind on another thread half written, until the next bind sends them whole.
class TextureData {
 public:
  TextureData();
  TextureData(const TextureData&) = delete;
  TextureData& operator=(const TextureData&) = delete;

  /// Frees all CPU pixels, the layers and the file name.
  void cleanup();

  /// Keeps 127 characters; a null name changes only the id.
  void set_texture_name_and_id(const char* name, int id);
  const char* get_texture_name() const { return name_.c_str(); }
  int get_texture_id() const { return texture_id_; }
  /// A null or empty name is ignored; the getter gives null while there is none.
  void set_texture_filename(const char* filename);
  const char* get_texture_filename() const { return filename_.empty() ? nullptr : filename_.c_str(); }

  // Size and pixels are those of layer 0 when there are layers, else of `image`.
  std::size_t get_width() const;
  std::size_t get_height() const;
  std::size_t get_depth() const;
  int get_bytes_per_pixel() const;
  unsigned char* get_pixmap_u8_ptr();
  float* get_pixmap_f32_ptr();
  /// The bytes or the floats, whichever the pixel format uses; null without pixels.
  void* get_pixmap_ptr();
  void* get_layer_pixmap_ptr(std::size_t layer);
  void* get_face_pixmap_ptr(std::size_t face);
  /// Lend the caller's pixels to `image`.
  void set_pixmap_u8_ptr(unsigned char* pixels);
  void set_pixmap_f32_ptr(float* pixels);

  std::size_t get_num_layers() const { return layers.size(); }
  /// Null when out of range.
  Image* get_layer(std::size_t layer) { return layer < layers.size() ? &layers[layer] : nullptr; }
  Image* get_face(std::size_t face) { return face < faces.size() ? &faces[face] : nullptr; }
  /// The width of face 0.
  std::size_t get_cubemap_size() const;
  /// Of layer 0, of a cube map's face 0, or of `image`.
  PIXEL_FORMAT get_pixel_format() const;
  /// Converts the faces, the layers or the image.
  int update_pixel_format(PIXEL_FORMAT format);
  /// Levels down to 1 x 1, the full size included.
  int get_max_number_of_mipmaps() const;

  /// Adopts an existing OpenGL texture, whose pixels need no update.
  void set_opengl_texture_id(unsigned name) {
    gl_texture = name;
    update_pending = false;
  }
  unsigned get_opengl_texture_id() const { return gl_texture; }
  /// Whether the S3TC and RGTC names of `compression_format` are allowed.
  void set_s3tc_compression_state(bool state) { s3tc_compression_ = state; }
  bool get_s3tc_compression_state() const { return s3tc_compression_; }

  const int unique_id;
  TEXTURE_TYPE type = TEXTURE_TYPE_2D;
  Image image;                                ///< 1D, 2D and rectangle textures.
  std::array<Image, kNumCubemapFaces> faces;  ///< Cube maps, by CUBEMAP_FACE.
  std::vector<Image> layers;                  ///< 2D arrays.

  bool loaded_in_gpu = false;
  std::atomic<bool> update_pending = true;     ///< The CPU pixels have changed; the next bind sends them.
  std::atomic<bool> reload_requested = false;  ///< The next bind unloads the texture and loads it again.
  /// The GPU texture is a render target's attachment. Unloading only forgets it, and clears this flag.
  bool borrowed_from_render_target = false;

  bool generate_mipmaps = true;
  int mipmap_base_level = 0;
  int mipmap_max_level = -1;  ///< -1 for all levels.
  SAMPLER_FILTERING_MODE filtering_mode = SAMPLER_FILTERING_LINEAR;
  SAMPLER_ADDRESSING_MODE addressing_mode = SAMPLER_ADDRESSING_REPEAT;
  float anisotropy = 1.0f;
  bool gpu_compression = false;
  std::string compression_format;  ///< "RGBA_S3TC_DXT5" and the like; empty for the pixel format's generic one.
  bool use_pixel_buffer = false;   ///< Upload through a pixel-unpack buffer.
  unsigned image_bind_level = 0;   ///< The mipmap level that image_bind exposes.

  /// Plug-in id of the renderer that loaded the texture. Atomic, as a window that ends asks every texture whether it is
  /// its own, while another window may load one again.
  std::atomic<int> renderer_id = 0;
  unsigned gl_texture = 0;
  unsigned gl_pixel_buffer = 0;
  std::uint64_t bindless_handle = 0;
  std::size_t gpu_memory_size = 0;
  std::size_t gpu_memory_size_compressed = 0;
  /// The renderer's own state for this texture. Where it is set, its address is the texture's handle for the UI.
  std::unique_ptr<BackendData> backend;

 private:
  Image& first_image() { return layers.empty() ? image : layers[0]; }
  const Image& first_image() const { return layers.empty() ? image : layers[0]; }

  std::string name_;
  int texture_id_ = 0;
  std::string filename_;
  bool s3tc_compression_ = true;
};

}  // namespace tvc
