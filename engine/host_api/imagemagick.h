#pragma once

// Image processing through the outside plug-in "ImageMagick", which every function loads.

#include <cstddef>
#include <cstdint>

namespace tvc {
class Plugin;
}

/// The plug-in; null when it is absent.
tvc::Plugin* tve_imagemagick_get_plugin();

/// Whether the plug-in can be loaded.
int tve_imagemagick_load_plugin();

/// Gets an image file's size and a description of at most 63 characters.
int tve_imagemagick_file_ping(const char* file, size_t* width, size_t* height, char* description);

/// Counts a file's EXIF properties, gets one of them (127 and 255 characters at most), or logs them all.
int tve_imagemagick_file_exif_info(const char* file, size_t* num_properties, size_t index, char* name, char* value,
                                   char* text_3, char* text_4, bool to_log);

/// Writes a changed copy of an image file.
int tve_imagemagick_file_convert(const char* source, const char* destination, bool option);
int tve_imagemagick_file_resize(const char* source, const char* destination, size_t width, size_t height,
                                const char* filter);
int tve_imagemagick_file_chop(const char* source, const char* destination, int64_t x, int64_t y, size_t width,
                              size_t height);
int tve_imagemagick_file_crop(const char* source, const char* destination, int64_t x, int64_t y, size_t width,
                              size_t height);
int tve_imagemagick_file_quantize(const char* source, const char* destination, size_t colors, const char* color_space,
                                  size_t tree_depth, const char* dither);
int tve_imagemagick_file_negate(const char* source, const char* destination, bool option);
int tve_imagemagick_file_posterize(const char* source, const char* destination, size_t levels, const char* dither);
int tve_imagemagick_file_blur(const char* source, const char* destination, double radius, double sigma);

/// Creates a texture from an image that the plug-in decodes. `free_image` drops the pixels after the upload. A failure
/// leaves no texture, and a buffer stays the caller's.
int tve_imagemagick_texture_create_from_file(int window, int* texture, const char* file, int format, bool mipmaps,
                                             bool free_image, bool upload);
int tve_imagemagick_texture_create_from_zip_file(int window, int* texture, const char* zip, const char* file,
                                                 int format, bool mipmaps, bool free_image, bool upload);
int tve_imagemagick_texture_create_from_buffer(int window, int* texture, const void* data, size_t size, int format,
                                               bool mipmaps, bool free_image, bool upload);

/// Makes the plug-in's image of a texture from its pixels.
int tve_imagemagick_texture_constitute(int window, int texture);

/// Reads or writes the plug-in's image of a texture.
int tve_imagemagick_texture_read(int window, int texture, const char* file, int format);
int tve_imagemagick_texture_write(int window, int texture, const char* file);

/// Copies the plug-in's image into the texture's pixels, which are then ready to be uploaded.
int tve_imagemagick_texture_update(int window, int texture);

/// Drops the plug-in's image of a texture.
int tve_imagemagick_texture_cleanup(int window, int texture);

/// Applies an effect to the plug-in's image of a texture.
int tve_imagemagick_texture_negate(int window, int texture, bool option);
int tve_imagemagick_texture_blur(int window, int texture, double radius, double sigma);
int tve_imagemagick_texture_quantize(int window, int texture, size_t colors, const char* color_space, size_t tree_depth,
                                     const char* dither);
int tve_imagemagick_texture_posterize(int window, int texture, size_t levels, const char* dither);
int tve_imagemagick_texture_chop(int window, int texture, int64_t x, int64_t y, size_t width, size_t height);
int tve_imagemagick_texture_crop(int window, int texture, int64_t x, int64_t y, size_t width, size_t height);
int tve_imagemagick_texture_resize(int window, int texture, size_t width, size_t height, const char* filter);
int tve_imagemagick_texture_sepia(int window, int texture, double threshold);
int tve_imagemagick_texture_oil_paint(int window, int texture, double radius, double sigma);
int tve_imagemagick_texture_encipher(int window, int texture, const char* passphrase);
int tve_imagemagick_texture_decipher(int window, int texture, const char* passphrase);
int tve_imagemagick_texture_wave(int window, int texture, double amplitude, double wave_length,
                                 const char* interpolation);
int tve_imagemagick_texture_transpose(int window, int texture);
int tve_imagemagick_texture_swirl(int window, int texture, double degrees, const char* interpolation);
int tve_imagemagick_texture_spread(int window, int texture, double radius, const char* interpolation);
int tve_imagemagick_texture_solarize(int window, int texture, double threshold);
int tve_imagemagick_texture_sketch(int window, int texture, double radius, double sigma, double angle);
int tve_imagemagick_texture_motion_blur(int window, int texture, double radius, double sigma, double angle);
int tve_imagemagick_texture_label(int window, int texture, const char* label);
int tve_imagemagick_texture_gaussian_blur(int window, int texture, double radius, double sigma);
int tve_imagemagick_texture_flip(int window, int texture);
int tve_imagemagick_texture_flop(int window, int texture);
int tve_imagemagick_texture_enhance(int window, int texture);
int tve_imagemagick_texture_deskew(int window, int texture, double threshold);
int tve_imagemagick_texture_emboss(int window, int texture, double radius, double sigma);
int tve_imagemagick_texture_edge(int window, int texture, double radius);
int tve_imagemagick_texture_despeckle(int window, int texture);
int tve_imagemagick_texture_charcoal(int window, int texture, double radius, double sigma);
int tve_imagemagick_texture_auto_level(int window, int texture);
int tve_imagemagick_texture_add_noise(int window, int texture, const char* noise, double attenuation);
int tve_imagemagick_texture_sharpen(int window, int texture, double radius, double sigma);
