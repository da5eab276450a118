#pragma once

// The CPU image of a texture. Edits reach the GPU at the next bind.
//
// A texel is four floats. Those of byte formats are written as 0 to 255 and read as 0 to 1. A texel's index is
// x + y * width, so an x past the width runs on into the next row; past the last texel a function gives 0.

#include <cstddef>

namespace tvc {
class Texture;
}

/// Writes a texel: as 0 to 255 for byte formats, in the order of the texture's bytes, so that the first value of a BGR
/// or BGRA texel is its blue. A texture of format 7 (one 32-bit float) is left as it is.
int tve_texture_set_texel_1d(int window, int texture, size_t x, const float* rgba);
int tve_texture_set_texel_2d(int window, int texture, size_t x, size_t y, const float* rgba);
int tve_texture_set_texel_2d_v2(int window, int texture, size_t index, const float* rgba);
int tve_texture_set_texel_2d_array_v1(int window, int texture, size_t x, size_t y, size_t layer, const float* rgba);
int tve_texture_set_texel_2d_array_v2(int window, int texture, size_t index, size_t layer, const float* rgba);

/// Reads a texel of the CPU image: as 0 to 1 for byte formats, in the order of the texture's bytes (blue first for BGR
/// and BGRA). A texture of format 7 (one 32-bit float) reads as zeros.
int tve_texture_get_texel_1d(int window, int texture, size_t x, float* rgba);
int tve_texture_get_texel_2d(int window, int texture, size_t x, size_t y, float* rgba);
int tve_texture_get_texel_2d_v2(int window, int texture, size_t index, float* rgba);
int tve_texture_get_texel_2d_array_v1(int window, int texture, size_t x, size_t y, size_t layer, float* rgba);
int tve_texture_get_texel_2d_array_v2(int window, int texture, size_t index, size_t layer, float* rgba);

/// Mirrors the image from top to bottom.
int tve_texture_flip_vertical(int texture);

/// Mirrors the image from left to right.
int tve_texture_flip_horizontal(int texture);
int tve_texture_flip_horizontal_ptr(tvc::Texture* texture);

/// Gets the size in texels; for a 2D array, that of one layer.
int tve_texture_get_size(int texture, int* width, int* height, int* depth);
int tve_texture_get_size_ptr(tvc::Texture* texture, int* width, int* height, int* depth);

/// Gets the number of levels in a full chain of mipmaps of the texture's size.
int tve_texture_get_num_mipmaps(int texture, int* count);

/// Fills an image of three or four channels with `background` (null: white) and sets `count` random texels to `dot`
/// (null: transparent black). Colours run from 0 to 1, and a seed always gives the same picture.
int tve_texture_fill_with_noise(int window, int texture, size_t count, const float* background, const float* dot,
                                unsigned seed);

/// Takes the texture's alpha from the first channel of another texture of the same size.
int tve_texture_inject_opacity_map(int window, int texture, int opacity_map);

/// Texels darker than `threshold` (0 to 255 for byte formats) take their brightness as alpha; others become opaque.
int tve_texture_update_alpha_channel_smooth(int window, int texture, float threshold);

/// Texels within `tolerance` of the key colour (0 to 255 for byte formats) become transparent; others opaque.
int tve_texture_update_alpha_channel_binary(int window, int texture, const float* key, float tolerance);

/// Saves a 2D texture, with `read_back` as the GPU has it. `type` is "png", "bmp", "tga" or, by default and whatever
/// the file's extension, "jpg"; `options` is a JPEG's quality, "quality_10" to "quality_100".
int tve_texture_write_to_file(int window, int texture, const char* path, bool read_back, bool flip, const char* type,
                              const char* options);

/// Creates a colour gradient through the heman plug-in, from `count` positions and as many RGB triplets.
int tve_texture_heman_generate_color_gradient(int window, int* texture, int parameter, int count, const int* positions,
                                              const unsigned char* colors);

/// Creates the three maps of an island or a planet through the heman plug-in, which defines `a`, `b` and `c`.
int tve_texture_heman_generate_island_map(int window, int* first, int* second, int* third, int a, int b, int c,
                                          int count, const int* positions, const unsigned char* colors);
int tve_texture_heman_generate_planet_map(int window, int* first, int* second, int* third, int a, int b, int c,
                                          int count, const int* positions, const unsigned char* colors);
