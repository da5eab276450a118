#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "core/node/resource_mgr.h"
#include "core/render/texture.h"
#include "core/runtime/bytes.h"

namespace tvc {

class ImageCodec;

/// The process-wide keeper of textures and image codecs: where image files become textures and screenshots files.
///
/// Loading and writing try the current codec and then "stb". A load that fails gives 0, logs the cause and leaves
/// the pixels as they were; a create_ operation that loads then gives null. Created textures belong to the manager.
class TextureMgr : public ResourceMgr {
 public:
  static TextureMgr* get();
  ~TextureMgr() override;

  /// Saves the screenshots that still wait, releases the renderer's textures and forgets the codecs.
  bool stop(Renderer* renderer) override;

  // Codecs

  void set_current_image_codec_name(const char* name);
  const char* get_current_image_codec_name() const;
  int register_image_codec_plugin(ImageCodec* codec);
  int unregister_image_codec_plugin(ImageCodec* codec);
  /// Registers every codec that the plug-in manager holds, and gives their number.
  int register_all_image_codec_plugins();
  int unregister_all_image_codec_plugins();

  // The largest textures that the running renderers take. Every image decoded here is held to them from its header,
  // before it is decoded: the smallest that any running renderer told, 2D images to the 2D bound and cube faces to the
  // cube bound. Where a running renderer takes no cube textures, a cube map is refused before any face is decoded.

  /// The largest side of one kind of texture, in texels, and the name of that limit in the renderer's API (static
  /// text, such as "GL_MAX_TEXTURE_SIZE"). 0 texels sets no bound.
  struct SideLimit {
    std::size_t texels = 0;
    const char* name = "";
  };
  struct TextureLimits {
    SideLimit side_2d, side_cube;
    bool cube_maps = true;  ///< Whether cube textures are taken at all.
  };
  /// A renderer tells the limits of each device that it starts; of several, the smallest hold. They are forgotten
  /// when the renderer goes (or is stopped, with forget_texture_limits).
  void set_texture_limits(const Renderer* renderer, const TextureLimits& limits);
  void forget_texture_limits(const Renderer* renderer);
  /// The smallest bounds of all the running renderers; none without one.
  TextureLimits get_texture_limits() const;

  // Empty textures; each is given even when its storage could not be had

  Texture* create_texture();
  Texture* create_texture_1d(std::size_t width, PIXEL_FORMAT format, bool allocate);
  Texture* create_texture_2d(std::size_t width, std::size_t height, PIXEL_FORMAT format, bool allocate);
  Texture* create_texture_2d_rectangle(std::size_t width, std::size_t height, PIXEL_FORMAT format, bool allocate);
  Texture* create_texture_cube(std::size_t size, PIXEL_FORMAT format, bool allocate);
  Texture* create_texture_2d_array(std::size_t width, std::size_t height, std::size_t layers, PIXEL_FORMAT format,
                                   bool allocate);
  Texture* create_color_texture_from_render_target(GpuRenderTarget* target, std::size_t index);
  Texture* create_depth_texture_from_render_target(GpuRenderTarget* target);

  int add_texture(Texture* texture);
  /// Releases a texture that only the manager holds; otherwise gives the number of its references.
  int release_texture(Renderer* renderer, Texture* texture, Thread* thread);
  int release_all_textures(Renderer* renderer, Thread* thread);
  /// Drops the CPU pixels of the image or the layers, for a texture that lives on the GPU.
  int free_image_resource(Texture* texture);

  // 2D textures

  int load_image_from_file(Texture* texture, const char* path, bool flip, PIXEL_FORMAT format);
  int load_hdr_image_from_file(Texture* texture, const char* path, bool flip, PIXEL_FORMAT format);
  int load_texture_2d_from_file(Texture* texture, const char* path, bool flip, PIXEL_FORMAT format);
  int load_hdr_texture_2d_from_file(Texture* texture, const char* path, bool flip, PIXEL_FORMAT format);
  int load_texture_2d_from_memory(Texture* texture, const unsigned char* bytes, std::size_t size, bool flip,
                                  PIXEL_FORMAT format);
  int load_hdr_texture_2d_from_memory(Texture* texture, const unsigned char* bytes, std::size_t size, bool flip,
                                      PIXEL_FORMAT format);
  int load_texture_2d_from_raw_memory(Texture* texture, const unsigned char* pixels, std::size_t width,
                                      std::size_t height, PIXEL_FORMAT format);
  /// A one-channel atlas of the characters 0 to 254.
  int load_texture_2d_from_truetype_file(Texture* texture, const char* path, float pixel_height, std::size_t width,
                                         std::size_t height);
  /// The same from a font file's bytes; `name` is what the log calls them. With `refusal`, the reason for a font that
  /// is refused goes there instead of the log, for a caller that names the texture itself.
  int load_texture_2d_from_truetype_memory(Texture* texture, ByteView font, const char* name, float pixel_height,
                                           std::size_t width, std::size_t height, std::string* refusal = nullptr);
  Texture* create_texture_2d_from_file(const char* path, bool flip, PIXEL_FORMAT format);
  Texture* create_texture_2d_from_memory(const unsigned char* bytes, std::size_t size, bool flip, PIXEL_FORMAT format);
  Texture* create_texture_2d_from_raw_memory(const unsigned char* pixels, std::size_t width, std::size_t height,
                                             PIXEL_FORMAT format);
  Texture* create_texture_from_truetype_file(const char* path, float pixel_height, std::size_t width,
                                             std::size_t height);
  /// Replaces the GPU pixels of a loaded texture; its CPU pixels stay.
  int update_gpu_memory_from_file(Renderer* renderer, Texture* texture, const char* path, bool flip,
                                  PIXEL_FORMAT format);
  /// The same from an image file's bytes; `name` names them in the log.
  int update_gpu_memory_from_memory(Renderer* renderer, Texture* texture, const unsigned char* bytes, std::size_t size,
                                    const char* name, bool flip, PIXEL_FORMAT format);

  // Array layers. An image is converted to the layer's format and must have its size.

  int load_texture_2d_array_layer_from_file(Texture* texture, std::size_t layer, const char* path, bool flip);
  /// The same from an image file's bytes; `name` names them in a message.
  int load_texture_2d_array_layer_from_memory(Texture* texture, std::size_t layer, ByteView bytes, const char* name,
                                              bool flip);
  int load_texture_2d_array_layer_from_raw_memory(Texture* texture, std::size_t layer, const unsigned char* pixels);

  // Cube maps: six square RGB faces of one size, in CUBEMAP_FACE order. Loading stops at the first that fails.

  int load_cubemap_face_from_file(Texture* texture, CUBEMAP_FACE face, const char* path, bool flip);
  int load_cubemap_face_from_memory(Texture* texture, CUBEMAP_FACE face, const unsigned char* bytes, std::size_t size,
                                    bool flip);
  int load_texture_cube_from_files(Texture* texture, const char* const* paths, bool flip);
  int load_texture_cube_from_files(Texture* texture, const char* pos_x, const char* neg_x, const char* pos_y,
                                   const char* neg_y, const char* pos_z, const char* neg_z, bool flip);
  int load_texture_cube_from_memory(Texture* texture, const unsigned char* const* buffers, const std::size_t* sizes,
                                    bool flip);
  Texture* create_texture_cube_from_files(const char* const* paths, bool flip);
  Texture* create_texture_cube_from_memory(const unsigned char* const* buffers, const std::size_t* sizes, bool flip);

  // Textures that several users of one file share. A file is loaded once while a user holds its texture: `key` tells
  // the file (where it was read) and the options that change its texture. A texture that is gone, or that only this
  // manager's list still holds, is found no more.

  /// The held texture of `key`, or null.
  Texture* find_shared_texture(const std::string& key) const;
  void share_texture(const std::string& key, const Texture& texture);

  // Writing. `type` ("png", "jpg" ...) and `options` ("quality_90" ...) are the codec's.

  int write_texture_2d_to_file(Texture* texture, const char* path, const char* type, const char* options);
  int write_image_to_file(Image* image, const char* path, const char* type, const char* options);

  // Screenshots of the colour buffer

  int do_screenshot(Renderer* renderer, const char* path, bool flip, const char* type, const char* options);
  int do_screenshot_v2(Renderer* renderer, const char* path, int x, int y, int width, int height, bool flip,
                       const char* type, const char* options);
  /// With the named codec only; flips only for "stb".
  int do_screenshot_v3(Renderer* renderer, const char* codec_name, const char* path, int x, int y, int width,
                       int height, bool flip, const char* type, const char* options);
  /// Reads the pixels now and leaves the file to the saving thread; waits only while that is far behind. A null
  /// type or options repeats the last ones given.
  int do_screenshot_v4(Renderer* renderer, const char* codec_name, const char* path, int x, int y, int width,
                       int height, bool flip, const char* type, const char* options);
  /// Attempts of the saving thread, and screenshots that wait. After a stop: those of the run that it ended.
  std::size_t screenshot_get_num_image_saved() const;
  std::size_t screenshot_get_image_queue_size() const;
  void screenshot_reset_num_image_saved_counter();
  /// End the saving thread and discard what still waits.
  int screenshot_stop_image_saving_thread();
  void stop_save_image_thread();

 private:
  struct TextureMgrData;

  TextureMgr();
  /// Gives a texture that loaded; releases one that did not.
  Texture* keep_if(int loaded, Texture* texture);
  /// Gives a decoded image to a texture and lists the texture.
  int adopt(Texture* texture, std::optional<Image> image);

  std::unique_ptr<TextureMgrData> data_;
};

}  // namespace tvc
