#pragma once

#include "core/image/image_codec.h"

namespace tvc {

/// The codec "stb": reads the common raster formats (PNG through libpng, JPEG through libjpeg, binary Portable Maps
/// itself, the others through stb_image), and writes JPEG, PNG, BMP and TGA. It logs nothing: a file that it refuses
/// leaves the reason in `image_refusal()`. BGR and BGRA are decoded as RGB, and written with their bytes as they are.
class ImageCodecStb : public ImageCodec {
 public:
  ImageCodecStb();

  int load_image_from_file(Image* image, const char* path, bool flip, PIXEL_FORMAT format) override;
  int load_image_from_memory(Image* image, const unsigned char* data, std::size_t size, bool flip,
                             PIXEL_FORMAT format) override;
  int load_hdr_image_from_file(Image* image, const char* path, bool flip, PIXEL_FORMAT format) override;
  int load_hdr_image_from_memory(Image* image, const unsigned char* data, std::size_t size, bool flip,
                                 PIXEL_FORMAT format) override;
  /// Float images of three or four channels are converted to bytes.
  int save_image_to_file(Image* image, const char* path, const char* type, const char* options) override;
  int free_image_resources(Image* image) override;

  /// Writes JPEG whatever the type.
  int save_image_to_file_tmp(Image* image, const char* path, const char* type, const char* options);
};

/// The codec "tinyexr", named so since scripts choose it by that name: reads OpenEXR files through the OpenEXR library,
/// from a file or from its bytes, always as PIXEL_FORMAT_RGBA_F32 (the colours of the first image part), and does
/// nothing else. It logs only the size of a file that it loads: an OpenEXR file that it refuses leaves the reason in
/// `image_refusal()`, and other files leave none.
class ImageCodecTinyEXR : public ImageCodec {
 public:
  ImageCodecTinyEXR();

  int load_image_from_file(Image* image, const char* path, bool flip, PIXEL_FORMAT format) override;
  int load_image_from_memory(Image* image, const unsigned char* data, std::size_t size, bool flip,
                             PIXEL_FORMAT format) override;
  /// Loads nothing: the other loaders give every OpenEXR image as RGBA floats. An OpenEXR file leaves a reason that
  /// says so.
  int load_hdr_image_from_file(Image* image, const char* path, bool flip, PIXEL_FORMAT format) override;
  int load_hdr_image_from_memory(Image* image, const unsigned char* data, std::size_t size, bool flip,
                                 PIXEL_FORMAT format) override;
  int save_image_to_file(Image*, const char*, const char*, const char*) override { return 0; }
  int free_image_resources(Image*) override { return 1; }
};

}  // namespace tvc
