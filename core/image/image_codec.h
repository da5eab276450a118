#pragma once

#include <cstddef>
#include <string>

#include "core/image/pixel_format.h"
#include "core/runtime/plugin.h"

namespace tvc {

class Image;

/// A plug-in that reads and writes image files. Operations return 1 or 0; a load that fails leaves the image
/// as it was. `format` is a wish: look at the image for what it got. The built-in codecs ignore `flip`.
class ImageCodec : public Plugin {
 public:
  ImageCodec() { set_type(PLUGIN_TYPE_IMAGE_CODEC); }

  virtual int load_image_from_file(Image* image, const char* path, bool flip, PIXEL_FORMAT format) = 0;
  virtual int load_image_from_memory(Image* image, const unsigned char* data, std::size_t size, bool flip,
                                     PIXEL_FORMAT format) = 0;
  /// Always decodes to floats.
  virtual int load_hdr_image_from_file(Image* image, const char* path, bool flip, PIXEL_FORMAT format) = 0;
  virtual int load_hdr_image_from_memory(Image* image, const unsigned char* data, std::size_t size, bool flip,
                                         PIXEL_FORMAT format) = 0;
  /// `type` is "jpg" (also when null or empty), "png", "bmp" or "tga"; `options` is "quality_10" to
  /// "quality_100" in steps of ten, and anything else means 90.
  virtual int save_image_to_file(Image* image, const char* path, const char* type, const char* options) = 0;
  /// Releases the image's codec pixels.
  virtual int free_image_resources(Image* image) = 0;
};

/// Why the last load on this thread was refused, for the lines that name the file, or "". A codec that can tell sets
/// it when it fails; the texture manager empties it before each load.
void set_image_refusal(std::string reason);
/// Sets the reason and gives 0, a codec's result for a file that it refuses.
int refuse_image(std::string reason);
const std::string& image_refusal();
/// ": " and the reason, or "" when there is none.
std::string image_refusal_suffix();

/// While it lives, the codecs on this thread refuse an image wider or higher than `largest` pixels from its header
/// alone, before anything is decoded. `limit` names that bound in the refusal, such as "GL_MAX_TEXTURE_SIZE"; a
/// `largest` of 0 sets none. Bounds nest: the one made last holds until it goes.
class ImageSideBound {
 public:
  ImageSideBound(std::size_t largest, std::string limit);
  ~ImageSideBound();
  ImageSideBound(const ImageSideBound&) = delete;
  ImageSideBound& operator=(const ImageSideBound&) = delete;

 private:
  const ImageSideBound* outer_;
  std::size_t largest_;
  std::string limit_;
  friend std::string image_side_fault(std::size_t width, std::size_t height);
  friend std::size_t image_side_bound();
};

/// The widest and highest image that the bound on this thread takes, or 0 when there is none.
std::size_t image_side_bound();

/// Why the bound on this thread refuses an image of `width` x `height` pixels, or "" when it takes it (or there is
/// none). For the codecs, as soon as they know the size.
std::string image_side_fault(std::size_t width, std::size_t height);

}  // namespace tvc
