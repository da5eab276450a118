#pragma once

#include <cstdint>

#include "core/runtime/plugin.h"

namespace tvc {

class TextureData;

/// The outside plug-in "ImageMagick" (PLUGIN_TYPE_OTHER). Operations give 1 or 0, and any text may be null. The order
/// of the operations is part of the plug-in ABI.
class ImageMagickPlugin : public Plugin {
 public:
  /// `description` holds 64 bytes.
  virtual int file_ping(const char* file, size_t* width, size_t* height, char* description) = 0;
  /// Any of the pointers may be null; `name` holds 128 bytes and `value` 256.
  virtual int file_exif_info(const char* file, size_t* num_properties, size_t index, char* name, char* value,
                             char* text_3, char* text_4, bool to_log) = 0;

  // From one file to another.
  virtual int file_convert(const char* source, const char* destination, bool option) = 0;
  virtual int file_resize(const char* source, const char* destination, size_t width, size_t height,
                          const char* filter) = 0;
  virtual int file_chop(const char* source, const char* destination, int64_t x, int64_t y, size_t width,
                        size_t height) = 0;
  virtual int file_crop(const char* source, const char* destination, int64_t x, int64_t y, size_t width,
                        size_t height) = 0;
  virtual int file_quantize(const char* source, const char* destination, size_t colors, const char* color_space,
                            size_t tree_depth, const char* dither) = 0;
  virtual int file_negate(const char* source, const char* destination, bool option) = 0;
  virtual int file_posterize(const char* source, const char* destination, size_t levels, const char* dither) = 0;
  virtual int file_blur(const char* source, const char* destination, double radius, double sigma) = 0;

  // On the image that the plug-in keeps for a texture. `constitute` makes it from the texture's pixels, the two
  // readers from a file, filling the pixels too; `update` copies it into the pixels, and `cleanup` drops it.
  virtual int texture_constitute(TextureData* texture) = 0;
  virtual bool texture_read(TextureData* texture, const char* file, int format) = 0;
  virtual bool texture_read_from_memory(TextureData* texture, const void* data, size_t size, int format) = 0;
  virtual int texture_write(TextureData* texture, const char* file) = 0;
  virtual int texture_update(TextureData* texture) = 0;
  virtual int texture_cleanup(TextureData* texture) = 0;
  virtual int texture_negate(TextureData* texture, bool option) = 0;
  virtual int texture_blur(TextureData* texture, double radius, double sigma) = 0;
  virtual int texture_quantize(TextureData* texture, size_t colors, const char* color_space, size_t tree_depth,
                               const char* dither) = 0;
  virtual int texture_posterize(TextureData* texture, size_t levels, const char* dither) = 0;
  virtual int texture_chop(TextureData* texture, int64_t x, int64_t y, size_t width, size_t height) = 0;
  virtual int texture_crop(TextureData* texture, int64_t x, int64_t y, size_t width, size_t height) = 0;
  virtual int texture_resize(TextureData* texture, size_t width, size_t height, const char* filter) = 0;
  virtual int texture_sepia(TextureData* texture, double threshold) = 0;
  virtual int texture_oil_paint(TextureData* texture, double radius, double sigma) = 0;
  virtual int texture_encipher(TextureData* texture, const char* passphrase) = 0;
  virtual int texture_decipher(TextureData* texture, const char* passphrase) = 0;
  virtual int texture_wave(TextureData* texture, double amplitude, double wave_length, const char* interpolation) = 0;
  virtual int texture_transpose(TextureData* texture) = 0;
  virtual int texture_swirl(TextureData* texture, double degrees, const char* interpolation) = 0;
  virtual int texture_spread(TextureData* texture, double radius, const char* interpolation) = 0;
  virtual int texture_solarize(TextureData* texture, double threshold) = 0;
  virtual int texture_sketch(TextureData* texture, double radius, double sigma, double angle) = 0;
  virtual int texture_motion_blur(TextureData* texture, double radius, double sigma, double angle) = 0;
  virtual int texture_label(TextureData* texture, const char* label) = 0;
  virtual int texture_gaussian_blur(TextureData* texture, double radius, double sigma) = 0;
  virtual int texture_flip(TextureData* texture) = 0;
  virtual int texture_flop(TextureData* texture) = 0;
  virtual int texture_enhance(TextureData* texture) = 0;
  virtual int texture_deskew(TextureData* texture, double threshold) = 0;
  virtual int texture_emboss(TextureData* texture, double radius, double sigma) = 0;
  virtual int texture_edge(TextureData* texture, double radius) = 0;
  virtual int texture_despeckle(TextureData* texture) = 0;
  virtual int texture_charcoal(TextureData* texture, double radius, double sigma) = 0;
  virtual int texture_auto_level(TextureData* texture) = 0;
  virtual int texture_add_noise(TextureData* texture, const char* noise, double attenuation) = 0;
  virtual int texture_sharpen(TextureData* texture, double radius, double sigma) = 0;
};

}  // namespace tvc
